#pragma once

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace game {

// Escape (or the device's back button) ends the demo program.
class QuitOnEscape : public engine::Component {
  public:
    void OnFrame() override {
        if (GetWorld().GetInput().KeyDown(engine::Key::Escape)) {
            GetWorld().GetLog().Info("Escape: quitting");
            GetWorld().RequestQuit();
        }
    }
};

}  // namespace game
