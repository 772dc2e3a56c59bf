/*
 * Forks a child that saves in a loop, waits for its one-byte report of a first save, then kills it
 * after a random delay so that the kill can land at varying points of a later save.
 */
#include "support/kill_while_saving.hpp"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testing_support {

std::string KillWhileSaving(const std::function<void(int ready)>& saveForever, int maxMicroseconds,
                            std::mt19937& random) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return "cannot make a pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return "cannot fork";
    }
    if (child == 0) {
        ::close(pipe[0]);
        saveForever(pipe[1]);
        ::_exit(5);  // a save loop that ended by itself
    }
    ::close(pipe[1]);
    char done = 0;
    // With the parent's own write end closed, a child that exits before reporting makes read
    // return 0 instead of blocking.
    const bool saved = ::read(pipe[0], &done, 1) == 1;
    ::close(pipe[0]);
    const int microseconds = std::uniform_int_distribution<int>(0, maxMicroseconds)(random);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    if (::kill(child, SIGKILL) != 0) {
        return "cannot kill the child";
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return "cannot wait for the child";
    }
    // kill also succeeds on a child that has exited but was not yet waited for, so the wait status
    // decides.
    if (!saved || !WIFSIGNALED(status)) {
        return "the child stopped by itself, status " + std::to_string(status);
    }
    return {};
}

void TellFirstSaveDone(int& ready) {
    if (ready < 0) {
        return;
    }
    const char done = 1;
    if (::write(ready, &done, 1) != 1) {
        ::_exit(4);
    }
    ::close(ready);
    ready = -1;
}

}  // namespace testing_support
