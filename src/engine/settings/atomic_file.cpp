/*
 * Replaces a file by writing a temporary sibling with POSIX calls and renaming it over the target.
 * A failed system call leaves its cause in errno, which is turned into message text before any
 * cleanup can change it. The temporary file has an owner object, so an early return closes and
 * removes it. The order is write, sync, close, rename, sync folder.
 */
#include "engine/settings/atomic_file.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// The error number is passed by value, so building the string cannot disturb it.
std::string Reason(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " \"" + path.string() +
           "\": " + std::error_code(error, std::generic_category()).message();
}

// A temporary file that is closed and removed again unless it was renamed into place.
class TemporaryFile {
  public:
    TemporaryFile(std::string path, int descriptor)
        : path_(std::move(path)), descriptor_(descriptor) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        // After the rename the temporary name no longer belongs to this object, so nothing may be
        // unlinked.
        if (!renamed_) {
            ::unlink(path_.c_str());
        }
    }

    int Descriptor() const { return descriptor_; }
    const std::string& Path() const { return path_; }

    // Closes the file; false with errno set when the system reports a late write error.
    bool Close() {
        // The descriptor is forgotten before closing, so that the destructor does not close the
        // same number again, even if this close fails.
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }
    void MarkRenamed() { renamed_ = true; }

  private:
    std::string path_;
    int descriptor_;
    bool renamed_ = false;
};

bool WriteAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        // A write may take fewer bytes than asked: if 4 of 10 go out, the loop comes round with
        // the remaining 6.
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // Some file systems cannot sync a folder at all (EINVAL); the rename is then as durable as
    // they allow.
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    // close() may overwrite errno, which the caller reads after a failure.
    const int syncError = errno;
    ::close(descriptor);
    errno = syncError;
    return synced;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& target,
                                               std::string_view contents) {
    // A bare name such as "settings.json" has no parent path, and an empty path could be neither
    // created nor opened.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError) {
        return "cannot create the folder \"" + folder.string() + "\": " + folderError.message();
    }

    // mkostemp overwrites the six X characters in place, so the string is moved into its owner
    // only afterwards.
    std::string temporaryPath = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
    const int descriptor = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return Reason("cannot create a temporary file in", folder, errno);
    }
    TemporaryFile temporary(std::move(temporaryPath), descriptor);

    if (!WriteAll(temporary.Descriptor(), contents)) {
        return Reason("cannot write", temporary.Path(), errno);
    }
    if (::fsync(temporary.Descriptor()) != 0) {
        return Reason("cannot flush", temporary.Path(), errno);
    }
    if (!temporary.Close()) {
        return Reason("cannot close", temporary.Path(), errno);
    }
    if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
        return Reason("cannot replace", target, errno);
    }
    // Marked before the folder sync, since the new file is in place even if that sync fails.
    temporary.MarkRenamed();
    if (!SyncFolder(folder)) {
        return Reason("cannot flush the folder", folder, errno);
    }
    return std::nullopt;
}

}  // namespace engine
