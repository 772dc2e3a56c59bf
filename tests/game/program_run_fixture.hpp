#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace game_tests {

// Tests that run the real fingerpaint program: its path, and a scratch folder of their own named
// by test and process id (tests of a suite run in parallel processes), removed afterwards.
class ProgramRunTest : public ::testing::Test {
  protected:
    explicit ProgramRunTest(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override {
        program = std::filesystem::path(FP_BINARY_DIR) / "src" / "fingerpaint";
        if (!std::filesystem::exists(program)) {
            GTEST_FAIL() << "build the fingerpaint program first: " << program;
        }
        folder = std::filesystem::temp_directory_path() /
                 (folderPrefix_ +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path program;
    std::filesystem::path folder;

  private:
    std::string folderPrefix_;
};

}  // namespace game_tests
