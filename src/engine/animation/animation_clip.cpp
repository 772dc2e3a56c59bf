/*
 * Turns keyframe curves into values and writes them onto a tree of scene objects. Sample limits
 * the time to the clip's length, then for each curve looks up the object, has Evaluate work out
 * the value and hands it to Apply, which picks the field or component. Curves are written in list
 * order, so when two drive the same property the later one wins. Clip events only count towards
 * the length here; they are not run.
 */
#include "engine/animation/animation_clip.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

float PropertyCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    // Negated so that a NaN time also takes the first key's value.
    if (!(time > keys.front().time)) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const bool hold = stepped || property == AnimatedProperty::Active;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        // Strictly less, so of two keys at the same time the later one applies from that time on.
        if (time < b.time) {
            const float span = b.time - a.time;
            if (hold || !(span > 0.0f)) {
                return a.value;
            }
            // Keys (1 s, 10) and (3 s, 20) at 1.5 s give 10 + 10 * 0.25 = 12.5.
            return a.value + (b.value - a.value) * ((time - a.time) / span);
        }
    }
    return keys.back().value;
}

float AnimationClip::Length() const {
    // A set length wins even when keys lie beyond it: Sample then stops short of them, though the
    // value still blends towards them.
    if (length > 0.0f) {
        return length;
    }
    float last = 0.0f;
    for (const PropertyCurve& curve : curves) {
        if (!curve.keys.empty()) {
            last = std::max(last, curve.keys.back().time);
        }
    }
    for (const ClipEvent& event : events) {
        last = std::max(last, event.time);
    }
    return last;
}

namespace {

void Apply(SceneObject& object, AnimatedProperty property, float value) {
    switch (property) {
        case AnimatedProperty::LocalPositionX:
            object.localPosition.x = value;
            return;
        case AnimatedProperty::LocalPositionY:
            object.localPosition.y = value;
            return;
        case AnimatedProperty::LocalPositionZ:
            object.localPosition.z = value;
            return;
        case AnimatedProperty::LocalScaleX:
            object.localScale.x = value;
            return;
        case AnimatedProperty::LocalScaleY:
            object.localScale.y = value;
            return;
        case AnimatedProperty::LocalScaleZ:
            object.localScale.z = value;
            return;
        case AnimatedProperty::ColorR:
        case AnimatedProperty::ColorG:
        case AnimatedProperty::ColorB:
        case AnimatedProperty::ColorA: {
            Graphic* graphic = object.GetComponent<Graphic>();
            if (graphic == nullptr) {
                return;
            }
            // The index relies on ColorR, ColorG, ColorB and ColorA being consecutive in the enum:
            // ColorB gives 2, the blue channel.
            float* channels[] = {&graphic->color.r, &graphic->color.g, &graphic->color.b,
                                 &graphic->color.a};
            *channels[static_cast<int>(property) - static_cast<int>(AnimatedProperty::ColorR)] =
                value;
            return;
        }
        case AnimatedProperty::CanvasGroupAlpha:
            if (CanvasGroup* group = object.GetComponent<CanvasGroup>()) {
                group->alpha = value;
            }
            return;
        case AnimatedProperty::Active:
            object.SetActive(value >= 0.5f);
            return;
    }
}

}  // namespace

void AnimationClip::Sample(SceneObject& root, float time) const {
    const float at = std::clamp(time, 0.0f, Length());
    for (const PropertyCurve& curve : curves) {
        // Without this, Evaluate's 0 for an empty curve would overwrite the property.
        if (curve.keys.empty()) {
            continue;
        }
        SceneObject* target = curve.path.empty() ? &root : root.FindChild(curve.path);
        if (target != nullptr && !target->IsDestroyed()) {
            Apply(*target, curve.property, curve.Evaluate(at));
        }
    }
}

}  // namespace engine
