#pragma once

namespace engine {
class ComponentRegistry;
}

namespace frame {

// Registers the frame's types that scene files may name: the popups and their manager, the back
// button, the screens' controllers, the rate prompt, the grown-ups' check, the input blocker and
// the button feedback.
void RegisterFrameComponents(engine::ComponentRegistry& registry);

}  // namespace frame
