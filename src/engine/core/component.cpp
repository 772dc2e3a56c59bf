/*
 * Supplies the defaults for lookup by name, the texts that log messages use for a component, and
 * the link from a component to the world's routines. Named calls look up the table from the
 * virtual Operations(): Invoke runs any kind of operation, the named StartRoutine wants one that
 * yields a routine, and both pass that routine to StartRoutine(Routine). Exceptions thrown by the
 * operation call are logged here and do not reach the caller.
 */
#include "engine/core/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

// The empty table is static because callers keep its address: ComponentRegistry stores a pointer
// to it in each entry.
const OperationTable& Component::Operations() const {
    static const OperationTable none;
    return none;
}

const FieldTable& Component::Fields() const {
    static const FieldTable none;
    return none;
}

// typeid on the dereferenced this gives the most derived type. The demangled text is allocated
// with malloc, hence std::free as the deleter; if demangling fails, the mangled name is returned.
std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string Component::Describe() const {
    return TypeName() + " on '" + (object_ != nullptr ? object_->Path() : std::string("?")) + "'";
}

// Needs an owning object; the methods here check object_ before they call it.
World& Component::GetWorld() const {
    return object_->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && enabled_ && object_ != nullptr && object_->ActiveInHierarchy();
}

// A detached or destroyed component gets an empty handle silently, an inactive object also a
// warning. The component's own enabled flag is not checked.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (object_ == nullptr || destroyed_) {
        return {};
    }
    if (!object_->ActiveInHierarchy()) {
        GetWorld().GetLog().Warning("A routine cannot start on '" + object_->Name() +
                                    "' because the object is inactive");
        return {};
    }
    // shared_from_this requires that a shared_ptr already owns the component.
    return GetWorld().Routines().Start(shared_from_this(), std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view name, const Argument& argument) {
    if (object_ == nullptr || destroyed_) {
        return {};
    }
    Log& log = GetWorld().GetLog();
    const Operation* operation = Operations().Find(name);
    if (operation == nullptr) {
        log.Error("No routine '" + std::string(name) + "' on '" + object_->Name() + "'");
        return {};
    }
    OperationResult result;
    try {
        // The try block covers this call only, not what the routine does when it is resumed later.
        result = operation->InvokeWith(*this, argument);
    } catch (const std::exception& e) {
        log.Error("Exception in routine '" + std::string(name) + "' of " + Describe() + ": " +
                  e.what());
        return {};
    } catch (...) {
        log.Error("Exception in routine '" + std::string(name) + "' of " + Describe());
        return {};
    }
    if (result.argumentMismatch) {
        log.Error("Routine '" + std::string(name) + "' takes " +
                  ArgumentKindName(operation->FirstParameterKind()) + ", not " +
                  ArgumentKindName(KindOf(argument)));
        return {};
    }
    // An operation that is not a routine has already run by now, so its effects remain although
    // the handle is empty.
    if (!result.routine) {
        log.Error("'" + std::string(name) + "' on '" + object_->Name() + "' is not a routine");
        return {};
    }
    return StartRoutine(std::move(*result.routine));
}

void Component::StopAllRoutines() {
    if (object_ != nullptr) {
        GetWorld().Routines().StopAll(*this);
    }
}

int Component::RunningRoutineCount() const {
    return object_ == nullptr ? 0 : GetWorld().Routines().RunningCount(*this);
}

// An unknown name returns false without a log entry, which leaves the report to the caller; an
// argument of the wrong kind is logged and also returns false.
bool Component::Invoke(std::string_view name, const Argument& argument) {
    const Operation* operation = Operations().Find(name);
    if (operation == nullptr || object_ == nullptr) {
        return false;
    }
    OperationResult result;
    try {
        result = operation->InvokeWith(*this, argument);
    } catch (const std::exception& e) {
        // Handled: the operation ran and failed; the caller is not to report it missing.
        GetWorld().GetLog().Error("Exception in operation '" + std::string(name) + "' of " +
                                  Describe() + ": " + e.what());
        return true;
    } catch (...) {
        GetWorld().GetLog().Error("Exception in operation '" + std::string(name) + "' of " +
                                  Describe());
        return true;
    }
    if (result.argumentMismatch) {
        GetWorld().GetLog().Error("Operation '" + std::string(name) + "' takes " +
                                  ArgumentKindName(operation->FirstParameterKind()) + ", not " +
                                  ArgumentKindName(KindOf(argument)));
        return false;
    }
    // The handle is dropped and the result stays true even if the start is refused, for example on
    // an inactive object.
    if (result.routine) {
        StartRoutine(std::move(*result.routine));
    }
    return true;
}

}  // namespace engine
