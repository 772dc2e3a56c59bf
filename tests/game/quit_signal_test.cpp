// The real program ended by a signal, as a session manager, a terminal or `kill` ends it: the
// terminating signals quit in order, saving first; SIGUSR1 saves and the game goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "program_run_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class QuitSignalTest : public game_tests::ProgramRunTest {
  protected:
    QuitSignalTest() : ProgramRunTest("fp_quit_signal_") {}

    void TearDown() override {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        ProgramRunTest::TearDown();
    }

    // Starts the program headless from its intro, logging to run.log.
    void Start() {
        const fs::path log = folder / "run.log";
        fs::remove(log);  // nothing of an earlier run may be read as this one's
        child_ = ::fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 2);
            ::execl(program.c_str(), program.c_str(), "--headless", "--verbose", "--scene", "Intro",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    std::string Log() const {
        std::ifstream in(folder / "run.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Waits until `done` holds, for at most a minute (a loaded machine starts slowly).
    template <class Condition>
    bool WaitFor(Condition done) const {
        for (auto until = std::chrono::steady_clock::now() + 60s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(20ms)) {
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // The exit status, or -signal when a signal ended it.
    int Wait() {
        int status = 0;
        const pid_t ended = ::waitpid(child_, &status, 0);
        child_ = -1;
        if (ended < 0) {
            return -1000;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    std::string Settings() const {
        std::ifstream in(folder / "fingerpaint" / "settings.json");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    pid_t child_ = -1;
};

TEST_F(QuitSignalTest, TerminatingSignalsQuitInOrderAndSaveTheSettings) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(folder / "fingerpaint");
        Start();
        // Home counted the start (in memory: only the end saves it).
        ASSERT_TRUE(WaitFor([&] { return Log().find("appStartedNumber 1") != std::string::npos; }))
            << Log();
        ASSERT_FALSE(fs::exists(folder / "fingerpaint" / "settings.json"));
        ::kill(child_, signal);
        EXPECT_EQ(Wait(), 0) << Log();
        EXPECT_NE(Settings().find("\"appStartedNumber\": 1"), std::string::npos) << Settings();
    }
}

TEST_F(QuitSignalTest, SigUsr1SavesAndTheGameGoesOn) {
    Start();
    ASSERT_TRUE(WaitFor([&] { return Log().find("appStartedNumber 1") != std::string::npos; }))
        << Log();
    ::kill(child_, SIGUSR1);
    ASSERT_TRUE(WaitFor([&] { return Settings().find("appStartedNumber") != std::string::npos; }));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(::waitpid(child_, nullptr, WNOHANG), 0) << "still running";
    ::kill(child_, SIGTERM);
    EXPECT_EQ(Wait(), 0) << Log();
}

}  // namespace
