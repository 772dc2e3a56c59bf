#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/process_values.hpp"
#include "engine/core/routine.hpp"
#include "frame/back_button_stack.hpp"

namespace frame {

// The device's back button (the Escape key). Each scene load resets the process-wide stack and
// seeds it with the screen's base action, which the scene declares (`BackButtonSeed`: "ExitGame"
// at home, "btnHomeClicked" when painting);
// popups push their closing entries above it. A back press runs the top entry by name: as a named
// message to the main camera's object, where the screen's controller sits, or, for popup-closing
// entries, to the popup manager on "Canvas". After each handled press the button is locked for
// 2 s. P writes the top entry to the log.
//
// One for the whole run: its object survives scene changes. A second one (a scene loaded twice
// that creates it) removes itself, so one back press never runs two entries.
class EscapeButtonManager : public engine::Component {
  public:
    static inline BackButtonStack EscapeButonFunctionStack{
        engine::ProcessValues::Shared().frame.backButtonEntries};

    // Pushes `functionName`, or `functionName` + "*" + `functionParam` when the parameter is not
    // empty. Neither text is checked.
    static void AddEscapeButonFunction(std::string_view functionName,
                                       std::string_view functionParam = {});

    bool bDisableEsc = false;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnSceneLoaded() override;

    engine::Routine DisableEsc();

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

  private:
    void Dispatch();
};

}  // namespace frame
