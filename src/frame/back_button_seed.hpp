#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace frame {

// The screen's own back-button entry, declared in its scene file: after each scene load the back
// button's manager empties the stack and pushes this entry (an operation name, or a name, "*"
// and one parameter), which the back button runs when no popup is open. A screen without one
// has a back button that does nothing.
//
//   {"type": "BackButtonSeed", "entry": "btnHomeClicked"}
class BackButtonSeed : public engine::Component {
  public:
    std::string entry;

    const engine::FieldTable& Fields() const override;
};

}  // namespace frame
