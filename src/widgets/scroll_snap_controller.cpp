/*
 * Turns a scroll view's content into a list that comes to rest on one item at a time. OnCreate
 * sizes the content and fills snapPositions, the content positions that centre an item, on which
 * the later steps rely. OnFrame derives the current item from the content's position, picks a snap
 * target when the content is free and slow, scales the items near the centre, glides and updates
 * the arrow buttons. The button handlers only set a target and raise lerping; OnFrame does the
 * moving. Snap entries run from the highest position down, which in a column is the reverse of
 * item order.
 */
#include "widgets/scroll_snap_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget_rect.hpp"

namespace widgets {

const engine::FieldTable& ScrollSnapController::Fields() const {
    static const auto table =
        engine::Fields<ScrollSnapController>()
            .Add("cellSizeX", &ScrollSnapController::cellSizeX)
            .Add("cellSizeY", &ScrollSnapController::cellSizeY)
            .Add("spacing", &ScrollSnapController::spacing)
            .Add("lerpingSpeed", &ScrollSnapController::lerpingSpeed)
            .Add("focusedElementScale", &ScrollSnapController::focusedElementScale)
            .Add("unfocusedElementsScale", &ScrollSnapController::unfocusedElementsScale)
            .Add("horizontalList", &ScrollSnapController::horizontalList)
            .Add("backwardButton", &ScrollSnapController::backwardButton)
            .Add("forwardButton", &ScrollSnapController::forwardButton)
            .Build();
    return table;
}

const engine::OperationTable& ScrollSnapController::Operations() const {
    static const auto table =
        engine::Operations<ScrollSnapController>()
            .Add("SetCurrentCharacter", &ScrollSnapController::SetCurrentCharacter)
            .Add("SetLerpPositionToClosestSnapPoint",
                 &ScrollSnapController::SetLerpPositionToClosestSnapPoint)
            .Add("BackwardButtonPressed", &ScrollSnapController::BackwardButtonPressed)
            .Add("ForwardButtonPressed", &ScrollSnapController::ForwardButtonPressed)
            .Add("SetButtonActive", &ScrollSnapController::SetButtonActive)
            .Add("SetButtonInactive", &ScrollSnapController::SetButtonInactive)
            .Add("ButtonPressed", &ScrollSnapController::ButtonPressed)
            .Build();
    return table;
}

engine::ScrollView* ScrollSnapController::View() const {
    // The controller sits on the moving content, the scroll view on its parent.
    engine::SceneObject* window = Object().Parent();
    return window != nullptr ? window->GetComponent<engine::ScrollView>() : nullptr;
}

void ScrollSnapController::OnCreate() {
    currentCharacter = 0;
    lerping = false;
    buttonPressed = false;

    auto* grid = GetComponent<engine::GridLayout>();
    auto* content = GetComponent<engine::WidgetRect>();
    if (grid == nullptr || content == nullptr) {
        GetWorld().GetLog().Warning("ScrollSnapController on " + Object().Name() +
                                    " needs a grid layout and a widget rectangle");
        return;
    }
    // A cell size set on the grid replaces the controller's fields; only an all-zero one is filled
    // from them.
    if (grid->cellSize == engine::Vec2{}) {
        grid->cellSize = {cellSizeX, cellSizeY};
    } else {
        cellSizeX = grid->cellSize.x;
        cellSizeY = grid->cellSize.y;
    }
    // The window shows exactly one cell.
    if (engine::SceneObject* window = Object().Parent()) {
        if (auto* windowRect = window->GetComponent<engine::WidgetRect>()) {
            windowRect->SetSize({cellSizeX, cellSizeY});
        }
    }
    if (engine::ScrollView* view = View()) {
        view->horizontal = horizontalList;
        view->vertical = !horizontalList;
    }
    if (horizontalList) {
        if (grid->spacing == engine::Vec2{}) {
            grid->spacing = {spacing, 0.0f};
        } else if (grid->spacing.x != 0.0f) {
            spacing = grid->spacing.x;
        }
        grid->startAxis = engine::GridAxis::Vertical;
        grid->constraint = engine::GridConstraint::FixedRowCount;
    } else {
        if (grid->spacing == engine::Vec2{}) {
            grid->spacing = {0.0f, spacing};
        } else if (grid->spacing.y != 0.0f) {
            spacing = grid->spacing.y;
        }
        grid->startAxis = engine::GridAxis::Horizontal;
        grid->constraint = engine::GridConstraint::FixedColumnCount;
    }
    grid->constraintCount = 1;
    const float cellAlong = horizontalList ? cellSizeX : cellSizeY;
    // Half the distance between neighbouring centres: cells of 100 with spacing 20 give 60.
    // MatchingEntry uses it as the reach to either side; doubled, it is the pitch used for
    // scaling.
    currentCharCheckTemp = (cellAlong + spacing) * 0.5f;

    snapPositions.clear();
    for (engine::SceneObject* child : Object().Children()) {
        listOfCharacters.emplace_back(child);
    }
    const auto n = static_cast<float>(listOfCharacters.size());
    if (listOfCharacters.empty()) {
        GetWorld().GetLog().Warning("ScrollSnapController on " + Object().Name() +
                                    " has no items to show");
        return;
    }
    const float length = cellAlong * n + spacing * (n - 1.0f);
    const engine::Vec2 anchored = content->AnchoredPosition();
    if (horizontalList) {
        content->SetSize({length, cellSizeY});
        content->SetAnchoredPosition({length - 2.0f * spacing, anchored.y});
    } else {
        content->SetSize({cellSizeX, length});
        content->SetAnchoredPosition({anchored.x, 2.0f * spacing - length});
    }
    // Three cells of 100 with spacing 20 make a length of 340, so the first centre is 170 - 50 =
    // 120 and the list becomes 120, 0, -120. It is symmetric about zero, which the sign change for
    // columns in OnFrame relies on.
    float snap = length * 0.5f - cellAlong * 0.5f;
    for (std::size_t i = 0; i < listOfCharacters.size(); ++i) {
        snapPositions.push_back(snap);
        snap -= cellAlong + spacing;
    }
    for (int item = 0; item < static_cast<int>(listOfCharacters.size()); ++item) {
        SetItemScale(item, item == 0 ? focusedElementScale : unfocusedElementsScale);
    }
}

float ScrollSnapController::ContentAlong() const {
    const engine::Vec3 position = Object().localPosition;
    return horizontalList ? position.x : position.y;
}

int ScrollSnapController::MatchingEntry() const {
    const float p = ContentAlong();
    const float half = currentCharCheckTemp;
    for (int i = 0; i < ItemCount(); ++i) {
        const float s = snapPositions[static_cast<std::size_t>(i)];
        // The extra unit at the low end makes adjoining ranges overlap, so rounding cannot open a
        // gap between them. With snaps 120, 0, -120 and half 60, entry 0 covers above 59 up to 180
        // and entry 1 above -61 up to 60; at 59.5 both match and the earlier wins. Above 180
        // nothing matches.
        if (s - half - 1.0f < p && p <= s + half) {
            return i;
        }
    }
    return -1;
}

int ScrollSnapController::ItemOfEntry(int entry) const {
    // A column's content sits highest when its last item is centred, so entry 0 of 3 is item 2
    // there.
    return horizontalList ? entry : ItemCount() - 1 - entry;
}

void ScrollSnapController::SetCurrentCharacter() {
    // Content dragged past either end matches no entry, and the previous item stays current.
    if (const int entry = MatchingEntry(); entry >= 0) {
        currentCharacter = ItemOfEntry(entry);
    }
}

void ScrollSnapController::SetLerpPositionToClosestSnapPoint() {
    const int entry = MatchingEntry();
    if (entry < 0) {
        return;
    }
    const float s = snapPositions[static_cast<std::size_t>(entry)];
    newLerpPosition = horizontalList ? engine::Vec3{s, 0.0f, 0.0f} : engine::Vec3{0.0f, s, 0.0f};
    lerping = true;
    currentCharacter = ItemOfEntry(entry);
}

void ScrollSnapController::SetItemScale(int item, float scale) {
    if (item < 0 || item >= static_cast<int>(listOfCharacters.size())) {
        return;
    }
    if (engine::SceneObject* object = listOfCharacters[static_cast<std::size_t>(item)].Get()) {
        object->localScale = {scale, scale, 1.0f};
    }
}

float ScrollSnapController::ScaleAt(float distance) const {
    const float pitch = std::fabs(2.0f * currentCharCheckTemp);
    const float focused = focusedElementScale;
    const float unfocused = unfocusedElementsScale;
    // With the focused scale the larger, the result falls from it at distance 0 to the unfocused
    // scale one pitch away, and max keeps it from going lower. For scales 1 and 0.5 and pitch 120,
    // distance 60 gives |60 * 0.5 / 120 - 1| = 0.75.
    return std::max(unfocused, std::fabs(distance * (focused - unfocused) / pitch - focused));
}

void ScrollSnapController::OnFrame() {
    const int n = ItemCount();
    if (n == 0) {
        return;  // nothing was set up
    }
    const engine::Input& input = GetWorld().GetInput();
    engine::ScrollView* view = View();

    // 1-3. Held anywhere on the screen: follow the content; slow and free: snap.
    if ((input.PointerDown() || input.PointerHeld()) && !buttonPressed) {
        holdingRect = true;
        SetCurrentCharacter();
        // With the present position as target, a glide still running ends in this frame instead of
        // pulling against the finger. Skipped while buttonPressed, or a touch would cancel the
        // glide a button has just started.
        newLerpPosition = Object().localPosition;
    }
    if (input.PointerUp()) {
        holdingRect = false;
    }
    const engine::Vec2 velocity = view != nullptr ? view->Velocity() : engine::Vec2{};
    const float speed = std::fabs(horizontalList ? velocity.x : velocity.y);
    // A running glide keeps its target. At rest the content is snapped anew each frame, by a glide
    // that ends at once if it is already in place.
    if (lerping || holdingRect || speed >= kSnapSpeed) {
        SetCurrentCharacter();
    } else {
        SetLerpPositionToClosestSnapPoint();
    }

    // 4. The centred item and its two neighbours scale with their distance from the centre.
    const int c = std::clamp(currentCharacter, 0, n - 1);
    const float pitch = 2.0f * currentCharCheckTemp;
    if (pitch != 0.0f) {
        const float s = snapPositions[static_cast<std::size_t>(c)];
        // In a column, item c is centred when the content is at -snapPositions[c], so the sign is
        // turned before comparing.
        const float q = horizontalList ? ContentAlong() : -ContentAlong();
        SetItemScale(c, ScaleAt(std::fabs(s - q)));
        if (c > 0) {
            SetItemScale(c - 1, ScaleAt(std::fabs(s - q + pitch)));
        }
        if (c < n - 1) {
            SetItemScale(c + 1, ScaleAt(std::fabs(s - q - pitch)));
        }
    }

    // 5. Gliding.
    if (lerping) {
        const float t = std::clamp(lerpingSpeed, 0.0f, 1.0f);
        engine::Vec3& position = Object().localPosition;
        // Each frame covers the fraction t of what is left: at 0.1, 120 units become 108, then
        // 97.2. The clamp on t prevents overshooting.
        position = position + (newLerpPosition - position) * t;
        const engine::Vec3 left = newLerpPosition - position;
        if (std::sqrt(left.x * left.x + left.y * left.y + left.z * left.z) < 1.0f) {
            // Steps by a fraction below 1 only approach the target, so the last unit is jumped.
            // Clearing the velocity keeps the scroll view from carrying the content off the snap.
            position = newLerpPosition;
            if (view != nullptr) {
                view->SetVelocity({});
            }
            lerping = false;
            // Step 4 scales just the current item and its neighbours, so items farther off may
            // still hold an in-between scale.
            for (int item = 0; item < n; ++item) {
                if (item != c) {
                    SetItemScale(item, unfocusedElementsScale);
                }
            }
        }
    }

    // 6. Buttons.
    UpdateButtons();
}

void ScrollSnapController::UpdateButtons() {
    const float p = ContentAlong();
    const float halfSpacing = spacing * 0.5f;
    // True while the content has not yet come down to the last snap, so there is still somewhere
    // to go: with snaps 120, 0, -120 and spacing 20, above -110. The next flag mirrors it, below
    // 110. Both need a non-empty list.
    const bool pastLast = p > snapPositions.back() + halfSpacing;
    const bool beforeFirst = p < snapPositions.front() - halfSpacing;
    // In a row the last entry is the last item; in a column it is the first.
    engine::SceneObject* towardsLastEntry =
        horizontalList ? forwardButton.Get() : backwardButton.Get();
    engine::SceneObject* towardsFirstEntry =
        horizontalList ? backwardButton.Get() : forwardButton.Get();
    pastLast ? SetButtonActive(towardsLastEntry) : SetButtonInactive(towardsLastEntry);
    beforeFirst ? SetButtonActive(towardsFirstEntry) : SetButtonInactive(towardsFirstEntry);
}

void ScrollSnapController::SetButtonActive(engine::SceneObject* button) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    if (auto* clickable = button->GetComponent<engine::Button>()) {
        clickable->interactable = true;
    }
}

void ScrollSnapController::SetButtonInactive(engine::SceneObject* button) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = {1.0f, 1.0f, 1.0f, 0.3f};
    }
    if (auto* clickable = button->GetComponent<engine::Button>()) {
        clickable->interactable = false;
    }
}

void ScrollSnapController::BackwardButtonPressed() {
    const int c = currentCharacter;
    const int n = ItemCount();
    // Also returns for an empty list, where c is 0; the flag drops presses while an earlier step
    // is being timed.
    if (c <= 0 || c > n - 1 || buttonPressed) {
        return;
    }
    buttonPressed = true;
    // Provisional: OnFrame works the item out from the content's position, which gives c again
    // until the glide is about halfway.
    currentCharacter = c - 1;
    const engine::Vec3 content = Object().localPosition;
    newLerpPosition =
        horizontalList
            ? engine::Vec3{snapPositions[static_cast<std::size_t>(c - 1)], content.y, 0.0f}
            : engine::Vec3{content.x, snapPositions[static_cast<std::size_t>(n - 1 - (c - 1))],
                           0.0f};
    lerping = true;
    StartRoutine(ButtonPressed());
}

void ScrollSnapController::ForwardButtonPressed() {
    const int c = currentCharacter;
    const int n = ItemCount();
    if (c >= n - 1 || c < 0 || buttonPressed) {
        return;
    }
    buttonPressed = true;
    currentCharacter = c + 1;
    const engine::Vec3 content = Object().localPosition;
    // A column uses the mirrored entry: from item 1 of 3 to item 2, a row takes entry 2 and a
    // column entry 3 - 1 - 2 = 0.
    newLerpPosition =
        horizontalList
            ? engine::Vec3{snapPositions[static_cast<std::size_t>(c + 1)], content.y, 0.0f}
            : engine::Vec3{content.x, snapPositions[static_cast<std::size_t>(n - 1 - (c + 1))],
                           0.0f};
    lerping = true;
    StartRoutine(ButtonPressed());
}

engine::Routine ScrollSnapController::ButtonPressed() {
    // A fixed time, not tied to the glide's arrival, so with a low lerpingSpeed presses can be
    // accepted again while the content is still moving.
    co_await engine::WaitSeconds{kButtonStepSeconds};
    buttonPressed = false;
}

}  // namespace widgets
