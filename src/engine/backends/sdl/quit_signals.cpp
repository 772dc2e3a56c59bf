/*
 * Turns process signals into flags that OnSignal sets and ordinary code collects through the two
 * Take functions.
 */
#include "engine/backends/sdl/quit_signals.hpp"

#include <signal.h>

#include <csignal>

namespace engine {

namespace {

// The only state a handler may touch.
volatile std::sig_atomic_t quitSignal = 0;
volatile std::sig_atomic_t quitTaken = 0;
volatile std::sig_atomic_t saveSignal = 0;

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int number) {
    if (number == SIGUSR1) {
        saveSignal = 1;
        return;
    }
    // The signal stays blocked while its handler runs, so the raised one takes its default action
    // once this returns.
    if (quitTaken != 0) {
        ::signal(number, SIG_DFL);
        ::raise(number);
        return;
    }
    quitSignal = number;
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kQuitSignals) {
        ::sigaction(number, &action, nullptr);
    }
    ::sigaction(SIGUSR1, &action, nullptr);
}

int TakeQuitSignal() {
    const int number = quitSignal;
    if (number != 0) {
        quitSignal = 0;
        quitTaken = 1;
    }
    return number;
}

bool TakeSaveSignal() {
    if (saveSignal == 0) {
        return false;
    }
    // Cleared before the caller saves, so a request arriving during that save is kept for the next
    // call.
    saveSignal = 0;
    return true;
}

}  // namespace engine
