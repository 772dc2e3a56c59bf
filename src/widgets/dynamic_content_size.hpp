#pragma once

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace widgets {

// Sizes a list container to its children and stacks them in a column (first child on top) or a
// row (first child on the right), with `itemSpacing` between them and at both ends, centred on
// the container's origin. Every child takes the first child's length along the list and the
// container's breadth across it. A request lays out at the end of its frame, so that children
// added in that frame count.
class DynamicContentSize : public engine::Component {
  public:
    bool isVertical = true;
    float itemSpacing = 10.0f;
    float itemSize = 0.0f;  // taken from the first child at each layout

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    // Requests a layout at the end of this frame.
    void SetSizeAndChildern();
    engine::Routine WaitAndDoWork();

    // The layout itself, at once.
    void Layout();
};

}  // namespace widgets
