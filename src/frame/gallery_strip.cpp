#include "frame/gallery_strip.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/block_clicks.hpp"
#include "frame/frame_sound.hpp"
#include "frame/picture_choice.hpp"
#include "widgets/scroll_snap_controller.hpp"

namespace frame {

namespace {

void BlockFor(float seconds) {
    if (BlockClicks* blocker = BlockClicks::Instance.Get()) {
        blocker->SetBlockAll(true);
        blocker->SetBlockAllDelay(seconds, false);
    }
}

engine::WidgetRect& CentredRect(engine::SceneObject& object, engine::Vec2 size,
                                engine::Vec2 anchor = {0.5f, 0.5f},
                                engine::Vec2 position = {0.0f, 0.0f}) {
    auto& rect = object.AddComponent<engine::WidgetRect>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

}  // namespace

void GalleryStrip::OnStart() {
    Build();
}

engine::SceneObject& GalleryStrip::MakeCard(engine::SceneObject& parent, const std::string& name,
                                            const engine::TextureHandle& sprite) {
    engine::SceneObject& card = GetWorld().CreateObject(name, &parent);
    card.layer = parent.layer;
    CentredRect(card, {cellWidth, cellHeight});
    card.AddComponent<engine::Image>().sprite = sprite;
    card.AddComponent<engine::Button>().transition = engine::ButtonTransition::ColorTint;
    cards_.emplace_back(card);
    return card;
}

void GalleryStrip::Build() {
    engine::World& world = GetWorld();
    engine::SceneObject* into = content.Get();
    if (built_ || into == nullptr || into->GetComponent<engine::WidgetRect>() == nullptr ||
        into->GetComponent<engine::GridLayout>() == nullptr) {
        if (!built_) {
            world.GetLog().Warning(
                "GalleryStrip: no content object with a widget rectangle and a grid layout; the "
                "gallery is not shown");
        }
        return;
    }
    built_ = true;
    engine::PictureStore& store = world.Pictures();
    ids_ = store.List();

    MakeCard(*into, "NewPicture", newPictureSprite)
        .GetComponent<engine::Button>()
        ->AddBinding(*this, "NewPicture");
    replays_.emplace_back(nullptr);
    const engine::Vec2 room{cellWidth - 2.0f * cardRim, cellHeight - 2.0f * cardRim};
    std::vector<std::string> shown;
    for (const std::string& id : ids_) {
        engine::ImageLoadResult thumbnail = store.LoadThumbnail(id);
        if (!thumbnail.texture) {
            world.GetLog().Warning("GalleryStrip: the thumbnail of " + id + " cannot be read (" +
                                   thumbnail.error + "); its card is left out");
            continue;
        }
        engine::SceneObject& card = MakeCard(*into, "Picture " + id, cardSprite);
        card.GetComponent<engine::Button>()->AddBinding(*this, "OpenPicture", id);

        // The thumbnail, fitted into the card with its own shape.
        const float w = static_cast<float>(thumbnail.texture->Width());
        const float h = static_cast<float>(thumbnail.texture->Height());
        const float scale = std::min(room.x / w, room.y / h);
        engine::SceneObject& thumb = world.CreateObject("Thumbnail", &card);
        thumb.layer = card.layer;
        CentredRect(thumb, {w * scale, h * scale});
        auto& image = thumb.AddComponent<engine::RawImage>();
        image.texture = thumbnail.texture;
        image.raycastTarget = false;

        // Replay, in the card's top-right corner: a big enough target on its own.
        engine::SceneObject& replay = world.CreateObject("Replay", &card);
        replay.layer = card.layer;
        CentredRect(replay, {replaySize, replaySize}, {1.0f, 1.0f},
                    {-replaySize * 0.35f, -replaySize * 0.35f});
        replay.AddComponent<engine::Image>().sprite = replaySprite;
        replay.AddComponent<engine::Button>().AddBinding(*this, "ReplayPicture", id);
        replay.SetActive(false);
        replays_.emplace_back(replay);
        shown.push_back(id);
    }
    ids_ = std::move(shown);

    // The carousel's set-up runs at its creation: held back until its values are in.
    const bool wasActive = into->ActiveSelf();
    into->SetActive(false);
    auto& carousel = into->AddComponent<widgets::ScrollSnapController>();
    carousel.cellSizeX = cellWidth;
    carousel.cellSizeY = cellHeight;
    carousel.spacing = spacing;
    carousel.focusedElementScale = focusedScale;
    carousel.unfocusedElementsScale = unfocusedScale;
    carousel.lerpingSpeed = lerpingSpeed;
    carousel.horizontalList = true;
    into->SetActive(wasActive);
    carousel_ = carousel;
}

void GalleryStrip::OnFrame() {
    const widgets::ScrollSnapController* carousel = carousel_.Get();
    if (carousel == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < replays_.size(); ++i) {
        if (engine::SceneObject* replay = replays_[i].Get()) {
            replay->SetActive(static_cast<std::int32_t>(i) == carousel->currentCharacter);
        }
    }
}

void GalleryStrip::NewPicture() {
    PlayButtonClick(GetWorld());
    BlockFor(2.0f);
    OpenPaintingScreen(GetWorld(), PictureChoice::BlankPaper());
}

void GalleryStrip::OpenPicture(std::string id) {
    PlayButtonClick(GetWorld());
    BlockFor(2.0f);
    OpenPaintingScreen(GetWorld(), PictureChoice::Continue(std::move(id)));
}

void GalleryStrip::ReplayPicture(std::string id) {
    PlayButtonClick(GetWorld());
    BlockFor(2.0f);
    PictureChoice choice = PictureChoice::Continue(std::move(id));
    choice.replay = true;
    OpenPaintingScreen(GetWorld(), std::move(choice));
}

const engine::FieldTable& GalleryStrip::Fields() const {
    static const auto table = engine::Fields<GalleryStrip>()
                                  .Add("content", &GalleryStrip::content)
                                  .Add("newPictureSprite", &GalleryStrip::newPictureSprite)
                                  .Add("cardSprite", &GalleryStrip::cardSprite)
                                  .Add("replaySprite", &GalleryStrip::replaySprite)
                                  .Add("cellWidth", &GalleryStrip::cellWidth)
                                  .Add("cellHeight", &GalleryStrip::cellHeight)
                                  .Add("spacing", &GalleryStrip::spacing)
                                  .Add("focusedScale", &GalleryStrip::focusedScale)
                                  .Add("unfocusedScale", &GalleryStrip::unfocusedScale)
                                  .Add("lerpingSpeed", &GalleryStrip::lerpingSpeed)
                                  .Add("cardRim", &GalleryStrip::cardRim)
                                  .Add("replaySize", &GalleryStrip::replaySize)
                                  .Build();
    return table;
}

const engine::OperationTable& GalleryStrip::Operations() const {
    static const auto table = engine::Operations<GalleryStrip>()
                                  .Add("NewPicture", &GalleryStrip::NewPicture)
                                  .Add("OpenPicture", &GalleryStrip::OpenPicture)
                                  .Add("ReplayPicture", &GalleryStrip::ReplayPicture)
                                  .Build();
    return table;
}

}  // namespace frame
