#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/process_values.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/widget_rect.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/screen_frame.hpp"

namespace engine {
class SettingsStore;
}
namespace frame {
class MenuManager;
}
namespace sound {
class SoundManager;
}

namespace painting {

// The controller of the painting screen, on the main camera's object. It runs the opening of the
// screen, keeps the fingers that went down on a button out of the picture and out of the count of
// painting fingers, plays or silences the drawing sound and the music while some finger paints,
// and holds the handlers of the screen's buttons.
//
// Its frame hook runs before the paint engine's (kHookOrder), so a touch that begins on a button
// is claimed before the engine sees it and never paints, not even in its first frame.
class Gameplay : public engine::Component {
  public:
    static constexpr int kHookOrder = -500;
    int HookOrder() const override { return kHookOrder; }

    // The controller created last; none once it has been destroyed with its scene.
    static Gameplay* Instance();

    engine::Ref<MiniGamePainting> mgPainting;
    engine::Ref<frame::MenuManager> menuManager;
    engine::Ref<engine::SceneObject> PopUpOptions;
    engine::Ref<engine::SceneObject> PopUpSettings;
    engine::Ref<engine::Image> ButtonMoultitouchImg;
    engine::Ref<engine::Image> ButtonSingleTouchImg;
    engine::ColorF ActiveColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::ColorF ActiveColor2{1.0f, 1.0f, 1.0f, 1.0f};
    bool bMoultitouchEnabled = true;
    bool bMusicOn = true;
    bool bSoundOn = true;
    engine::Ref<engine::Image> btnPlayNoSoundImg;
    engine::Ref<engine::Image> btnPlayMusicImg;
    engine::Ref<engine::Image> btnPlaySFXImg;
    bool bTmpDrawEnabled = false;
    std::int32_t touchesToChangeSound = 5;
    engine::Ref<engine::SceneObject> bgDestroy;
    engine::Ref<engine::WidgetRect> canvas;
    engine::Ref<engine::WidgetRect> blockBannerDrawing;
    // Finger ids of touches that began over a widget tagged "BUTTON": such fingers never paint.
    // One list for the whole process, created empty once and never cleared; it outlives scenes.
    static inline std::vector<std::int32_t>& AktivniNadDugmetom =
        engine::ProcessValues::Shared().painting.AktivniNadDugmetom;

    static bool IsFingerOverButton(std::int32_t fingerId);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    void ButtonTouchSelect(const std::string& option);
    void SetTouchButtonsColor();
    // Chooses the sound mode ("no sound", "music", "effects"), remembers it, closes the popup.
    void ButtonPlaySelect(const std::string& option);
    // The back button on the sound-mode popup: goes on with the mode shown chosen.
    void ButtonCloseSettingsPopUp();
    void ButtonClearAllClicked();
    void ButtonSettingsClicked();
    void ButtonShowOptionsPopUp();
    void ButtonCloseOptionsPopUp();
    void ButtonChangeColor(int colorInd);
    void btnHomeClicked();
    engine::Routine DelayDrawEnable();
    engine::Routine DelayShowSettings();

    // The app frame the handlers use; by default the frame of the loaded scene.
    void SetScreenFrame(std::unique_ptr<ScreenFrame> frame);

  private:
    engine::Routine StartUp();
    paint::Tiskora* PaintEngine() const;
    sound::SoundManager* Sound() const;
    ScreenFrame& Frame();
    void SetDrawEnabled(bool enabled);
    void ShowPopUp(const engine::Ref<engine::SceneObject>& popup, const char* field);
    void ClosePopUp(const engine::Ref<engine::SceneObject>& popup, const char* field);
    bool BeganOverButton(engine::Vec2 screenPosition) const;
    // Sets the flags and tints of a known mode; false (and nothing changed) for another text.
    bool ApplySoundMode(const std::string& option);
    // The steps after a sound mode is chosen: music stopped, painting back, popup closed.
    void CloseSettings();
    void Remember(const std::function<void(engine::SettingsStore&)>& write);

    std::unique_ptr<ScreenFrame> frame_;
};

}  // namespace painting
