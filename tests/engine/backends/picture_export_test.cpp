// Where the desktop puts an exported picture: the pictures folder xdg-user-dir names (run without
// a shell), or ~/Pictures; the file is written whole or not at all.
#include "engine/backends/sdl/picture_export.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, with HOME and PATH pointing into it, so neither the user's
// real pictures folder nor the tools installed on the machine affect the result.
class PictureExportTest : public testing::Test {
  protected:
    PictureExportTest() {
        // The process id keeps test processes that run side by side apart; the folder is emptied
        // first in case an earlier process with the same id left one behind.
        root = fs::temp_directory_path() / ("fp-export-test-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "home");
        // Kept as string copies, because the pointer getenv returns need not stay valid once
        // setenv has changed the variable.
        savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("PATH", (root / "bin").c_str(), 1);
    }
    ~PictureExportTest() override {
        setenv("PATH", savedPath.c_str(), 1);
        setenv("HOME", savedHome.c_str(), 1);
        fs::remove_all(root);
    }
    // An xdg-user-dir of our own on the PATH that prints `output` and exits with `status`.
    void FakeXdgUserDir(const std::string& output, int status = 0) {
        const fs::path tool = root / "bin" / "xdg-user-dir";
        // The script fails with 3 unless it is asked for PICTURES, so a wrong argument shows up as
        // the fallback folder. It adds no newline of its own; the cases put it in `output`, which
        // must not contain a single quote. The unnamed stream closes at the end of the statement,
        // so the file is complete before it is run.
        std::ofstream(tool) << "#!/bin/sh\n[ \"$1\" = PICTURES ] || exit 3\nprintf '%s' '" << output
                            << "'\nexit " << status << "\n";
        fs::permissions(tool, fs::perms::owner_all);
    }

    fs::path root;
    std::string savedPath;
    std::string savedHome;
};

TEST_F(PictureExportTest, TheFolderIsXdgsPicturesFolderOrPicturesInHome) {
    const fs::path home = root / "home";
    struct Case {
        const char* what;
        bool tool;
        std::string output;
        int status;
        fs::path folder;
    };
    // In the failing case the printed path is a good absolute one, so only the exit status can
    // rule it out. xdg-user-dir prints the home folder when no pictures folder is set up, so that
    // answer counts as none.
    const Case cases[] = {
        {"xdg-user-dir names one", true, (root / "Bilder").string() + "\n", 0,
         root / "Bilder" / "Fingerpaint"},
        {"no xdg-user-dir", false, "", 0, home / "Pictures" / "Fingerpaint"},
        {"it fails", true, "/somewhere\n", 1, home / "Pictures" / "Fingerpaint"},
        {"it names the home folder", true, home.string() + "\n", 0,
         home / "Pictures" / "Fingerpaint"},
        {"it prints no absolute path", true, "Pictures\n", 0, home / "Pictures" / "Fingerpaint"},
    };
    for (const Case& c : cases) {
        // The tool of the case before must not answer for this one; removing a file that is not
        // there is no error.
        fs::remove(root / "bin" / "xdg-user-dir");
        if (c.tool) {
            FakeXdgUserDir(c.output, c.status);
        }
        EXPECT_EQ(engine::PictureExportFolder(), c.folder) << c.what;
    }
}

TEST_F(PictureExportTest, APictureIsWrittenWholeUnderAPlainNameOnly) {
    const std::vector<std::uint8_t> png{1, 2, 3, 4, 5};
    std::string error;
    // Neither `out` nor the folder in it exists yet, so the export has to make both.
    const fs::path folder = root / "out" / "Fingerpaint";
    const auto written = engine::WritePictureExport(folder, "a.png", png, error);
    ASSERT_TRUE(written) << error;
    std::ifstream in(*written, std::ios::binary);
    const std::vector<std::uint8_t> back{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(back, png);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left";

    // Each of these names is empty or leads out of the folder itself. The last one would replace
    // the folder altogether, since joining a path with an absolute one gives the absolute one.
    for (const char* bad : {"", "../a.png", "sub/a.png", "/tmp/a.png"}) {
        EXPECT_FALSE(engine::WritePictureExport(folder, bad, png, error)) << bad;
    }
    // A folder that cannot be made.
    std::ofstream(root / "file") << "x";
    // The parent is a regular file, so creating a folder below it must fail, and the failure has
    // to come back as a message.
    EXPECT_FALSE(engine::WritePictureExport(root / "file" / "sub", "a.png", png, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
