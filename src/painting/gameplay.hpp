#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"

namespace painting {

// The painting screen's controller. For now it holds only the finger list the paint engine
// consults.
class Gameplay : public engine::Component {
  public:
    // Finger ids of touches that began over a widget tagged "BUTTON": such fingers never paint.
    // One list for the whole process, created empty once and never cleared; the painting
    // screen adds and removes ids on the main thread.
    static std::vector<std::int32_t> AktivniNadDugmetom;

    static bool IsFingerOverButton(std::int32_t fingerId);
};

}  // namespace painting
