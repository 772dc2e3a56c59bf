/*
 * Copies the brush settings as one whole between an undo step and the engine.
 */
#include "paint/undo_step.hpp"

#include "paint/tiskora.hpp"

namespace paint {

void UStep::SetStepPropertiesFromEngine(const Tiskora& paintEngine) {
    settings = paintEngine.Brush();
}

void UStep::SetPropertiesFromStep(Tiskora& paintEngine) const {
    paintEngine.Brush() = settings;
}

}  // namespace paint
