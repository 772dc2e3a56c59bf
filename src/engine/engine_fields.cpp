// The scene fields of the engine's own component types, in one place so that their names can be
// read side by side with the scene file format.
#include "engine/animation/particle_emitter.hpp"
#include "engine/audio/sound_source.hpp"
#include "engine/core/fields.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/click_binding.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

// The specializations below pair the names of an enum's values with their integers. The integers
// are literals here, so a changed enumerator value must be changed in its list too. C++ wants an
// explicit specialization declared before any use that would instantiate the template, so keep
// them ahead of the field tables.
template <>
const EnumNames& EnumNamesOf<FilterMode>() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. C++ makes this first initialization thread-safe, and the tables further down rely
    // on the same pattern.
    static const EnumNames names{{{"Point", 0}, {"Bilinear", 1}}};
    return names;
}
template <>
const EnumNames& EnumNamesOf<ImageType>() {
    static const EnumNames names{{{"Simple", 0}, {"Filled", 1}}};
    return names;
}
template <>
const EnumNames& EnumNamesOf<FillOrigin>() {
    static const EnumNames names{{{"Left", 0}, {"Right", 1}}};
    return names;
}
// The template argument selects the list, so equal integers in different enums do not clash: 1 is
// "Cover" here and "Filled" for ImageType.
template <>
const EnumNames& EnumNamesOf<ImageScaleMode>() {
    static const EnumNames names{{{"Stretch", 0}, {"Cover", 1}}};
    return names;
}
template <>
const EnumNames& EnumNamesOf<ButtonTransition>() {
    static const EnumNames names{{{"None", 0}, {"ColorTint", 1}}};
    return names;
}
// The value is row × 3 + column, with the rows Upper, Middle, Lower and the columns Left, Center,
// Right. MiddleRight, for example, is 1 × 3 + 2 = 5. Keep that pattern when editing the list,
// since a number out of place would select another alignment.
template <>
const EnumNames& EnumNamesOf<TextAlignment>() {
    static const EnumNames names{{{"UpperLeft", 0},
                                  {"UpperCenter", 1},
                                  {"UpperRight", 2},
                                  {"MiddleLeft", 3},
                                  {"MiddleCenter", 4},
                                  {"MiddleRight", 5},
                                  {"LowerLeft", 6},
                                  {"LowerCenter", 7},
                                  {"LowerRight", 8}}};
    return names;
}
// Right adds 1 and Lower adds 2 to the value, so UpperRight is 1, LowerLeft is 2 and LowerRight is
// 1 + 2 = 3.
template <>
const EnumNames& EnumNamesOf<GridCorner>() {
    static const EnumNames names{
        {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}}};
    return names;
}
template <>
const EnumNames& EnumNamesOf<GridAxis>() {
    static const EnumNames names{{{"Horizontal", 0}, {"Vertical", 1}}};
    return names;
}
template <>
const EnumNames& EnumNamesOf<GridConstraint>() {
    static const EnumNames names{{{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}}};
    return names;
}
template <>
const EnumNames& EnumNamesOf<ScrollMovement>() {
    static const EnumNames names{{{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}}};
    return names;
}

namespace {

// A free function rather than only a member, because the tables of Image, RawImage and Text need
// the address of this one as their base, and Graphic::Fields needs an object to be called on. The
// static local gives that address for the life of the program, and it is built on demand, so it is
// ready whichever table is asked for first.
const FieldTable& GraphicTable() {
    static const auto table = engine::Fields<Graphic>()
                                  .Add("color", &Graphic::color)
                                  .Add("raycastTarget", &Graphic::raycastTarget)
                                  .Build();
    return table;
}

}  // namespace

// Hands out the same object that the derived tables build on, so a field added to GraphicTable
// reaches a plain Graphic and its derived types together.
const FieldTable& Graphic::Fields() const {
    return GraphicTable();
}

// Takes color and raycastTarget from the Graphic table passed as base, so they are not listed
// again here.
const FieldTable& Image::Fields() const {
    // The engine:: qualifier is needed: inside a member function the plain name Fields finds the
    // member of that name first and hides the template. fillAmount goes through its setter while
    // the other four are bound to the members directly.
    static const auto table = engine::Fields<Image>(&GraphicTable())
                                  .Add("sprite", &Image::sprite)
                                  .Add("imageType", &Image::type)  // "type" names the component
                                  .Add("fillOrigin", &Image::fillOrigin)
                                  .Add("scaleMode", &Image::scaleMode)
                                  .AddSetter("fillAmount", &Image::SetFillAmount)
                                  .Build();
    return table;
}

// Adds one field of its own, texture, to the two that come from the Graphic base table. Image has
// "sprite" in that place, so the two names are not interchangeable between the types.
const FieldTable& RawImage::Fields() const {
    static const auto table =
        engine::Fields<RawImage>(&GraphicTable()).Add("texture", &RawImage::texture).Build();
    return table;
}

// Extends the Graphic table as well, so the colour of a text is set under the inherited name
// "color" and needs no entry here.
const FieldTable& Text::Fields() const {
    static const auto table = engine::Fields<Text>(&GraphicTable())
                                  .Add("text", &Text::text)
                                  .Add("fontSize", &Text::fontSize)
                                  .Add("lineSpacing", &Text::lineSpacing)
                                  .Add("alignment", &Text::alignment)
                                  .Add("richText", &Text::richText)
                                  .Build();
    return table;
}

// No base table is passed, unlike for Image or Text: a button has no color field of its own here,
// and names the graphic it works with through targetGraphic.
const FieldTable& Button::Fields() const {
    // The four colours live inside the colors member, which a pointer to member of Button cannot
    // reach in one step, so lambdas lead to them. The written return type ColorF& matters: without
    // it the lambda would return a copy, and a value stored there would not reach the button.
    static const auto table =
        engine::Fields<Button>()
            .Add("interactable", &Button::interactable)
            .Add("transition", &Button::transition)
            .AddNested<ColorF>("normalColor", [](Button& b) -> ColorF& { return b.colors.normal; })
            .AddNested<ColorF>("highlightedColor",
                               [](Button& b) -> ColorF& { return b.colors.highlighted; })
            .AddNested<ColorF>("pressedColor",
                               [](Button& b) -> ColorF& { return b.colors.pressed; })
            .AddNested<ColorF>("disabledColor",
                               [](Button& b) -> ColorF& { return b.colors.disabled; })
            .Add("targetGraphic", &Button::targetGraphic)
            .Add("onClick", &Button::onClick)
            .Build();
    return table;
}

// Anchors and pivot before size and position: the anchored position is measured from them.
const FieldTable& WidgetRect::Fields() const {
    // All five values go through setters, so the rect's own code sees each change. Add any further
    // field that the position is measured from above anchoredPosition, to keep the order described
    // above.
    static const auto table = engine::Fields<WidgetRect>()
                                  .AddSetter("anchorMin", &WidgetRect::SetAnchorMin)
                                  .AddSetter("anchorMax", &WidgetRect::SetAnchorMax)
                                  .AddSetter("pivot", &WidgetRect::SetPivot)
                                  .AddSetter("sizeDelta", &WidgetRect::SetSizeDelta)
                                  .AddSetter("anchoredPosition", &WidgetRect::SetAnchoredPosition)
                                  .Build();
    return table;
}

// sortingOrder is written straight to its member, while the two scaling values pass through
// setters. Binding those directly would skip the code in the setters.
const FieldTable& RootCanvas::Fields() const {
    static const auto table =
        engine::Fields<RootCanvas>()
            .Add("sortingOrder", &RootCanvas::sortingOrder)
            .AddSetter("referenceResolution", &RootCanvas::SetReferenceResolution)
            .AddSetter("matchWidthOrHeight", &RootCanvas::SetMatchWidthOrHeight)
            .Build();
    return table;
}

// The four fields are bound directly to public members, so no CanvasGroup method is named here to
// react to a change.
const FieldTable& CanvasGroup::Fields() const {
    static const auto table = engine::Fields<CanvasGroup>()
                                  .Add("alpha", &CanvasGroup::alpha)
                                  .Add("interactable", &CanvasGroup::interactable)
                                  .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                  .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
                                  .Build();
    return table;
}

// Flattens the padding structure into four separate names, so one side can be given without the
// other three.
const FieldTable& GridLayout::Fields() const {
    // The lambdas return float& into the layout's own padding, so a write changes the component in
    // place. startCorner, startAxis and constraint are chosen by name, while constraintCount is a
    // field of its own beside the constraint.
    static const auto table =
        engine::Fields<GridLayout>()
            .Add("cellSize", &GridLayout::cellSize)
            .Add("spacing", &GridLayout::spacing)
            .AddNested<float>("paddingLeft", [](GridLayout& g) -> float& { return g.padding.left; })
            .AddNested<float>("paddingRight",
                              [](GridLayout& g) -> float& { return g.padding.right; })
            .AddNested<float>("paddingTop", [](GridLayout& g) -> float& { return g.padding.top; })
            .AddNested<float>("paddingBottom",
                              [](GridLayout& g) -> float& { return g.padding.bottom; })
            .Add("startCorner", &GridLayout::startCorner)
            .Add("startAxis", &GridLayout::startAxis)
            .Add("constraint", &GridLayout::constraint)
            .Add("constraintCount", &GridLayout::constraintCount)
            .Build();
    return table;
}

// Binds its eight fields directly to the members. The names match the members, so renaming a
// member here does not have to change the scene format as long as the string stays.
const FieldTable& ScrollView::Fields() const {
    static const auto table = engine::Fields<ScrollView>()
                                  .Add("content", &ScrollView::content)
                                  .Add("viewport", &ScrollView::viewport)
                                  .Add("horizontal", &ScrollView::horizontal)
                                  .Add("vertical", &ScrollView::vertical)
                                  .Add("movementType", &ScrollView::movementType)
                                  .Add("elasticity", &ScrollView::elasticity)
                                  .Add("inertia", &ScrollView::inertia)
                                  .Add("decelerationRate", &ScrollView::decelerationRate)
                                  .Build();
    return table;
}

// Apart from texture and playOnStart, the fields live in the nested settings structure and are
// shown under flat names, so a scene file does not depend on that nesting.
const FieldTable& ParticleEmitter::Fields() const {
    using E = ParticleEmitter;
    // burstCount and maxParticles are declared with the bounds 0 and kMaxParticleCount. Sharing
    // the constant keeps both ceilings equal when it changes. The Min and Max of lifetime, speed
    // and size are independent entries, so each end is set on its own.
    static const auto table =
        engine::Fields<E>()
            .Add("texture", &E::texture)
            .Add("playOnStart", &E::playOnStart)
            .AddNestedInRange("burstCount", 0, kMaxParticleCount,
                              [](E& e) -> int& { return e.settings.burstCount; })
            .AddNested<float>("lifetimeMin", [](E& e) -> float& { return e.settings.lifetimeMin; })
            .AddNested<float>("lifetimeMax", [](E& e) -> float& { return e.settings.lifetimeMax; })
            .AddNested<float>("speedMin", [](E& e) -> float& { return e.settings.speedMin; })
            .AddNested<float>("speedMax", [](E& e) -> float& { return e.settings.speedMax; })
            .AddNested<float>("sizeMin", [](E& e) -> float& { return e.settings.sizeMin; })
            .AddNested<float>("sizeMax", [](E& e) -> float& { return e.settings.sizeMax; })
            .AddNested<float>("radius", [](E& e) -> float& { return e.settings.radius; })
            .AddNested<std::vector<ColorF>>(
                "colors", [](E& e) -> std::vector<ColorF>& { return e.settings.colors; })
            .AddNested<Vec3>("gravity", [](E& e) -> Vec3& { return e.settings.gravity; })
            .AddNested<bool>("fadeOut", [](E& e) -> bool& { return e.settings.fadeOut; })
            .AddNested<bool>("shrink", [](E& e) -> bool& { return e.settings.shrink; })
            .AddNestedInRange("maxParticles", 0, kMaxParticleCount,
                              [](E& e) -> int& { return e.settings.maxParticles; })
            .Build();
    return table;
}

// Uses setters throughout, so values from the table take the same path as calls made by code. A
// direct member binding would bypass that path.
const FieldTable& SoundSource::Fields() const {
    static const auto table = engine::Fields<SoundSource>()
                                  .AddSetter("clip", &SoundSource::SetClip)
                                  .AddSetter("volume", &SoundSource::SetVolume)
                                  .AddSetter("mute", &SoundSource::SetMute)
                                  .AddSetter("loop", &SoundSource::SetLoop)
                                  .Build();
    return table;
}

// orthographicSize is half the visible height: 5 shows 10 world units from bottom to top, and on a
// 1920 × 1080 screen about 17.8 across. nearClipPlane sets how far in front of the camera screen
// rays start.
const FieldTable& Camera::Fields() const {
    static const auto table = engine::Fields<Camera>()
                                  .Add("orthographicSize", &Camera::orthographicSize)
                                  .Add("nearClipPlane", &Camera::nearClipPlane)
                                  .Build();
    return table;
}

// One field, the material; the mesh is named on MeshFilter instead.
const FieldTable& MeshRenderer::Fields() const {
    static const auto table =
        engine::Fields<MeshRenderer>().Add("material", &MeshRenderer::material).Build();
    return table;
}

// The field "mesh" belongs to this component alone; a collider's mesh is set separately, under
// another name.
const FieldTable& MeshFilter::Fields() const {
    static const auto table = engine::Fields<MeshFilter>().Add("mesh", &MeshFilter::mesh).Build();
    return table;
}

// Called "sharedMesh" here and "mesh" on MeshFilter. The two entries write to different
// components, so a collider can name a mesh other than the one in the filter.
const FieldTable& MeshCollider::Fields() const {
    static const auto table =
        engine::Fields<MeshCollider>().Add("sharedMesh", &MeshCollider::sharedMesh).Build();
    return table;
}

}  // namespace engine
