#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/types.hpp"

namespace engine {
class GridLayout;
class ScrollView;
class SceneObject;
class WidgetRect;
}  // namespace engine

namespace widgets {

// Turns a scroll view into a carousel that shows one item at a time. It sits on the scroll
// view's content (which also has a grid layout); the content's parent has the scroll view and is
// the window; the items are the content's children, laid out in one row or column. Once a swipe
// has slowed down the content glides to the item whose window holds it; the centred item grows
// to focusedElementScale and its neighbours shrink with their distance; the backward and forward
// buttons step one item and grey out at the ends.
class ScrollSnapController : public engine::Component {
  public:
    // The content position along the list at which each entry's item is centred. In a row
    // entry i belongs to item i; in a column to item n - 1 - i.
    std::vector<float> snapPositions;
    float cellSizeX = 0.0f;
    float cellSizeY = 0.0f;
    float spacing = 0.0f;
    float currentCharCheckTemp = 0.0f;  // half the pitch
    engine::Vec3 newLerpPosition{};
    bool lerping = false;
    float lerpingSpeed = 0.2f;  // fraction of the remaining way per frame
    bool holdingRect = false;
    float focusedElementScale = 1.0f;
    float unfocusedElementsScale = 0.7f;
    std::vector<engine::Ref<engine::SceneObject>> listOfCharacters;
    bool horizontalList = true;
    engine::Ref<engine::SceneObject> backwardButton;
    engine::Ref<engine::SceneObject> forwardButton;
    bool buttonPressed = false;
    std::int32_t currentCharacter = 0;

    // A fling at this speed or faster is left to glide on before it snaps.
    static constexpr float kSnapSpeed = 100.0f;
    static constexpr float kButtonStepSeconds = 0.4f;

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    void OnCreate() override;  // the set-up
    void OnFrame() override;

    void SetCurrentCharacter();
    void SetLerpPositionToClosestSnapPoint();
    void BackwardButtonPressed();
    void ForwardButtonPressed();
    void SetButtonActive(engine::SceneObject* button);
    void SetButtonInactive(engine::SceneObject* button);
    engine::Routine ButtonPressed();

  private:
    int ItemCount() const { return static_cast<int>(snapPositions.size()); }
    // The content's local position along the list.
    float ContentAlong() const;
    // The first entry whose window holds the content, or -1.
    int MatchingEntry() const;
    int ItemOfEntry(int entry) const;
    void SetItemScale(int item, float scale);
    float ScaleAt(float distance) const;
    void UpdateButtons();
    engine::ScrollView* View() const;
};

}  // namespace widgets
