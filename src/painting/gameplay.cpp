/*
 * Runs the painting screen from its opening to the way home: a start routine restores the stored
 * choices and opens the settings popup, the button handlers switch painting, popups and sounds,
 * and a frame hook sorts fingers into those on buttons and those that may paint. The paint
 * engine's drawEnabled flag ties these together: opening a popup clears it, a delayed routine sets
 * it again after closing, and the frame hook starts sounds only while it is set. The list of
 * claimed finger ids is filled by the frame hook and read by the input through a query installed
 * at creation. References to the board, popups, images and sound manager may be unset, and the
 * code then skips that step, in some cases with a warning.
 */
#include "painting/gameplay.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "frame/menu_manager.hpp"
#include "host/call_android_util.hpp"
#include "painting/scene_screen_frame.hpp"
#include "sound/sound_manager.hpp"

namespace painting {

namespace {

// Set by OnCreate and reset by OnDestroy only if it still names the object being destroyed, so a
// screen that goes away late does not wipe out its successor.
engine::Ref<Gameplay> instance;

// Outlasts the whole opening: the popup comes at 0.3 s and the cover goes at 0.8 s, which leaves
// 0.7 s of blocked input after that.
constexpr float kOpeningBlockSeconds = 1.5f;
constexpr float kSettingsDelaySeconds = 0.3f;
constexpr float kCoverSeconds = 0.5f;  // after the settings popup: 0.8 s from the start
// Shorter than the 0.8 s input blocks of the handlers that start this delay, so painting is
// enabled again 0.3 s before such a block runs out.
constexpr float kDrawEnableDelaySeconds = 0.5f;
constexpr float kShowSettingsDelaySeconds = 0.4f;

// Seconds of blocked input after each button. The settings button has the longest because its
// popup appears only 0.4 s after the press, so 0.8 s of the block remain once it shows.
constexpr float kBlockTouchSelect = 0.3f;
constexpr float kBlockPlaySelect = 0.8f;
constexpr float kBlockClearAll = 0.8f;
constexpr float kBlockSettings = 1.2f;
constexpr float kBlockShowOptions = 0.8f;
constexpr float kBlockCloseOptions = 0.8f;
constexpr float kBlockChangeColor = 0.8f;
constexpr float kBlockHome = 1.0f;

constexpr const char* kButtonTag = "BUTTON";
constexpr const char* kHomeScene = "HomeScene";
constexpr const char* kClearHostMethod = "chaping";
// The child's choices, kept across visits and runs.
constexpr const char* kSoundModeKey = "PaintingSoundMode";
// Stored as 1 for multi-touch and 0 for single touch, while the sound mode is stored as the option
// text itself.
constexpr const char* kMultiTouchKey = "PaintingMultiTouch";

const engine::ColorF kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void Tint(const engine::Ref<engine::Image>& image, engine::ColorF color) {
    if (engine::Image* target = image.Get()) {
        target->color = color;
    }
}

bool Contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Gameplay* Gameplay::Instance() {
    return instance.Get();
}

bool Gameplay::IsFingerOverButton(std::int32_t fingerId) {
    return Contains(AktivniNadDugmetom, fingerId);
}

// Replaces whatever frame was in use. If it is called before the first use of Frame(), the default
// frame is never built.
void Gameplay::SetScreenFrame(std::unique_ptr<ScreenFrame> frame) {
    frame_ = std::move(frame);
}

// The frame is built on first use and then kept, so a frame given through SetScreenFrame
// beforehand wins.
ScreenFrame& Gameplay::Frame() {
    if (!frame_) {
        frame_ = std::make_unique<SceneScreenFrame>(GetWorld(), menuManager);
    }
    return *frame_;
}

// Null when either the board or the board's own engine reference is unset, so callers have one
// check to make instead of two.
paint::Tiskora* Gameplay::PaintEngine() const {
    const MiniGamePainting* board = mgPainting.Get();
    return board != nullptr ? board->paintEngine.Get() : nullptr;
}

sound::SoundManager* Gameplay::Sound() const {
    return sound::SoundManager::Instance(GetWorld());
}

// Writes the flag that OnFrame reads back before starting sounds, so painting and its sounds are
// switched together.
void Gameplay::SetDrawEnabled(bool enabled) {
    if (paint::Tiskora* engine = PaintEngine()) {
        engine->drawEnabled = enabled;
    } else {
        GetWorld().GetLog().Warning(
            "Gameplay: no paint engine on the board; painting stays as it is");
    }
}

// The field name serves only the warning, so that the log tells which reference was left unset in
// the scene.
void Gameplay::ShowPopUp(const engine::Ref<engine::SceneObject>& popup, const char* field) {
    if (engine::SceneObject* target = popup.Get()) {
        Frame().ShowPopUp(*target);
    } else {
        GetWorld().GetLog().Warning(std::string("Gameplay: ") + field +
                                    " is not set; nothing shown");
    }
}

void Gameplay::ClosePopUp(const engine::Ref<engine::SceneObject>& popup, const char* field) {
    if (engine::SceneObject* target = popup.Get()) {
        Frame().ClosePopUp(*target);
    } else {
        GetWorld().GetLog().Warning(std::string("Gameplay: ") + field +
                                    " is not set; nothing closed");
    }
}

void Gameplay::OnCreate() {
    engine::World& world = GetWorld();
    instance = this;
    // The paint engine asks the input which fingers are claimed; on this screen, those that
    // began on a button. The destroy hook takes the query away again.
    world.GetInput().SetFingerClaimQuery(&Gameplay::IsFingerOverButton);
    // Multi-touch is on until StartUp applies the remembered choice through SetTouchButtonsColor,
    // 0.3 s after the start.
    world.GetInput().SetMultiTouchEnabled(true);
    if (engine::SceneObject* cover = bgDestroy.Get()) {
        cover->SetActive(true);
    }
}

void Gameplay::OnDestroy() {
    // If another controller has been created meanwhile, the query now serves that one and must
    // stay installed.
    if (instance.Get() == this) {
        instance.Reset();
        // Other screens let every finger paint: the claims of this one go with it.
        GetWorld().GetInput().SetFingerClaimQuery(nullptr);
    }
}

void Gameplay::OnStart() {
    StartRoutine(StartUp());
}

engine::Routine Gameplay::StartUp() {
    Frame().BlockInputFor(kOpeningBlockSeconds);
    co_await engine::WaitSeconds(kSettingsDelaySeconds);
    // The popup still opens on every visit, with the last choice shown chosen: one tap goes on.
    const engine::SettingsStore& settings = GetWorld().Settings();
    // An unknown stored mode is refused by ApplySoundMode and leaves the flags and tints as the
    // scene set them.
    if (const std::string remembered = settings.GetString(kSoundModeKey, ""); !remembered.empty()) {
        ApplySoundMode(remembered);
    }
    // Without a stored choice the field keeps its value from the scene; any stored number other
    // than 0 means multi-touch.
    if (settings.HasKey(kMultiTouchKey)) {
        bMoultitouchEnabled = settings.GetInt(kMultiTouchKey, 1) != 0;
    }
    ShowPopUp(PopUpSettings, "PopUpSettings");
    // Brings the tints, the input and the board into line with the flag, which may just have been
    // restored.
    SetTouchButtonsColor();
    if (MiniGamePainting* board = mgPainting.Get()) {
        board->ChangeColor(MiniGamePainting::kRainbowIndex);
    }
    // No painting behind the open popup; CloseSettings starts the routine that allows it again.
    SetDrawEnabled(false);
    // The grown-ups' switches (effects, music) stay as they were set: the sound modes play
    // only what those allow.
    if (sound::SoundManager* manager = Sound()) {
        manager->ChangePaintingSound();
    }
    co_await engine::WaitSeconds(kCoverSeconds);
    if (engine::SceneObject* cover = bgDestroy.Get()) {
        cover->SetActive(false);
        GetWorld().Destroy(*cover);
    }
}

// Looks through every widget under the point, so a tagged button counts even if another widget is
// also there. Without an event system no touch counts as being on a button.
bool Gameplay::BeganOverButton(engine::Vec2 screenPosition) const {
    const auto* events = GetWorld().FindComponent<engine::WidgetEventSystem>();
    if (events == nullptr) {
        return false;
    }
    const std::vector<engine::SceneObject*> widgets = events->WidgetsUnder(screenPosition);
    return std::any_of(widgets.begin(), widgets.end(),
                       [](const engine::SceneObject* widget) { return widget->tag == kButtonTag; });
}

// Updates the claimed fingers first and then decides about the sounds from the counts, on every
// frame.
void Gameplay::OnFrame() {
    engine::Input& input = GetWorld().GetInput();
    const int touchCount = input.TouchCount();
    int ended = 0;
    for (int i = 0; i < touchCount; ++i) {
        const engine::Touch touch = input.GetTouch(i);
        // Only the place where a touch begins matters: a finger that slides off a button stays
        // claimed, and one that slides onto a button goes on painting.
        if (touch.phase == engine::TouchPhase::Began && BeganOverButton(touch.position)) {
            AktivniNadDugmetom.push_back(touch.fingerId);
        }
        // A cancelled touch lets its id go as an ended one does: left in the list, it would
        // keep the next finger of that id from painting and hold the sounds off meanwhile.
        const bool finished =
            touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        if (finished) {
            const auto it =
                std::find(AktivniNadDugmetom.begin(), AktivniNadDugmetom.end(), touch.fingerId);
            if (it != AktivniNadDugmetom.end()) {
                AktivniNadDugmetom.erase(it);
                // A finger lifted this frame is gone from the list but still in touchCount.
                // Without this count, lifting a single finger off a button would compare 0 with 1
                // and start the sounds for a frame.
                ++ended;
            }
        }
    }
    const auto onButtons = static_cast<int>(AktivniNadDugmetom.size());
    sound::SoundManager* manager = Sound();
    // True when at least one touch is on no button. With three touches, one held on a button, one
    // just lifted from a button and one on the picture, 1 + 1 < 3 holds. A finger lifted from the
    // picture still counts in its last frame, so the sounds stop on the frame after.
    if (ended + onButtons < touchCount) {
        const paint::Tiskora* engine = PaintEngine();
        // With painting off, a free finger neither starts the sounds nor stops those already
        // playing.
        if (engine == nullptr || !engine->drawEnabled) {
            return;
        }
        if (bSoundOn && manager != nullptr) {
            manager->PlayDrawingSound();
        }
        if (bMusicOn && manager != nullptr) {
            manager->Play_Music();
        }
        return;
    }
    // Reached when all touches belong to buttons and also when there are none, since 0 < 0 is
    // false. The music is paused here, whereas CloseSettings and the home button stop it.
    if (bSoundOn && manager != nullptr) {
        manager->StopDrawingSound();
    }
    if (bMusicOn && manager != nullptr) {
        manager->Pause_Music2();
    }
}

// Applies bMoultitouchEnabled everywhere it matters: the button tints, the input and the board.
// Call it after each change of the flag, or these fall out of step with it.
void Gameplay::SetTouchButtonsColor() {
    if (bMoultitouchEnabled) {
        Tint(ButtonMoultitouchImg, ActiveColor2);
        Tint(ButtonSingleTouchImg, kWhite);
    } else {
        Tint(ButtonSingleTouchImg, ActiveColor2);
        Tint(ButtonMoultitouchImg, kWhite);
    }
    GetWorld().GetInput().SetMultiTouchEnabled(bMoultitouchEnabled);
    if (MiniGamePainting* board = mgPainting.Get()) {
        board->SetMoultitouch(bMoultitouchEnabled);
    }
}

void Gameplay::ButtonTouchSelect(const std::string& option) {
    // Any text other than this one selects single touch.
    bMoultitouchEnabled = option == "moultitouch";
    // The popup stays open after this choice; only the sound mode or the back button closes it.
    SetTouchButtonsColor();
    Remember([&](engine::SettingsStore& settings) {
        settings.SetInt(kMultiTouchKey, bMoultitouchEnabled ? 1 : 0);
    });
    if (sound::SoundManager* manager = Sound()) {
        manager->Play_ButtonClick();
    }
    Frame().BlockInputFor(kBlockTouchSelect);
}

// Only an accepted mode is stored, so an unknown text cannot replace the remembered one. The popup
// closes in both cases, so the child is not held up by a bad option.
void Gameplay::ButtonPlaySelect(const std::string& option) {
    if (ApplySoundMode(option)) {
        Remember(
            [&](engine::SettingsStore& settings) { settings.SetString(kSoundModeKey, option); });
    } else {
        GetWorld().GetLog().Warning("Gameplay: unknown sound mode \"" + option +
                                    "\"; the mode stays as it was");
    }
    CloseSettings();
}

void Gameplay::ButtonCloseSettingsPopUp() {
    CloseSettings();
}

// Runs the given write and saves at once. A failed save is only logged: the choice still holds on
// this screen.
void Gameplay::Remember(const std::function<void(engine::SettingsStore&)>& write) {
    engine::SettingsStore& settings = GetWorld().Settings();
    write(settings);
    if (!settings.Save()) {
        GetWorld().GetLog().Warning("Gameplay: the child's choice could not be saved");
    }
}

bool Gameplay::ApplySoundMode(const std::string& option) {
    // Checked before the tints are touched; otherwise an unknown text would leave all three
    // buttons white with the old mode still in force.
    if (option != "no sound" && option != "music" && option != "effects") {
        return false;
    }
    Tint(btnPlayNoSoundImg, kWhite);
    Tint(btnPlayMusicImg, kWhite);
    Tint(btnPlaySFXImg, kWhite);
    // Music and effects exclude each other here: "no sound" clears both flags, "music" sets only
    // bMusicOn and "effects" only bSoundOn. OnFrame reads the two flags separately.
    if (option == "no sound") {
        bMusicOn = false;
        bSoundOn = false;
        Tint(btnPlayNoSoundImg, ActiveColor);
    } else if (option == "music") {
        bMusicOn = true;
        bSoundOn = false;
        Tint(btnPlayMusicImg, ActiveColor);
    } else if (option == "effects") {
        bMusicOn = false;
        bSoundOn = true;
        Tint(btnPlaySFXImg, ActiveColor);
    }
    return true;
}

void Gameplay::CloseSettings() {
    sound::SoundManager* manager = Sound();
    if (manager != nullptr) {
        // In music mode OnFrame starts the music again with the first finger that paints once
        // drawing is enabled.
        manager->Stop_Music();
    }
    StartRoutine(DelayDrawEnable());
    ClosePopUp(PopUpSettings, "PopUpSettings");
    if (manager != nullptr) {
        manager->Play_ButtonClick();
    }
    Frame().BlockInputFor(kBlockPlaySelect);
}

// Waits before painting comes back, so the press that closed a popup has time to end first.
engine::Routine Gameplay::DelayDrawEnable() {
    co_await engine::WaitSeconds(kDrawEnableDelaySeconds);
    SetDrawEnabled(true);
    bTmpDrawEnabled = true;
}

engine::Routine Gameplay::DelayShowSettings() {
    co_await engine::WaitSeconds(kShowSettingsDelaySeconds);
    ShowPopUp(PopUpSettings, "PopUpSettings");
}

// Closes the options popup itself, so it must also start the routine that gives painting back,
// just as ButtonCloseOptionsPopUp does.
void Gameplay::ButtonClearAllClicked() {
    if (MiniGamePainting* board = mgPainting.Get()) {
        board->Eraser();
    }
    if (sound::SoundManager* manager = Sound()) {
        manager->Play_ButtonClick();
    }
    // Without a host (the desktop) the call fails; that is logged and the screen goes on.
    host::CallAndroidUtil::GetInstance().TryCallAndroid(GetWorld(), kClearHostMethod);
    ClosePopUp(PopUpOptions, "PopUpOptions");
    StartRoutine(DelayDrawEnable());
    Frame().BlockInputFor(kBlockClearAll);
}

void Gameplay::ButtonSettingsClicked() {
    ClosePopUp(PopUpOptions, "PopUpOptions");
    // The settings popup follows after 0.4 s, once the options popup has been told to close.
    // Painting stays off throughout, until CloseSettings.
    StartRoutine(DelayShowSettings());
    SetDrawEnabled(false);
    if (sound::SoundManager* manager = Sound()) {
        manager->Play_ButtonClick();
    }
    Frame().BlockInputFor(kBlockSettings);
}

// Painting stays off until the popup is left by its close button, by clearing the picture, or by
// way of the settings popup.
void Gameplay::ButtonShowOptionsPopUp() {
    ShowPopUp(PopUpOptions, "PopUpOptions");
    SetDrawEnabled(false);
    if (sound::SoundManager* manager = Sound()) {
        manager->Play_ButtonClick();
    }
    Frame().BlockInputFor(kBlockShowOptions);
}

void Gameplay::ButtonCloseOptionsPopUp() {
    ClosePopUp(PopUpOptions, "PopUpOptions");
    StartRoutine(DelayDrawEnable());
    Frame().PlayMenuClick();
    Frame().BlockInputFor(kBlockCloseOptions);
}

// Needs no change to drawEnabled, as no popup is opened or closed; the painting sound is changed
// along with the colour.
void Gameplay::ButtonChangeColor(int colorInd) {
    if (MiniGamePainting* board = mgPainting.Get()) {
        board->ChangeColor(colorInd);
    }
    if (sound::SoundManager* manager = Sound()) {
        manager->ChangePaintingSound();
        manager->Play_ButtonClick();
    }
    Frame().BlockInputFor(kBlockChangeColor);
}

void Gameplay::btnHomeClicked() {
    sound::SoundManager* manager = Sound();
    if (manager != nullptr) {
        manager->Play_ButtonClick();
    }
    // Drops pending delays, so that no popup opens and painting is not enabled again while the
    // screen is being left.
    StopAllRoutines();
    Frame().BlockInputFor(kBlockHome);
    if (manager != nullptr) {
        manager->Stop_Music();
    }
    engine::World& world = GetWorld();
    if (const engine::SceneLoadStatus status = world.LoadScene(kHomeScene); !status) {
        world.GetLog().Error("Gameplay: the home screen did not load: " + status.error);
    }
}

// The table is built on the first call and shared by all instances. Each text name is bound to a
// member, so a renamed member needs its entry here changed too.
const engine::FieldTable& Gameplay::Fields() const {
    static const auto table = engine::Fields<Gameplay>()
                                  .Add("mgPainting", &Gameplay::mgPainting)
                                  .Add("menuManager", &Gameplay::menuManager)
                                  .Add("PopUpOptions", &Gameplay::PopUpOptions)
                                  .Add("PopUpSettings", &Gameplay::PopUpSettings)
                                  .Add("ButtonMoultitouchImg", &Gameplay::ButtonMoultitouchImg)
                                  .Add("ButtonSingleTouchImg", &Gameplay::ButtonSingleTouchImg)
                                  .Add("ActiveColor", &Gameplay::ActiveColor)
                                  .Add("ActiveColor2", &Gameplay::ActiveColor2)
                                  .Add("bMoultitouchEnabled", &Gameplay::bMoultitouchEnabled)
                                  .Add("bMusicOn", &Gameplay::bMusicOn)
                                  .Add("bSoundOn", &Gameplay::bSoundOn)
                                  .Add("btnPlayNoSoundImg", &Gameplay::btnPlayNoSoundImg)
                                  .Add("btnPlayMusicImg", &Gameplay::btnPlayMusicImg)
                                  .Add("btnPlaySFXImg", &Gameplay::btnPlaySFXImg)
                                  .Add("bTmpDrawEnabled", &Gameplay::bTmpDrawEnabled)
                                  .Add("touchesToChangeSound", &Gameplay::touchesToChangeSound)
                                  .Add("bgDestroy", &Gameplay::bgDestroy)
                                  .Add("canvas", &Gameplay::canvas)
                                  .Add("blockBannerDrawing", &Gameplay::blockBannerDrawing)
                                  .Build();
    return table;
}

// Built once like the field table. The two delay routines are listed beside the button handlers,
// so they can be started by name as well.
const engine::OperationTable& Gameplay::Operations() const {
    static const auto table =
        engine::Operations<Gameplay>()
            .Add("ButtonTouchSelect", &Gameplay::ButtonTouchSelect)
            .Add("SetTouchButtonsColor", &Gameplay::SetTouchButtonsColor)
            .Add("ButtonPlaySelect", &Gameplay::ButtonPlaySelect)
            .Add("ButtonCloseSettingsPopUp", &Gameplay::ButtonCloseSettingsPopUp)
            .Add("ButtonClearAllClicked", &Gameplay::ButtonClearAllClicked)
            .Add("ButtonSettingsClicked", &Gameplay::ButtonSettingsClicked)
            .Add("ButtonShowOptionsPopUp", &Gameplay::ButtonShowOptionsPopUp)
            .Add("ButtonCloseOptionsPopUp", &Gameplay::ButtonCloseOptionsPopUp)
            .Add("ButtonChangeColor", &Gameplay::ButtonChangeColor)
            .Add("btnHomeClicked", &Gameplay::btnHomeClicked)
            .Add("DelayDrawEnable", &Gameplay::DelayDrawEnable)
            .Add("DelayShowSettings", &Gameplay::DelayShowSettings)
            .Build();
    return table;
}

}  // namespace painting
