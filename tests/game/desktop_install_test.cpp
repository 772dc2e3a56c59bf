/*
 * Checks the install step end to end through shell commands, judging it by exit codes and by the
 * files left on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Installs the build into a scratch prefix, as a parent installing the program would, and
// starts the installed program from a folder that is neither the build nor the source.
TEST(DesktopInstall, TheInstalledProgramFindsItsAssetsFromAnyFolder) {
    const fs::path prefix = fs::temp_directory_path() / ("fp_install_" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id could let the file checks pass on old
    // files.
    fs::remove_all(prefix);
    const std::string install = "cmake --install '" + std::string(FP_BINARY_DIR) + "' --prefix '" +
                                prefix.string() + "' >/dev/null";
    // Without an install the later checks mean nothing, so this one ends the test; those below
    // carry on and report every missing file.
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    for (const char* file : {"games/fingerpaint", "share/fingerpaint/assets/brush_soft_round.png",
                             "share/fingerpaint/assets/privacy.html",
                             "share/applications/org.fingerpaint.Fingerpaint.desktop",
                             "share/metainfo/org.fingerpaint.Fingerpaint.metainfo.xml",
                             "share/icons/hicolor/512x512/apps/org.fingerpaint.Fingerpaint.png",
                             "share/doc/fingerpaint/copyright"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }
    const fs::path shot = prefix / "shot.png";
    // Unsetting the variable keeps the caller's environment from pointing the program at other
    // assets, and the dummy drivers need no display or sound device.
    const std::string run =
        "cd / && env -u FINGERPAINT_ASSETS SDL_VIDEODRIVER=dummy "
        "SDL_AUDIODRIVER=dummy '" +
        (prefix / "games/fingerpaint").string() + "' --headless --frames 3 --screenshot '" +
        shot.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
    // file_size throws for a missing file, so a missing screenshot counts as 0 bytes and fails
    // here like an empty one.
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 0u);
    fs::remove_all(prefix);
}

}  // namespace
