#pragma once

namespace engine {

// The desktop's answer to signals: SIGTERM, SIGINT and SIGHUP ask for an orderly quit (the game
// saves and ends with status 0) and SIGUSR1 asks for a save while the game goes on. The handlers
// only note the signal; the frame loop takes the notes. Once a quit was taken, another
// terminating signal ends the process at once, the default way, so that a quit that hangs can
// still be stopped.
void InstallQuitSignals();

// The terminating signal that arrived since the last call (0 when none); from then on the quit
// counts as under way.
int TakeQuitSignal();
// Whether a save was asked for since the last call.
bool TakeSaveSignal();

}  // namespace engine
