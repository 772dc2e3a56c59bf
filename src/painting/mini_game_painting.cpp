/*
 * Connects the palette, board and eraser of the painting screen to the paint engine. OnStart
 * launches a delayed routine that sizes the surface, sets the engine's flags and brush, and then
 * lets a PictureKeeper on the same object open its picture. Colour choices pass through a checked
 * entry point into a second routine that animates the buttons, and activeColorIndex tells the
 * fixed step whether to cycle the rainbow. The picture on the board outlives the component through
 * a static texture handle, written on closing and read at the next start.
 */
#include "painting/mini_game_painting.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widget_rect.hpp"
#include "painting/picture_keeper.hpp"

namespace painting {

engine::TextureHandle MiniGamePainting::tmpDrawingTex;

namespace {

constexpr float kStartDelaySeconds = 0.2f;
constexpr float kColorChangePauseSeconds = 0.5f;
constexpr int kAnimationSteps = 4;

// One channel of the rainbow: up to 255 and down to 5 in steps of 5, turning only past a bound.
void AdvanceChannel(std::int32_t& channel, std::int32_t& direction) {
    // The bounds are tested after the step, so 250 still goes on to 255 before turning down, and
    // 10 goes on to 5 before turning up.
    channel += direction;
    if (channel > 250) {
        direction = -5;
    } else if (channel <= 9) {
        direction = 5;
    }
}

std::uint8_t ChannelByte(std::int32_t channel) {
    // The cycle stays within 5..255 from any sensible start; a scene value outside a byte is held
    // at the nearest bound rather than wrapped into another colour.
    return static_cast<std::uint8_t>(std::clamp(channel, 0, 255));
}

}  // namespace

std::string MiniGamePainting::PaletteButtonPath(int colorInd) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", colorInd + 1);
    return std::string("MiniGame_Painting/Colors/Color") + number;
}

// Returns null after logging a warning that names the operation, so callers have to test the
// result. Code that can do without the engine asks paintEngine directly and stays silent.
paint::Tiskora* MiniGamePainting::Engine(std::string_view operation) const {
    paint::Tiskora* engine = paintEngine.Get();
    if (engine == nullptr) {
        GetWorld().GetLog().Warning(std::string("MiniGamePainting: ") + std::string(operation) +
                                    ": no paint engine is set; nothing changed");
    }
    return engine;
}

// A missing button is logged and returned as null; the colour change still goes ahead, just
// without animating that button.
engine::SceneObject* MiniGamePainting::PaletteButton(int colorInd) const {
    const std::string path = PaletteButtonPath(colorInd);
    engine::SceneObject* button = GetWorld().FindPath(path);
    if (button == nullptr) {
        GetWorld().GetLog().Warning("MiniGamePainting: no palette button at \"" + path +
                                    "\"; it is not animated");
    }
    return button;
}

void MiniGamePainting::OnStart() {
    StartRoutine(StartUp());
}

engine::Routine MiniGamePainting::StartUp() {
    co_await engine::WaitSeconds(kStartDelaySeconds);
    // This comes before the engine check, so the kept picture is put on the board even when no
    // paint engine is set.
    if (tmpDrawingTex) {
        if (engine::RawImage* board = PanitingBoard.Get()) {
            board->texture = tmpDrawingTex;
        }
    }
    paint::Tiskora* engine = Engine("start");
    if (engine == nullptr) {
        co_return;
    }
    engine::World& world = GetWorld();
    const engine::SceneObject* canvasObject = world.FindObject("Canvas");
    const engine::WidgetRect* canvasRect =
        canvasObject != nullptr ? canvasObject->GetComponent<engine::WidgetRect>() : nullptr;
    if (canvasRect == nullptr) {
        world.GetLog().Warning(
            "MiniGamePainting: no object \"Canvas\" with a widget rectangle; the drawing surface "
            "keeps its size");
    } else {
        // The casts drop the fraction: a canvas 1079.6 wide gives a texture 1079 wide.
        const engine::Vec2 size = canvasRect->RectSize();
        engine->SetNewDrawingTexture(static_cast<std::int32_t>(size.x),
                                     static_cast<std::int32_t>(size.y));
    }
    engine->useLockArea = false;
    engine->useMaskLayerOnly = false;
    engine->useThreshold = false;
    engine->drawEnabled = true;
    if (PaintingColors.empty()) {
        world.GetLog().Warning(
            "MiniGamePainting: the palette is empty; the brush keeps the engine's colour");
    }
    // With an empty palette the engine's own colour is handed back to it, so the brush call below
    // has a valid colour and never indexes an empty vector.
    const engine::ColorF firstColor =
        PaintingColors.empty() ? engine::ToColorF(engine->paintColor) : PaintingColors[0];
    engine->SetBitmapBrush(brush, paint::BrushProperties::Default, false, true, firstColor, false,
                           false, nullptr);
    // The picture chosen on the home screen goes on the fresh surface, after the screen's own
    // start.
    if (PictureKeeper* keeper = GetComponent<PictureKeeper>()) {
        keeper->OpenChosenPicture();
    }
}

void MiniGamePainting::OnFixedStep() {
    // The channels move only while the rainbow entry is active and hold their values otherwise, so
    // the cycle resumes where it stopped. From the defaults 0, 120 and 240 the first step gives 5,
    // 125 and 245.
    if (activeColorIndex != kRainbowIndex) {
        return;
    }
    AdvanceChannel(g, dirG);
    AdvanceChannel(r, dirR);
    AdvanceChannel(b, dirB);
    if (paint::Tiskora* engine = paintEngine.Get()) {
        engine->paintColor = {ChannelByte(r), ChannelByte(g), ChannelByte(b), 255};
    }
}

void MiniGamePainting::ChangeColor(int colorInd) {
    // Choosing the active colour again does nothing, and while an earlier change is still running
    // a new choice is dropped, not queued.
    if (colorInd == activeColorIndex || !bEnableChangeColor) {
        return;
    }
    // The negative test has to come first, since a negative index cast to size_t would turn into a
    // huge number.
    if (colorInd < 0 || static_cast<std::size_t>(colorInd) >= PaintingColors.size()) {
        GetWorld().GetLog().Warning("MiniGamePainting: colour " + std::to_string(colorInd) +
                                    " is not in the palette of " +
                                    std::to_string(PaintingColors.size()) + "; nothing changed");
        return;
    }
    StartRoutine(ChangeColor(colorInd, kColorChangePauseSeconds));
}

engine::Routine MiniGamePainting::ChangeColor(int colorInd, float pauseTime) {
    // Locks out further choices until the end of this routine, so two animations started through
    // the checked overload do not scale the same buttons at once.
    bEnableChangeColor = false;
    // The old button has to be looked up before activeColorIndex is overwritten. Both buttons are
    // held as references and asked for again after each wait, and one that yields null is skipped.
    const engine::Ref<engine::SceneObject> oldButton = PaletteButton(activeColorIndex);
    // Set before the first wait, so when leaving the rainbow the fixed step stops writing
    // paintColor and cannot overwrite the colour applied below.
    activeColorIndex = colorInd;
    const engine::Ref<engine::SceneObject> newButton = PaletteButton(colorInd);
    for (int i = 1; i <= kAnimationSteps; ++i) {
        co_await engine::WaitFixedStep();
        // Over the four steps the old button shrinks through 1.15, 1.10 and 1.05 to 1.0, while the
        // new one grows through 1.05, 1.10 and 1.15 to 1.2.
        const float step = 0.05f * static_cast<float>(i);
        if (engine::SceneObject* button = oldButton.Get()) {
            const float scale = 1.2f - step;
            button->localScale = {scale, scale, scale};
        }
        if (engine::SceneObject* button = newButton.Get()) {
            const float scale = 1.0f + step;
            button->localScale = {scale, scale, scale};
        }
    }
    // The range is checked again because this overload is public and can be started without the
    // check in the other one, and the palette may change during the waits.
    if (paint::Tiskora* engine = paintEngine.Get();
        engine != nullptr && colorInd >= 0 &&
        static_cast<std::size_t>(colorInd) < PaintingColors.size()) {
        engine->paintColor = engine::ToRgba8(PaintingColors[static_cast<std::size_t>(colorInd)]);
    }
    // The lock outlasts the animation by this pause, 0.5 seconds when started from the checked
    // overload.
    co_await engine::WaitSeconds(pauseTime);
    bEnableChangeColor = true;
}

void MiniGamePainting::Eraser() {
    // With a keeper the page is a new picture: the old one is saved to the gallery first.
    if (PictureKeeper* keeper = GetComponent<PictureKeeper>()) {
        keeper->NewPage();
        return;
    }
    if (paint::Tiskora* engine = Engine("Eraser")) {
        // Without a keeper nothing is saved: the image is wiped, and the pixel UVs go with it so
        // that a stroke in progress does not join across the clearing.
        engine->ClearImage();
        engine->ClearPixelUVs();
    }
}

void MiniGamePainting::SetMoultitouch(bool multitouchEnabled) {
    if (paint::Tiskora* engine = Engine("SetMoultitouch")) {
        engine->multitouchEnabled = multitouchEnabled;
    }
}

void MiniGamePainting::ShowRoom() {
    engine::RawImage* board = PanitingBoard.Get();
    if (board == nullptr) {
        GetWorld().GetLog().Warning("MiniGamePainting: ShowRoom: no board is set");
        return;
    }
    // Works as a toggle on bShowRoom. Hiding leaves the texture on the board; showing takes the
    // engine's current one, or keeps the old one if no engine is set.
    if (bShowRoom) {
        board->SetEnabled(false);
        bShowRoom = false;
        return;
    }
    if (const paint::Tiskora* engine = paintEngine.Get()) {
        board->texture = engine->tex;
    }
    board->SetEnabled(true);
    bShowRoom = true;
}

void MiniGamePainting::btnClosePaintingClick() {
    engine::RawImage* board = PanitingBoard.Get();
    if (board == nullptr) {
        GetWorld().GetLog().Warning("MiniGamePainting: btnClosePaintingClick: no board is set");
    } else {
        if (const paint::Tiskora* engine = paintEngine.Get()) {
            board->texture = engine->tex;
        }
        board->SetEnabled(true);
        // Taken after the assignment above, so it is the engine's texture when there is an engine
        // and otherwise whatever the board already showed.
        tmpDrawingTex = board->texture;
    }
    // The screen closes even without a board; in that case tmpDrawingTex keeps its earlier value.
    Object().SetActive(false);
}

const engine::FieldTable& MiniGamePainting::Fields() const {
    // Built on the first call and shared by all instances, since it holds member pointers and not
    // values. tmpDrawingTex is not in it: a static member has no such pointer.
    static const auto table = engine::Fields<MiniGamePainting>()
                                  .Add("paintEngine", &MiniGamePainting::paintEngine)
                                  .Add("paintSurface", &MiniGamePainting::paintSurface)
                                  .Add("paintMaskSurface", &MiniGamePainting::paintMaskSurface)
                                  .Add("brush", &MiniGamePainting::brush)
                                  .Add("PanitingBoard", &MiniGamePainting::PanitingBoard)
                                  .Add("PaintingColors", &MiniGamePainting::PaintingColors)
                                  .Add("bShowRoom", &MiniGamePainting::bShowRoom)
                                  .Add("bEnableChangeColor", &MiniGamePainting::bEnableChangeColor)
                                  .Add("activeColorIndex", &MiniGamePainting::activeColorIndex)
                                  .Add("r", &MiniGamePainting::r)
                                  .Add("g", &MiniGamePainting::g)
                                  .Add("b", &MiniGamePainting::b)
                                  .Add("dirR", &MiniGamePainting::dirR)
                                  .Add("dirG", &MiniGamePainting::dirG)
                                  .Add("dirB", &MiniGamePainting::dirB)
                                  .Build();
    return table;
}

const engine::OperationTable& MiniGamePainting::Operations() const {
    // ChangeColor is overloaded, so the cast is needed to pick the version taking only an index,
    // the one that checks the range and the lock.
    static const auto table =
        engine::Operations<MiniGamePainting>()
            .Add("ChangeColor",
                 static_cast<void (MiniGamePainting::*)(int)>(&MiniGamePainting::ChangeColor))
            .Add("Eraser", &MiniGamePainting::Eraser)
            .Add("SetMoultitouch", &MiniGamePainting::SetMoultitouch)
            .Add("ShowRoom", &MiniGamePainting::ShowRoom)
            .Add("btnClosePaintingClick", &MiniGamePainting::btnClosePaintingClick)
            .Build();
    return table;
}

}  // namespace painting
