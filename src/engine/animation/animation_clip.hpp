#pragma once

#include <string>
#include <vector>

#include "engine/core/argument.hpp"

namespace engine {

class SceneObject;

// What a curve drives on its object.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    ColorR,  // the tint of the object's first Graphic (image, raw image, text)
    ColorG,
    ColorB,
    ColorA,
    CanvasGroupAlpha,  // the object's first CanvasGroup
    Active,            // the object's active flag: on at values of 0.5 and above; never blended
};

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    float value = 0.0f;
};

// One property of one object over time. `path` names the object below the animator's object
// ("AnimationHolder/Body"); empty is the animator's object itself. Between keys the value is
// linear (or held at the previous key when `stepped`, as Active always is); before the first key
// it is the first key's, after the last the last's.
struct PropertyCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScaleX;
    std::vector<Keyframe> keys;  // in time order
    bool stepped = false;

    float Evaluate(float time) const;
};

// At `time` in the clip the named operation runs on the animator object's components, as a named
// message with the argument (once for each pass of the clip over that time).
struct ClipEvent {
    float time = 0.0f;
    std::string operation;
    Argument argument;
};

// A clip of keyframed properties and timed events. Its length is `length` when positive, else
// the time of its last key or event.
struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<PropertyCurve> curves;
    std::vector<ClipEvent> events;

    float Length() const;
    // Writes every curve's value at `time` (clamped to 0..Length()) to the objects below `root`;
    // curves whose object or component is missing are skipped.
    void Sample(SceneObject& root, float time) const;
};

}  // namespace engine
