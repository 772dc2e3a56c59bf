/*
 * Turns a full-screen overlay's pointer blocking on or off, at once or after a delay. The overlay
 * reference is filled on creation and looked up again when it has gone missing; without an
 * overlay, requests change nothing. OnCreate also makes the newest blocker the shared Instance.
 */
#include "frame/block_clicks.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "frame/menu.hpp"
#include "frame/scene_lookup.hpp"

namespace frame {

void BlockClicks::OnCreate() {
    Instance = this;
    BlockAll = BlockerOf(GetWorld(), Object());
}

engine::CanvasGroup* BlockClicks::Overlay() {
    if (!BlockAll) {
        BlockAll = BlockerOf(GetWorld(), Object());
        if (!BlockAll) {
            GetWorld().GetLog().Warning(
                "BlockClicks: no canvas group on an object named 'BlockAll'");
        }
    }
    return BlockAll.Get();
}

void BlockClicks::SetBlockAll(bool blockRays) {
    if (engine::CanvasGroup* overlay = Overlay()) {
        overlay->blocksRaycasts = blockRays;
    }
}

void BlockClicks::SetBlockAllDelay(float time, bool blockRays) {
    // Drops a release still waiting from an earlier call, which would otherwise end the newer
    // block too soon.
    StopAllRoutines();
    StartRoutine(_SetBlockAll(time, blockRays));
}

engine::Routine BlockClicks::_SetBlockAll(float time, bool blockRays) {
    // Called for its effect alone: it refreshes BlockAll, or warns, before the wait, since
    // afterwards the reference is read without a lookup.
    Overlay();
    co_await engine::WaitSeconds{time};
    // The overlay may have gone with its scene meanwhile. A popup still opening or closing keeps
    // it and lets input through itself when it comes to rest.
    if (engine::CanvasGroup* overlay = BlockAll.Get();
        overlay != nullptr && (blockRays || !PopUpAnimating(GetWorld()))) {
        overlay->blocksRaycasts = blockRays;
    }
}

const engine::FieldTable& BlockClicks::Fields() const {
    static const auto table =
        engine::Fields<BlockClicks>().Add("BlockAll", &BlockClicks::BlockAll).Build();
    return table;
}

const engine::OperationTable& BlockClicks::Operations() const {
    static const auto table =
        engine::Operations<BlockClicks>().Add("SetBlockAll", &BlockClicks::SetBlockAll).Build();
    return table;
}

}  // namespace frame
