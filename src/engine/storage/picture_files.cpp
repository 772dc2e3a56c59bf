/*
 * Carries out single file operations through POSIX calls and the standard library, turning a
 * system error into a text with the path and the reason. The steps hold no shared state and do not
 * call each other, so their order is up to the caller. For a lasting replacement, that is
 * WriteFile(), then Rename(), then SyncFolder() on the folder holding the new name.
 */
#include "engine/storage/picture_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string Reason(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " \"" + path.string() +
           "\": " + std::error_code(error, std::generic_category()).message();
}

}  // namespace

std::optional<std::string> DiskPictureFiles::CreateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder makes the call return false without an error, so only the error code
    // tells a failure.
    if (ec) {
        return "cannot create the folder \"" + folder.string() + "\": " + ec.message();
    }
    return std::nullopt;
}

std::optional<std::string> DiskPictureFiles::WriteFile(const std::filesystem::path& file,
                                                       std::span<const std::uint8_t> bytes) {
    // O_TRUNC empties an existing file at once, so a failure later in this method leaves the old
    // contents lost.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return Reason("cannot create", file, errno);
    }
    // One call may take only part of the bytes: if 4096 of 10000 are written, the next round
    // starts at the remaining 5904. Empty input skips the loop and leaves an empty file.
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The error number is copied first because close() may overwrite errno.
            const int error = errno;
            ::close(descriptor);
            return Reason("cannot write", file, error);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    // EINVAL means this kind of file cannot be synced, which is not counted as a failed write.
    if (::fsync(descriptor) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(descriptor);
        return Reason("cannot flush", file, error);
    }
    // Some file systems report a failed write only on closing, so this result counts too.
    if (::close(descriptor) != 0) {
        return Reason("cannot close", file, errno);
    }
    return std::nullopt;
}

std::optional<std::string> DiskPictureFiles::SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return Reason("cannot open", folder, errno);
    }
    // Some file systems cannot sync a folder (EINVAL): renames are then as durable as they allow.
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(descriptor);
    if (!synced) {
        return Reason("cannot flush", folder, error);
    }
    return std::nullopt;
}

std::optional<std::string> DiskPictureFiles::Rename(const std::filesystem::path& from,
                                                    const std::filesystem::path& to) {
    // An existing file at the target is replaced in one step; a move to another file system fails.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return Reason("cannot rename", from, errno);
    }
    return std::nullopt;
}

std::optional<std::string> DiskPictureFiles::Remove(const std::filesystem::path& path) {
    std::error_code ec;
    // A path that does not exist is no error, so removing something twice succeeds.
    std::filesystem::remove_all(path, ec);
    if (ec) {
        return "cannot remove \"" + path.string() + "\": " + ec.message();
    }
    return std::nullopt;
}

}  // namespace engine
