/*
 * Keeps the scene tree and derives world position, scale and activity by walking up the parents on
 * each call, with nothing cached. Changes to the active flag or the parent compare the effective
 * activity before and after, and tell the World only when it really flipped. Components are
 * attached to an object and registered with the World, and messages reach them through their named
 * operations.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// One inactive ancestor is enough to make the object inactive. The destroyed flag is checked on
// this object alone, not on its ancestors.
bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return !destroyed_;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) {
        return;
    }
    // Switching on a child of an inactive parent changes its own flag but not its effective state,
    // so nothing is created yet; that follows when the parent is activated.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    const bool isActive = ActiveInHierarchy();
    if (!wasActive && isActive) {
        world_.CreatePending(*this);
    } else if (wasActive && !isActive) {
        // As on the platforms this game was made for, deactivating an object ends its routines.
        world_.StopRoutinesBelow(*this);
    }
}

Vec3 SceneObject::LossyScale() const {
    Vec3 scale = localScale;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
        scale = Vec3::Scale(scale, p->localScale);
    }
    return scale;
}

// Parent scale applies to the offset and rotation plays no part: a parent at x 10 with scale 2
// puts a child with local x 3 at 16.
Vec3 SceneObject::Position() const {
    if (parent_ == nullptr) {
        return localPosition;
    }
    return parent_->Position() + Vec3::Scale(parent_->LossyScale(), localPosition);
}

namespace {
float DivideOrZero(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}
}  // namespace

// Inverts Position: world x 16 under a parent at 10 with scale 2 gives (16 - 10) / 2 = 3. On an
// axis where the parent's scale is 0 the local value becomes 0, which avoids infinities and NaN.
void SceneObject::SetPosition(Vec3 world) {
    if (parent_ == nullptr) {
        localPosition = world;
        return;
    }
    const Vec3 offset = world - parent_->Position();
    const Vec3 scale = parent_->LossyScale();
    localPosition = {DivideOrZero(offset.x, scale.x), DivideOrZero(offset.y, scale.y),
                     DivideOrZero(offset.z, scale.z)};
}

// A null parent makes the object a root. Requests that would put it below itself are ignored
// without a message.
void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this || destroyed_) {
        return;
    }
    for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    // Both values depend on the old parent chain, so they must be taken before the link changes.
    const Vec3 world = Position();
    const bool wasActive = ActiveInHierarchy();
    if (parent_ != nullptr) {
        parent_->DetachChild(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    // Keeps the position only: `localScale` stays as it is, so the world scale can change with the
    // new parent.
    if (keepWorldPosition) {
        SetPosition(world);
    }
    const bool isActive = ActiveInHierarchy();
    if (!wasActive && isActive) {
        world_.CreatePending(*this);
    } else if (wasActive && !isActive) {
        world_.StopRoutinesBelow(*this);
    }
}

void SceneObject::DetachChild(SceneObject* child) {
    std::erase(children_, child);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return o;
}

std::string SceneObject::Path() const {
    std::string path = name_;
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) {
        path = o->name_ + "/" + path;
    }
    return path;
}

// Siblings may share a name, so a failed search below one match moves on to the next: for
// "Panel/Button", a first Panel without a Button does not hide a second that has one. Inactive
// children are found too.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* child : children_) {
        if (child->Name() == head) {
            if (slash == std::string_view::npos) {
                return child;
            }
            if (SceneObject* found = child->FindChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
    // Set before registering, so the component already knows its object when the World receives
    // it.
    component->object_ = this;
    components_.push_back(component);
    world_.Register(component);
}

// Returns how many components ran the operation, counting those that threw but not those whose
// argument kind did not fit. One component's failure is logged and the rest still get the message.
int SceneObject::SendMessage(std::string_view name, const Argument& argument) {
    int ran = 0;
    // Iterates over a copy, because an operation may attach components to this object. The copy
    // also keeps them alive, so one destroyed by an earlier operation can still be asked and
    // skipped.
    for (const auto& c : std::vector(components_)) {
        if (c->IsDestroyed()) {
            continue;
        }
        const Operation* operation = c->Operations().Find(name);
        if (operation == nullptr) {
            continue;
        }
        OperationResult result;
        try {
            result = operation->InvokeWith(*c, argument);
        } catch (const std::exception& e) {
            world_.GetLog().Error("Exception in message '" + std::string(name) + "' to " +
                                  c->Describe() + ": " + e.what());
            ++ran;
            continue;
        } catch (...) {
            world_.GetLog().Error("Exception in message '" + std::string(name) + "' to " +
                                  c->Describe());
            ++ran;
            continue;
        }
        if (result.argumentMismatch) {
            world_.GetLog().Error("Message '" + std::string(name) + "' to '" + name_ + "' has a " +
                                  ArgumentKindName(KindOf(argument)) +
                                  " argument; the operation takes " +
                                  ArgumentKindName(operation->FirstParameterKind()));
            continue;
        }
        ++ran;
        // An operation written as a coroutine has only been created at this point; its body does
        // not begin until the component starts it.
        if (result.routine) {
            c->StartRoutine(std::move(*result.routine));
        }
    }
    return ran;
}

}  // namespace engine
