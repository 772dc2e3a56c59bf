/*
 * Runs one click binding by one of two routes: directly on the bound component if that reference
 * resolves, else as a message to the target object. Each failure is logged and returned as false.
 */
#include "engine/ui/click_binding.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

bool ClickBinding::Run(Log& log) const {
    if (Component* receiver = component.Get()) {
        if (receiver->Invoke(operation, argument)) {
            return true;
        }
        log.Warning("Click binding: no operation '" + operation + "' on the bound component of '" +
                    receiver->Object().Name() + "'");
        // A component that lacks the operation ends the run; the message route is not tried after
        // it.
        return false;
    }
    SceneObject* object = target.Get();
    if (object == nullptr) {
        log.Warning("Click binding '" + operation + "': the target object is gone");
        return false;
    }
    if (object->SendMessage(operation, argument) == 0) {
        log.Warning("Click binding: nothing on '" + object->Name() + "' runs '" + operation + "'");
        return false;
    }
    return true;
}

}  // namespace engine
