#pragma once

#include <string>
#include <string_view>

#include "engine/animation/animator_controller.hpp"

namespace engine {

struct AnimatorControllerParse {
    AnimatorControllerHandle controller;  // null on failure
    std::string error;                    // "<JSON pointer>: expected ..." on failure
};

// An animator controller from the text of its file:
//   {"parameters": [{"name": "Show", "type": "Trigger"}, {"name": "Open", "type": "Bool",
//                    "default": false}],
//    "defaultState": "Hidden",
//    "states": [{"name": "Hidden", "speed": 1,
//                "clip": {"length": 0.5, "loop": false,
//                         "curves": [{"path": "Body", "property": "LocalScaleX",
//                                     "stepped": false, "keys": [[0, 0], [0.3, 1.1]]}],
//                         "events": [{"time": 0.5, "operation": "Shown", "argument": 1}]}}],
//    "transitions": [{"from": "", "to": "Hidden", "conditions": [{"parameter": "Show",
//                     "mode": "If"}], "hasExitTime": false, "exitTime": 1,
//                     "canTransitionToSelf": false}]}
// Every state a transition or the default names must exist, every condition's parameter too.
AnimatorControllerParse ParseAnimatorController(std::string_view text, std::string name);

}  // namespace engine
