#pragma once

#include <functional>
#include <random>
#include <string>

namespace testing_support {

// A child process that saves over and over, killed with SIGKILL at a random moment: `saveForever`
// runs in the child, writes one byte to the descriptor it is given once its first save is whole,
// and never returns. The kill comes 0 to `maxMicroseconds` after that byte. Returns an empty
// text when the child was killed after its first save, or what went wrong.
std::string KillWhileSaving(const std::function<void(int ready)>& saveForever, int maxMicroseconds,
                            std::mt19937& random);

// What a child's save loop does after a save: the first time, tells the parent through `ready`
// and closes it (sets it to -1). Exits the child when the parent cannot be told.
void TellFirstSaveDone(int& ready);

}  // namespace testing_support
