/*
 * Turns touches into strokes of the tool each finger went down with, and button presses into
 * changes of tool, size, stamp, history and paper. OnFrame maps a touch to a canvas position,
 * passes it to the finger's tool with the shared ToolKit, then gives the engine its own brush
 * settings back. Ended strokes add their step counts to press groups, which MovePress shifts
 * between the undo and redo lists. Replacing the picture or walking the history ends the running
 * strokes first and makes the strokes forget their lock afterwards. ShowChoices redraws the
 * buttons from this state.
 */
#include "painting/tools/tool_tray.hpp"

#include <algorithm>
#include <numeric>

#include "engine/audio/sound_source.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/raycast.hpp"
#include "engine/ui/image.hpp"
#include "frame/block_clicks.hpp"
#include "frame/menu_manager.hpp"
#include "paint/paint_undo_manager.hpp"
#include "painting/gameplay.hpp"
#include "painting/picture_keeper.hpp"
#include "painting/tools/brush_tool.hpp"
#include "painting/tools/bucket_tool.hpp"
#include "painting/tools/colouring_page.hpp"
#include "painting/tools/eraser_tool.hpp"
#include "painting/tools/stamp_tool.hpp"
#include "painting/tools/textured_brush_tool.hpp"
#include "sound/sound_manager.hpp"

namespace painting::tools {

// Static, so a choice made on one screen is still there when the next tray starts. No value means
// nothing was asked for and the canvas is left alone.
std::optional<std::string> ToolTray::pendingPage;

namespace {

// After the board has laid out the fresh surface (0.2 s into the screen).
constexpr float kStartDelaySeconds = 0.35f;
// Used after tool, size, undo and redo presses; choosing a stamp does not block.
constexpr float kBlockSeconds = 0.3f;

// Searches depth first and leaves out `root` itself. A match deep inside an earlier child wins
// over a direct child that comes later, so names should be unique below `root`.
engine::SceneObject* FindDescendant(const engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.Children()) {
        if (child->Name() == name) {
            return child;
        }
        if (engine::SceneObject* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// A missing button is skipped, so a scene may leave buttons out. The scale is set outright, not
// multiplied, because this runs every painted frame and would otherwise keep growing. For the
// tint, unavailable wins over chosen.
void Show(engine::SceneObject* button, bool chosen, bool available, const ToolTray& tray) {
    if (button == nullptr) {
        return;
    }
    const float scale = chosen ? tray.activeScale : 1.0f;
    button->localScale = {scale, scale, scale};
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = !available ? tray.UnavailableTint : chosen ? tray.ActiveTint : tray.IdleTint;
    }
}

// Adds the engine tools that the tray's tools paint with to the engine's tool table, each once,
// for the life of the process: saved histories name their drawing modes and steps.
std::vector<std::unique_ptr<paint::ToolRegistration>> RegisterPainters(
    const std::vector<std::unique_ptr<PaintTool>>& tools) {
    std::vector<std::unique_ptr<paint::ToolRegistration>> registrations;
    for (const auto& tool : tools) {
        std::optional<paint::ToolEntry> painter = tool->Painter();
        // A tool without a painter, or whose mode the table already knows, adds nothing.
        if (painter && paint::ToolTable::Get().ForMode(painter->mode) == nullptr) {
            registrations.push_back(std::make_unique<paint::ToolRegistration>(std::move(*painter)));
        }
    }
    return registrations;
}

}  // namespace

// The list is built on the first call and shared by every tray. It never changes afterwards, so
// the plain pointers in current_ and HeldFinger stay valid.
const std::vector<std::unique_ptr<PaintTool>>& ToolTray::Tools() {
    // The tray's tools, in the order of its buttons: a new tool is one more line here.
    static const auto tools = [] {
        std::vector<std::unique_ptr<PaintTool>> list;
        // The first entry is also the default: OnStart begins with it, and SelectSize falls back
        // to it when the current tool has no sizes.
        list.push_back(std::make_unique<BrushTool>());
        // A pointer to member, not a texture: these tools outlive any one tray, so they must look
        // the pattern up in whichever kit they are handed.
        list.push_back(std::make_unique<TexturedBrushTool>("crayon", &ToolKit::crayonPattern));
        list.push_back(std::make_unique<TexturedBrushTool>("glitter", &ToolKit::glitterPattern));
        list.push_back(std::make_unique<StampTool>());
        list.push_back(std::make_unique<BucketTool>());
        list.push_back(std::make_unique<EraserTool>());
        return list;
    }();
    // Nothing reads this variable; it keeps the registrations alive. It is built after `tools`,
    // which it reads, and destroyed before it.
    static const auto painters = RegisterPainters(tools);
    return tools;
}

// Makes the kit on first need and again when paintEngine points to another engine, because a kit
// is tied by reference to the engine it was made with. Returns null while no engine is set, so
// callers must check.
ToolKit* ToolTray::Kit() {
    paint::Tiskora* engine = paintEngine.Get();
    if (engine == nullptr) {
        return nullptr;
    }
    if (!kit_ || &kit_->Engine() != engine) {
        kit_ = std::make_unique<ToolKit>(*engine);
    }
    // Copied on every call, so a kit that already exists follows changes to the tray's fields.
    kit_->crayonPattern = crayonPattern;
    kit_->glitterPattern = glitterPattern;
    kit_->stamps = stamps;
    return kit_.get();
}

void ToolTray::OnStart() {
    current_ = Tools().front().get();
    // This tray paints every finger itself; the engine's own pointer paths leave them alone.
    GetWorld().GetInput().SetFingerClaimQuery([](std::int32_t) { return true; });
    if (paintEngine.Get() == nullptr) {
        GetWorld().GetLog().Warning("ToolTray: no paint engine is set; the tools paint nothing");
    }
    ShowChoices();
    StartRoutine(StartUp());
}

// The answer set in OnStart claims every finger and would stay in the input after this tray is
// gone, so the button test takes its place.
void ToolTray::OnDestroy() {
    GetWorld().GetInput().SetFingerClaimQuery(&Gameplay::IsFingerOverButton);
}

engine::Routine ToolTray::StartUp() {
    co_await engine::WaitSeconds(kStartDelaySeconds);
    // The request may have been withdrawn during the wait, as ResumeOnPage does for a reopened
    // picture.
    if (pendingPage) {
        const std::string name = *pendingPage;
        // Cleared before the call, because StartOnPage stores the name again if the surface is not
        // ready; clearing afterwards would wipe that.
        pendingPage.reset();
        StartOnPage(name);
    }
}

// Casts a ray from the main camera through the screen point and scales the texture coordinate it
// hits to pixels: (0.5, 0.25) on a 1280 by 800 texture gives (640, 200). Empty when there is no
// engine or camera, or the ray misses the canvas.
std::optional<engine::Vec2> ToolTray::CanvasPosition(engine::Vec2 screen) const {
    const paint::Tiskora* engine = paintEngine.Get();
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (engine == nullptr || camera == nullptr) {
        return std::nullopt;
    }
    engine::RaycastHit hit;
    if (!engine::Raycast(GetWorld(), camera->ScreenPointToRay(screen), hit,
                         engine::kUnlimitedDistance, engine->paintLayerMask)) {
        return std::nullopt;
    }
    // Another collider on the paint layer can be hit too; its texture coordinates would mean
    // nothing on this canvas.
    const engine::MeshCollider* own = engine->Object().GetComponent<engine::MeshCollider>();
    if (own == nullptr || hit.collider.Get() != own) {
        return std::nullopt;
    }
    return engine::Vec2{hit.textureCoord.x * static_cast<float>(engine->TexWidth()),
                        hit.textureCoord.y * static_cast<float>(engine->TexHeight())};
}

void ToolTray::OnFrame() {
    paint::Tiskora* engine = paintEngine.Get();
    ToolKit* kit = Kit();
    if (engine == nullptr || kit == nullptr || !engine->IsInitialized() || current_ == nullptr) {
        return;
    }
    // Done before any touch is handled, so that this frame's strokes already work on the refitted
    // surface and mask.
    if (!page_.empty() && engine->maskPixels.size() != engine->pixels.size()) {
        RefitPage();  // the surface changed size under the page (the window turned)
    }
    // The board's colour (the rainbow moves it every fixed step) is the colour of this frame;
    // the engine gets the board's settings back once the fingers have painted.
    const paint::BrushSettings idle = engine->Brush();
    kit->chosenColor = idle.paintColor;
    const MiniGamePainting* painting = board.Get();
    kit->rainbowChosen =
        painting != nullptr && painting->activeColorIndex == MiniGamePainting::kRainbowIndex;
    kit->onPage = !page_.empty();

    const engine::Input& input = GetWorld().GetInput();
    // Marks the fingers reported this frame; the loop after the touches ends the strokes of those
    // that are missing.
    std::array<bool, paint::Tiskora::kFingerSlots> seen{};
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch touch = input.GetTouch(i);
        const std::int32_t finger = touch.fingerId;
        // The range check guards the indexing of both slot arrays. A finger over a button is
        // skipped before it is marked as seen, so a stroke it still holds is ended below.
        if (finger < 0 || finger >= paint::Tiskora::kFingerSlots ||
            Gameplay::IsFingerOverButton(finger)) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(finger);
        seen[slot] = true;
        const bool ends =
            touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        if (touch.phase == engine::TouchPhase::Ended && engine->drawEnabled) {
            // A quick stroke's last move may come with the lift: the stroke reaches the point the
            // finger left from. A cancelled touch stops where it was.
            std::optional<HeldFinger>& held = fingers_[slot];
            const std::optional<engine::Vec2> at = CanvasPosition(touch.position);
            // Without this comparison a lift at the last painted point would add a second move to
            // the same place.
            if (held && at && *at != held->last) {
                held->tool->Move(*kit, finger, held->choice, *at);
                held->last = *at;
            }
        }
        if (ends || touch.phase == engine::TouchPhase::Began || !engine->drawEnabled) {
            EndStroke(finger);  // a new touch of a finger id never continues an old stroke
        }
        if (ends || !engine->drawEnabled) {
            continue;
        }
        const std::optional<engine::Vec2> at = CanvasPosition(touch.position);
        std::optional<HeldFinger>& held = fingers_[slot];
        // The phase is not checked here: a finger that slides in from outside the canvas, or whose
        // stroke was ended by an undo while it stayed down, starts a new press. Tool, size and
        // stamp are fixed at this moment, so later button presses do not change a running stroke.
        if (!held) {
            if (at) {
                held = HeldFinger{current_, {sizeIndex, stampIndex}, *at};
                current_->Press(*kit, finger, held->choice, *at);
            }
        } else if (!at) {
            kit->Strokes().LeaveCanvas(finger);  // it starts afresh where it comes back
        } else if (touch.phase == engine::TouchPhase::Moved) {
            // Uses the tool from the press, not current_, which another finger may have switched
            // meanwhile.
            held->tool->Move(*kit, finger, held->choice, *at);
            held->last = *at;
        }
    }
    for (std::size_t slot = 0; slot < fingers_.size(); ++slot) {
        if (fingers_[slot] && !seen[slot]) {
            EndStroke(static_cast<std::int32_t>(slot));  // the platform lost the finger
        }
    }
    // No path leaves the function between saving `idle` and this line; a new early return there
    // would leave a tool's brush settings in the engine.
    engine->Brush() = idle;
    // Repeated each frame because painting itself changes whether undo and redo are available.
    ShowChoices();
}

// Does nothing for a finger that holds no stroke, so callers need not check first.
void ToolTray::EndStroke(std::int32_t finger) {
    if (finger < 0 || finger >= paint::Tiskora::kFingerSlots) {
        return;
    }
    std::optional<HeldFinger>& held = fingers_[static_cast<std::size_t>(finger)];
    ToolKit* kit = Kit();
    if (!held || kit == nullptr) {
        return;
    }
    held->tool->Release(*kit, finger);
    kit->Strokes().Lift(finger);
    // The slot must be empty before CloseGroupIfIdle runs, or this finger would still count as
    // down and the group would stay open.
    held.reset();
    CloseGroupIfIdle();
}

void ToolTray::EndAllStrokes() {
    for (std::size_t slot = 0; slot < fingers_.size(); ++slot) {
        EndStroke(static_cast<std::int32_t>(slot));
    }
}

// Collects new steps at each lift but closes the group only when the last finger is up. If the
// first of two lifts collects 2 steps and the second 3, undoGroups_ gets a single 5. A touch that
// added no steps makes no group.
void ToolTray::CloseGroupIfIdle() {
    if (kit_) {
        openGroup_ += kit_->Strokes().TakeAddedSteps();
    }
    if (!AnyFingerDown() && openGroup_ > 0) {
        undoGroups_.push_back(openGroup_);
        openGroup_ = 0;
    }
}

bool ToolTray::CanUndo() const {
    const paint::Tiskora* engine = paintEngine.Get();
    const paint::PaintUndoManager* manager = engine ? engine->undoController.Get() : nullptr;
    // A stroke still running counts as well, because MovePress ends it first and can then take it
    // back.
    return manager != nullptr && (manager->StepCount() > 0 || openGroup_ > 0 || AnyFingerDown());
}

bool ToolTray::AnyFingerDown() const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [](const auto& held) { return held.has_value(); });
}

// The sizes are taken as given; the next undo or redo checks their sums against the manager's step
// counts.
void ToolTray::RestorePresses(std::vector<int> presses, std::vector<int> undonePresses) {
    undoGroups_ = std::move(presses);
    redoGroups_ = std::move(undonePresses);
    openGroup_ = 0;
    ShowChoices();
}

bool ToolTray::CanRedo() const {
    const paint::Tiskora* engine = paintEngine.Get();
    const paint::PaintUndoManager* manager = engine ? engine->undoController.Get() : nullptr;
    // Asks the manager and not redoGroups_, which can be out of date until MovePress reconciles
    // it.
    return manager != nullptr && manager->RedoStepCount() > 0;
}

namespace {

// The groups must account for exactly the manager's steps; when something else changed the
// history (a saved one read back, a clear), each step counts on its own.
void Reconcile(std::vector<int>& groups, int steps) {
    // Only the sums are compared: {3, 2} stays for 5 steps, but becomes {1, 1, 1, 1} for 4. With 0
    // steps the list ends up empty.
    if (std::accumulate(groups.begin(), groups.end(), 0) != steps) {
        groups.assign(static_cast<std::size_t>(std::max(0, steps)), 1);
    }
}

}  // namespace

void ToolTray::Undo() {
    MovePress(true);
}

void ToolTray::Redo() {
    MovePress(false);
}

void ToolTray::MovePress(bool back) {
    // Comes first so that a touch in progress becomes the newest group, and is what this undo
    // takes back.
    EndAllStrokes();
    paint::Tiskora* engine = paintEngine.Get();
    paint::PaintUndoManager* manager = engine ? engine->undoController.Get() : nullptr;
    // Sound and block come before the checks, so a press with nothing to undo is still answered.
    Voice(back ? "undo" : "redo");
    Block(kBlockSeconds);
    if (manager == nullptr) {
        GetWorld().GetLog().Warning("ToolTray: the paint engine has no undo manager");
        return;
    }
    Reconcile(undoGroups_, manager->StepCount());
    // New strokes do not touch redoGroups_; if the manager has dropped its redo steps since, this
    // is where the list follows.
    Reconcile(redoGroups_, manager->RedoStepCount());
    // One press of a child's finger may be several engine steps: they go back and forth together.
    std::vector<int>& from = back ? undoGroups_ : redoGroups_;
    std::vector<int>& to = back ? redoGroups_ : undoGroups_;
    if (from.empty()) {
        return;
    }
    const int steps = from.back();
    // With undoGroups_ at {1, 4}, an undo takes the 4, goes back four steps and leaves {1}; the 4
    // is then pushed onto redoGroups_ for a redo to return whole.
    from.pop_back();
    // All at once: the picture is rebuilt and uploaded once, however long the touch was.
    if (back) {
        manager->UndoSteps(steps);
    } else {
        manager->RedoSteps(steps);
    }
    to.push_back(steps);
    if (kit_) {
        kit_->Strokes().ForgetLock();
    }
    ShowChoices();
}

void ToolTray::SelectTool(const std::string& name) {
    const auto& tools = Tools();
    const auto found = std::find_if(tools.begin(), tools.end(),
                                    [&](const auto& tool) { return tool->Name() == name; });
    // An unknown name leaves everything as it was, without sound or block.
    if (found == tools.end()) {
        GetWorld().GetLog().Warning("ToolTray: no tool \"" + name + "\"; the tool stays");
        return;
    }
    current_ = found->get();
    Voice(name);
    Block(kBlockSeconds);
    ShowChoices();
    if (current_->UsesStamp()) {
        ShowStampPicker();
    }
}

void ToolTray::SelectSize(int index) {
    // Out-of-range sizes go to the nearest one: -1 becomes 0 and 7 becomes 2.
    sizeIndex = std::clamp(index, 0, ToolKit::kSizeCount - 1);
    if (current_ != nullptr && !current_->UsesSize()) {
        current_ = Tools().front().get();  // a size is a brush's size
    }
    Voice("size" + std::to_string(sizeIndex));
    Block(kBlockSeconds);
    ShowChoices();
}

void ToolTray::SelectStamp(int index) {
    // A bad index keeps the old stamp, yet the stamp tool is still chosen and the picker still
    // closed.
    if (index < 0 || static_cast<std::size_t>(index) >= stamps.size()) {
        GetWorld().GetLog().Warning("ToolTray: no stamp " + std::to_string(index) +
                                    "; the stamp stays");
    } else {
        stampIndex = index;
    }
    const auto& tools = Tools();
    const auto stamp = std::find_if(tools.begin(), tools.end(),
                                    [](const auto& tool) { return tool->UsesStamp(); });
    if (stamp != tools.end()) {
        current_ = stamp->get();
        Voice(std::string((*stamp)->Name()));
    }
    CloseStampPicker();
    ShowChoices();
}

void ToolTray::ShowStampPicker() {
    engine::SceneObject* picker = stampPicker.Get();
    engine::SceneObject* canvas = GetWorld().FindObject("Canvas");
    frame::MenuManager* menus = canvas ? canvas->GetComponent<frame::MenuManager>() : nullptr;
    if (picker == nullptr || menus == nullptr) {
        GetWorld().GetLog().Warning("ToolTray: no stamp picker or popup manager to show it");
        return;
    }
    menus->ShowPopUpMenu(picker);
}

void ToolTray::CloseStampPicker() {
    engine::SceneObject* picker = stampPicker.Get();
    engine::SceneObject* canvas = GetWorld().FindObject("Canvas");
    frame::MenuManager* menus = canvas ? canvas->GetComponent<frame::MenuManager>() : nullptr;
    // Silent when there is nothing to close, since SelectStamp calls this whether or not the
    // picker is open.
    if (picker != nullptr && menus != nullptr && picker->ActiveSelf()) {
        menus->ClosePopUpMenu(picker);
    }
}

void ToolTray::StartOnPage(const std::string& name) {
    paint::Tiskora* engine = paintEngine.Get();
    if (engine == nullptr || !engine->IsInitialized()) {
        pendingPage = name;  // the surface is not there yet: the start-up applies it
        return;
    }
    // Ended before the save, so the kept picture includes what the fingers were still painting.
    EndAllStrokes();
    // The picture that was there is kept in the gallery; the page begins a new one.
    PictureKeeper* keeper = GetWorld().FindComponent<PictureKeeper>();
    if (keeper != nullptr) {
        keeper->SaveIfChanged();
    }
    const bool blank = name.empty() || name == "blank";
    if (blank) {
        engine->SetNewDrawingTexture(engine->TexWidth(), engine->TexHeight());
        page_.clear();
    } else {
        std::string error;
        const engine::TextureHandle art =
            GetWorld().Assets().Texture("pages/" + name + ".png", &error);
        if (!art) {
            GetWorld().GetLog().Warning("ToolTray: no colouring page \"" + name +
                                        "\"; the picture stays (" + error + ")");
            // By now the strokes have ended and the old picture is saved, but page_, the canvas
            // and the history are untouched.
            return;
        }
        const engine::TextureHandle surface =
            ColouringPageSurface(*art, engine->TexWidth(), engine->TexHeight(), engine->clearColor);
        engine->SetDrawingTexture(surface);
        // The same surface serves as picture and mask, so the visible outlines and the lock areas
        // coincide.
        engine->SetDrawingMask(surface);
        page_ = name;
    }
    if (keeper != nullptr) {
        keeper->BeginNewPicture();
    }
    if (paint::PaintUndoManager* manager = engine->undoController.Get()) {
        // The old steps belong to the picture just replaced, so the manager's history and the
        // tray's groups are emptied together.
        manager->ClearSteps();
    }
    undoGroups_.clear();
    redoGroups_.clear();
    openGroup_ = 0;
    if (kit_) {
        // The count is dropped on purpose: steps not yet collected would otherwise be added to the
        // new picture's first press.
        kit_->Strokes().TakeAddedSteps();
        kit_->Strokes().ForgetLock();
    }
    ShowChoices();
}

void ToolTray::ResumeOnPage(const std::string& name) {
    paint::Tiskora* engine = paintEngine.Get();
    // Cleared first, so each early return below leaves the tray on plain paper.
    page_.clear();
    if (engine == nullptr || !engine->IsInitialized() || name.empty() || name == "blank") {
        return;
    }
    // A page chosen for this screen would start a new picture over the reopened one.
    pendingPage.reset();
    std::string error;
    const engine::TextureHandle art = GetWorld().Assets().Texture("pages/" + name + ".png", &error);
    if (!art) {
        GetWorld().GetLog().Warning("ToolTray: no colouring page \"" + name +
                                    "\" for the reopened picture; it opens on plain paper (" +
                                    error + ")");
        return;
    }
    EndAllStrokes();
    // Sets only the mask; the reopened picture already has its outlines painted in.
    engine->SetDrawingMask(
        ColouringPageSurface(*art, engine->TexWidth(), engine->TexHeight(), engine->clearColor));
    page_ = name;
    if (kit_) {
        kit_->Strokes().ForgetLock();
    }
    ShowChoices();
}

void ToolTray::RefitPage() {
    paint::Tiskora* engine = paintEngine.Get();
    std::string error;
    const engine::TextureHandle art =
        engine ? GetWorld().Assets().Texture("pages/" + page_ + ".png", &error) : nullptr;
    if (!art) {
        // Forgetting the page also stops OnFrame from trying the refit again every frame.
        page_.clear();
        return;
    }
    EndAllStrokes();
    // The picture was scaled to the new size; the page's outlines are drawn again crisp on top,
    // at the page's fit for this size, and the mask layer follows them. The history cannot be
    // repainted at the new size, so the picture as it is now is where it starts again.
    const int width = engine->TexWidth();
    const int height = engine->TexHeight();
    const engine::TextureHandle surface =
        ColouringPageSurface(*art, width, height, engine->clearColor);
    engine::TextureHandle picture = engine::MakeTexture(width, height);
    auto bytes = picture->RawData();
    const auto outlines = surface->RawData();
    std::copy(engine->pixels.begin(), engine->pixels.end(), bytes.begin());
    for (std::size_t i = 0; i + 3 < bytes.size() && i + 3 < outlines.size(); i += 4) {
        // Four bytes per pixel, red first and alpha last. A pixel counts as outline when its red
        // is 0 and it is fully opaque: (0, 0, 0, 255) is copied over the picture, (255, 255, 255,
        // 255) is not.
        if (outlines[i] == 0 && outlines[i + 3] == 255) {
            std::copy_n(&outlines[i], 4, &bytes[i]);
        }
    }
    engine->SetDrawingTexture(picture);
    engine->SetDrawingMask(surface);
    if (paint::PaintUndoManager* manager = engine->undoController.Get()) {
        manager->ClearSteps();
    }
    undoGroups_.clear();
    redoGroups_.clear();
    openGroup_ = 0;
    if (kit_) {
        kit_->Strokes().TakeAddedSteps();
        kit_->Strokes().ForgetLock();
    }
}

void ToolTray::PaperCleared() {
    if (!page_.empty()) {
        // `name` is then a reference to page_ itself. This works because StartOnPage clears page_
        // only for blank paper, which the check above rules out.
        StartOnPage(page_);
    }
}

void ToolTray::ShowChoices() {
    const engine::SceneObject& self = Object();
    for (const auto& tool : Tools()) {
        Show(self.FindChild(tool->Name()), tool.get() == current_, true, *this);
    }
    // While a tool without sizes is current, no size button is shown as chosen.
    const bool sized = current_ != nullptr && current_->UsesSize();
    for (int i = 0; i < ToolKit::kSizeCount; ++i) {
        Show(self.FindChild("size" + std::to_string(i)), sized && i == sizeIndex, true, *this);
    }
    Show(self.FindChild("undo"), false, CanUndo(), *this);
    Show(self.FindChild("redo"), false, CanRedo(), *this);
    if (const engine::SceneObject* picker = stampPicker.Get()) {
        for (std::size_t i = 0; i < stamps.size(); ++i) {
            // Searched at any depth, unlike the tray's own buttons, because the picker may nest
            // its buttons in other objects.
            Show(FindDescendant(*picker, "stamp" + std::to_string(i)),
                 static_cast<std::int32_t>(i) == stampIndex, true, *this);
        }
    }
}

void ToolTray::Voice(const std::string& button) {
    engine::World& world = GetWorld();
    sound::SoundManager* sounds = sound::SoundManager::Instance(world);
    if (sounds == nullptr) {
        return;
    }
    const Gameplay* screen = Gameplay::Instance();
    // Button voices are heard only with sound on and music off; otherwise, or when the button has
    // no voice, the plain click plays.
    const bool effects = screen != nullptr && screen->bSoundOn && !screen->bMusicOn;
    engine::SceneObject* object = FindDescendant(Object(), button);
    engine::SoundSource* voice = object ? object->GetComponent<engine::SoundSource>() : nullptr;
    if (effects && voice != nullptr) {
        // Stopped first so that a quick second press starts the voice from its beginning.
        voice->Stop();
        sounds->Play_Sound(voice);
    } else {
        sounds->Play_ButtonClick();
    }
}

void ToolTray::Block(float seconds) {
    if (frame::BlockClicks* blocker = frame::BlockClicks::Instance.Get()) {
        blocker->SetBlockAll(true);
        // Lifts the block set just above once `seconds` have passed.
        blocker->SetBlockAllDelay(seconds, false);
    }
}

// The strings are the names by which data outside the code sets these members, so renaming one
// breaks data that uses the old name.
const engine::FieldTable& ToolTray::Fields() const {
    static const auto table = engine::Fields<ToolTray>()
                                  .Add("paintEngine", &ToolTray::paintEngine)
                                  .Add("board", &ToolTray::board)
                                  .Add("crayonPattern", &ToolTray::crayonPattern)
                                  .Add("glitterPattern", &ToolTray::glitterPattern)
                                  .Add("stamps", &ToolTray::stamps)
                                  .Add("stampPicker", &ToolTray::stampPicker)
                                  .Add("ActiveTint", &ToolTray::ActiveTint)
                                  .Add("IdleTint", &ToolTray::IdleTint)
                                  .Add("UnavailableTint", &ToolTray::UnavailableTint)
                                  .Add("activeScale", &ToolTray::activeScale)
                                  .Add("sizeIndex", &ToolTray::sizeIndex)
                                  .Add("stampIndex", &ToolTray::stampIndex)
                                  .Build();
    return table;
}

// Handlers that can be called by name. ResumeOnPage and RestorePresses are not among them and are
// reached from C++ alone.
const engine::OperationTable& ToolTray::Operations() const {
    static const auto table = engine::Operations<ToolTray>()
                                  .Add("SelectTool", &ToolTray::SelectTool)
                                  .Add("SelectSize", &ToolTray::SelectSize)
                                  .Add("SelectStamp", &ToolTray::SelectStamp)
                                  .Add("ShowStampPicker", &ToolTray::ShowStampPicker)
                                  .Add("CloseStampPicker", &ToolTray::CloseStampPicker)
                                  .Add("Undo", &ToolTray::Undo)
                                  .Add("Redo", &ToolTray::Redo)
                                  .Add("StartOnPage", &ToolTray::StartOnPage)
                                  .Add("PaperCleared", &ToolTray::PaperCleared)
                                  .Build();
    return table;
}

}  // namespace painting::tools
