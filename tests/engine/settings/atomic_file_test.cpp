/*
 * Checks that WriteFileAtomically either puts the whole new text in place or leaves what was
 * there, returning nullopt on success and an error text on failure. The tests look at the returned
 * value, at the target and at folder listings, where a leftover temporary file would show up.
 * Failures are provoked through the file system itself: a size limit, a directory at the target,
 * and a file where a folder is needed.
 */
#include "engine/settings/atomic_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "temp_folder.hpp"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Lowers the process's file size limit so that the next large write fails half way, like a full
// disk; running as root, permissions cannot make a write fail. Ignoring SIGXFSZ turns the signal
// into an EFBIG error of write().
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Ignored before the limit drops, and the destructor undoes the two in reverse order. The
        // low limit is thus never active with the signal's default action, which ends the process.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        // Only the soft limit changes. An unprivileged process may raise it again up to the hard
        // limit, which is what lets the destructor restore it.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // A copy would restore the limit and the handler twice, the first time too early.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    sighandler_t oldHandler_{};
};

TEST(WriteFileAtomicallyTest, CreatesTheFolderAndReplacesTheFile) {
    TempFolder folder;
    const auto target = folder.Path() / "a" / "b" / "settings.json";

    EXPECT_EQ(WriteFileAtomically(target, "first"), std::nullopt);
    EXPECT_EQ(ReadFile(target), "first");
    EXPECT_EQ(WriteFileAtomically(target, "second, longer"), std::nullopt);
    // Shorter than the text before it, so a write over the old bytes would leave a tail such as
    // "3econd, longer".
    EXPECT_EQ(WriteFileAtomically(target, "3"), std::nullopt);
    EXPECT_EQ(ReadFile(target), "3");
    EXPECT_EQ(folder.EntryNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST(WriteFileAtomicallyTest, FailedWriteKeepsTheOldFile) {
    TempFolder folder;
    const auto target = folder.Path() / "settings.json";
    WriteFile(target, "old contents");

    std::optional<std::string> error;
    {
        // The text is 65536 bytes against a limit of 1024, so it cannot fit. The block ends before
        // the checks because the limit holds for the whole process.
        const ScopedFileSizeLimit limit(1024);
        error = WriteFileAtomically(target, std::string(64 * 1024, 'x'));
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("cannot write"), std::string::npos) << *error;
    EXPECT_EQ(ReadFile(target), "old contents");
    EXPECT_EQ(folder.EntryNames(), std::vector<std::string>{"settings.json"});
}

TEST(WriteFileAtomicallyTest, ReportsATargetThatCannotBeReplaced) {
    TempFolder folder;
    const auto target = folder.Path() / "settings.json";
    // A file cannot be renamed over a directory. The child shows afterwards that the directory was
    // not emptied to make room.
    std::filesystem::create_directories(target / "inside");

    const auto error = WriteFileAtomically(target, "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(target.string()), std::string::npos) << *error;
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_EQ(folder.EntryNames(), std::vector<std::string>{"settings.json"});
}

TEST(WriteFileAtomicallyTest, ReportsAFolderThatCannotBeCreated) {
    TempFolder folder;
    WriteFile(folder.Path() / "file", "a file, not a folder");

    // The parent path is a regular file, so creating the folder fails even for root.
    const auto error = WriteFileAtomically(folder.Path() / "file" / "settings.json", "new");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("cannot create the folder"), std::string::npos) << *error;
    EXPECT_EQ(ReadFile(folder.Path() / "file"), "a file, not a folder");
}

}  // namespace
}  // namespace engine
