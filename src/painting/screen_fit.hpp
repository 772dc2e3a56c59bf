#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/root_canvas.hpp"

namespace painting {

// Keeps the painting screen whole on any window shape, landscape or portrait.
//
// The camera on this object shows one world unit per screen pixel with the origin at the
// screen's bottom-left corner: the same space the root canvases lay their widgets out in, so the
// canvas quad built from a widget rectangle lies under the fingers that touch it. Each of
// `canvases` scales so that its whole reference rectangle fits the screen (it follows the width
// on a screen narrower than the reference's shape, the height otherwise), so that no button
// anchored to an edge is pushed off another one.
//
// Its frame hook runs before the root canvases lay themselves out (kHookOrder).
class ScreenFit : public engine::Component {
  public:
    static constexpr int kHookOrder = -2100;
    int HookOrder() const override { return kHookOrder; }

    std::vector<engine::Ref<engine::RootCanvas>> canvases;

    void OnCreate() override;
    void OnFrame() override;
    const engine::FieldTable& Fields() const override;

  private:
    void Fit();

    engine::Screen fittedFor_{0, 0};
};

}  // namespace painting
