#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace painting::tools {

// The choice of paper for a new picture: a popup of picture buttons, blank paper and the
// colouring pages. On the painting screen a choice starts the new picture at once (through the
// screen's ToolTray); on another screen (the home screen's "new picture") it opens the painting
// screen, which starts on the chosen page. Opened with Show and closed with Close or the back
// button, through the popup manager on "Canvas".
class PagePicker : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> popup;

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    void Show();
    void Close();
    // "blank" (or "") for blank paper, else a page's name (assets/pages/NAME.png).
    void Choose(const std::string& page);
};

}  // namespace painting::tools
