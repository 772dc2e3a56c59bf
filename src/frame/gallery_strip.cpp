/*
 * Builds the home screen's row of picture cards and runs what their buttons do. OnStart builds it
 * once: a new-picture card first, then a card for each stored picture whose thumbnail loads, and
 * last the carousel. The lists of cards, replay buttons and grown-ups' buttons share one index,
 * with the new-picture card at 0, while the id list starts at the first picture. OnFrame shows the
 * corner buttons of the centred card alone. Presses come back by operation name, most with the
 * picture's id; the export and delete buttons appear after the grown-ups' check.
 */
#include "frame/gallery_strip.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/block_clicks.hpp"
#include "frame/frame_sound.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame/picture_choice.hpp"
#include "widgets/scroll_snap_controller.hpp"

namespace frame {

namespace {

// Without a blocker this does nothing and input stays open. A second call restarts the wait, as
// SetBlockAllDelay stops the earlier one.
void BlockFor(float seconds) {
    if (BlockClicks* blocker = BlockClicks::Instance.Get()) {
        blocker->SetBlockAll(true);
        blocker->SetBlockAllDelay(seconds, false);
    }
}

// Both anchors are the same point, so the size delta is the full size whatever the parent's size.
// The position is the offset of the object's centre from that point.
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
    // A second call returns silently, a missing or unfit content object with a warning; built_
    // then stays false.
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
    // The scroll view on this object drags the content.
    if (auto* view = GetComponent<engine::ScrollView>(); view != nullptr && !view->content) {
        // Only fills a gap: a scroll view that already has its content keeps it.
        view->content = into->GetComponent<engine::WidgetRect>();
    }
    engine::PictureStore& store = world.Pictures();
    ids_ = store.List();

    MakeCard(*into, "NewPicture", newPictureSprite)
        .GetComponent<engine::Button>()
        ->AddBinding(*this, "NewPicture");
    // Empty slots for the new-picture card, which has neither button, so that an index means the
    // same card in all three lists.
    replays_.emplace_back(nullptr);
    grownUps_.emplace_back(nullptr);
    const engine::Vec2 room{cellWidth - 2.0f * cardRim, cellHeight - 2.0f * cardRim};
    std::vector<std::string> shown;
    for (const std::string& id : ids_) {
        engine::ImageLoadResult thumbnail = store.LoadThumbnail(id);
        if (!thumbnail.texture) {
            world.GetLog().Warning("GalleryStrip: the thumbnail of " + id + " cannot be read (" +
                                   thumbnail.error + "); its card is left out");
            // Skipped before anything is added, so no list gets a slot for this id and the indexes
            // stay in step.
            continue;
        }
        engine::SceneObject& card = MakeCard(*into, "Picture " + id, cardSprite);
        card.GetComponent<engine::Button>()->AddBinding(*this, "OpenPicture", id);

        // The thumbnail, fitted into the card with its own shape.
        const float w = static_cast<float>(thumbnail.texture->Width());
        const float h = static_cast<float>(thumbnail.texture->Height());
        // The smaller ratio fits both sides. With a room of 280 × 180, a 560 × 240 thumbnail gives
        // min(0.5, 0.75) = 0.5 and is shown at 280 × 120; smaller ones are scaled up.
        const float scale = std::min(room.x / w, room.y / h);
        engine::SceneObject& thumb = world.CreateObject("Thumbnail", &card);
        thumb.layer = card.layer;
        CentredRect(thumb, {w * scale, h * scale});
        auto& image = thumb.AddComponent<engine::RawImage>();
        image.texture = thumbnail.texture;
        // Keeps the thumbnail out of pointer hits, so that a tap on it lands on the card, which
        // has the button.
        image.raycastTarget = false;

        // Replay in the card's top-right corner, the grown-ups' button in its bottom-right one.
        const float inset = -replaySize * 0.35f;
        // With a replaySize of 100 the inset is -35: the button's centre lies 35 units inside both
        // edges and its outer half of 50 reaches 15 units past them. The second button's y offset
        // is +35, up from the bottom edge.
        replays_.emplace_back(MakeButton(card, "Replay", replaySprite, {1.0f, 1.0f}, {inset, inset},
                                         "ReplayPicture", id));
        grownUps_.emplace_back(MakeButton(card, "GrownUps", grownUpsSprite, {1.0f, 0.0f},
                                          {inset, -inset}, "GrownUpsPicture", id));
        shown.push_back(id);
    }
    // From here ids_ holds just the pictures that got a card, so ids_[k] belongs to cards_[k + 1].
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
    // Restored rather than switched on, so content that was hidden before stays hidden.
    into->SetActive(wasActive);
    carousel_ = carousel;
}

void GalleryStrip::OnFrame() {
    const widgets::ScrollSnapController* carousel = carousel_.Get();
    if (carousel == nullptr) {
        return;
    }
    // While the choices panel is open no card shows its corner buttons; they return once it is
    // gone.
    const bool choosing = choices_.Get() != nullptr;
    for (std::size_t i = 0; i < replays_.size(); ++i) {
        const bool centred = static_cast<std::int32_t>(i) == carousel->currentCharacter;
        for (const auto* buttons : {&replays_, &grownUps_}) {
            if (engine::SceneObject* button = (*buttons)[i].Get()) {
                button->SetActive(centred && !choosing);
            }
        }
    }
}

engine::SceneObject& GalleryStrip::MakeButton(engine::SceneObject& parent, const std::string& name,
                                              const engine::TextureHandle& sprite,
                                              engine::Vec2 anchor, engine::Vec2 position,
                                              const std::string& operation, const std::string& id) {
    engine::SceneObject& button = GetWorld().CreateObject(name, &parent);
    button.layer = parent.layer;
    CentredRect(button, {replaySize, replaySize}, anchor, position);
    button.AddComponent<engine::Image>().sprite = sprite;
    button.AddComponent<engine::Button>().AddBinding(*this, operation, id);
    // Starts hidden: OnFrame shows the corner buttons when their card is centred, and the panel's
    // buttons are switched on by the code that makes them.
    button.SetActive(false);
    return button;
}

engine::SceneObject* GalleryStrip::CardOf(const std::string& id) const {
    // The new-picture card has no id, hence the shift by one: ids_[0] is on cards_[1], ids_[1] on
    // cards_[2]. An unknown id gives null.
    for (std::size_t i = 0; i < ids_.size() && i + 1 < cards_.size(); ++i) {
        if (ids_[i] == id) {
            return cards_[i + 1].Get();
        }
    }
    return nullptr;
}

void GalleryStrip::GrownUpsPicture(std::string id) {
    PlayButtonClick(GetWorld());
    GrownUpsCheck* check = FindGrownUpsCheck(GetWorld());
    if (check == nullptr) {
        GetWorld().GetLog().Warning(
            "GalleryStrip: no grown-ups' check on this screen; the picture's choices stay closed");
        return;
    }
    // The answer may come after this strip is gone, so the callback holds a reference it can
    // check, and its own copy of the id.
    const engine::Ref<GalleryStrip> self(*this);
    check->Ask([self, id] {
        if (GalleryStrip* strip = self.Get()) {
            strip->ShowGrownUpsChoices(id);
        }
    });
}

void GalleryStrip::ShowGrownUpsChoices(const std::string& id) {
    // Keeps at most one panel open: asking for another picture replaces it.
    CloseGrownUpsChoices();
    engine::SceneObject* card = CardOf(id);
    if (card == nullptr) {
        return;
    }
    engine::SceneObject& panel = GetWorld().CreateObject("GrownUpsChoices", card);
    panel.layer = card->layer;
    CentredRect(panel, {cellWidth, cellHeight});
    // Button width plus a gap of 8: a replaySize of 100 gives centres at -108, 0 and 108.
    const float step = replaySize + 8.0f;
    const auto button = [&](const char* name, const engine::TextureHandle& sprite, float x,
                            const char* operation) {
        MakeButton(panel, name, sprite, {0.5f, 0.5f}, {x, 0.0f}, operation, id).SetActive(true);
    };
    button("Export", exportSprite, -step, "ExportPicture");
    button("Delete", deleteSprite, 0.0f, "AskDeletePicture");
    button("Keep", keepSprite, step, "CloseGrownUpsChoices");
    choices_ = panel;
}

// Also the operation behind both Keep buttons. With no panel open it destroys nothing.
void GalleryStrip::CloseGrownUpsChoices() {
    if (engine::SceneObject* panel = choices_.Get()) {
        GetWorld().Destroy(*panel);
    }
    choices_ = nullptr;
}

void GalleryStrip::ExportPicture(std::string id) {
    engine::World& world = GetWorld();
    PlayButtonClick(world);
    CloseGrownUpsChoices();
    const engine::ImageLoadResult picture = world.Pictures().LoadPicture(id);
    std::vector<std::uint8_t> png;
    std::string error = picture.error;
    if (picture.texture) {
        const engine::RgbaImage pixels = engine::RgbaImage::CopyOf(*picture.texture);
        engine::EncodeRgbaPng(pixels.pixels.data(), pixels.width, pixels.height, png, &error);
    }
    std::string where;
    // An empty png ends the test before the platform is asked, and the warning gives the load or
    // encode error; otherwise it gives the text left in where.
    if (png.empty() || !world.Platform().ExportPicture("fingerpaint-" + id + ".png", png, &where)) {
        world.GetLog().Warning("GalleryStrip: the picture " + id +
                               " was not exported: " + (png.empty() ? error : where));
        return;
    }
    world.GetLog().Info("GalleryStrip: the picture " + id + " was exported to " + where);
}

void GalleryStrip::AskDeletePicture(std::string id) {
    PlayButtonClick(GetWorld());
    engine::SceneObject* panel = choices_.Get();
    if (panel == nullptr) {
        return;
    }
    // Asked once more: the bin again to delete, the other button to keep the picture.
    for (engine::SceneObject* child : std::vector(panel->Children())) {
        // The loop walks a copy of the child list, as destroying children may change the original.
        GetWorld().Destroy(*child);
    }
    // A replaySize of 100 puts the two buttons at -54 and 54, which leaves the same gap of 8. The
    // bin is now bound to DeletePicture instead of asking again.
    const float half = (replaySize + 8.0f) * 0.5f;
    MakeButton(*panel, "ReallyDelete", deleteSprite, {0.5f, 0.5f}, {-half, 0.0f}, "DeletePicture",
               id)
        .SetActive(true);
    MakeButton(*panel, "Keep", keepSprite, {0.5f, 0.5f}, {half, 0.0f}, "CloseGrownUpsChoices", id)
        .SetActive(true);
}

// Reached from the second bin press. After a deletion the scene is loaded again, so that Build
// makes the cards and their index-matched lists anew from the store, instead of one entry being
// taken out of each. A failed deletion leaves the cards as they are.
void GalleryStrip::DeletePicture(std::string id) {
    engine::World& world = GetWorld();
    PlayButtonClick(world);
    CloseGrownUpsChoices();
    if (!world.Pictures().Delete(id)) {
        world.GetLog().Warning("GalleryStrip: the picture " + id + " could not be deleted");
        return;
    }
    world.GetLog().Info("GalleryStrip: the picture " + id + " was deleted");
    // The strip again without it.
    if (const auto status = world.LoadScene("HomeScene"); !status) {
        world.GetLog().Error("Can't load scene: " + status.error);
    }
}

void GalleryStrip::NewPicture() {
    engine::World& world = GetWorld();
    if (!paperPicker.empty()) {
        engine::SceneObject* picker = world.FindObject(paperPicker);
        // A positive count means that a receiver took the message. Only then is the rest left to
        // the picker; a missing or silent one falls through to blank paper.
        if (picker != nullptr && picker->SendMessage("Show") > 0) {
            return;  // the picker opens the painting screen on the paper chosen
        }
        world.GetLog().Warning("GalleryStrip: no paper picker \"" + paperPicker +
                               "\"; the new picture is blank paper");
    }
    PlayButtonClick(world);
    // Input stays blocked for 2 seconds, so a second tap cannot start another opening meanwhile.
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
    // The same choice as in OpenPicture, told apart by the replay flag alone.
    PictureChoice choice = PictureChoice::Continue(std::move(id));
    choice.replay = true;
    OpenPaintingScreen(GetWorld(), std::move(choice));
}

const engine::FieldTable& GalleryStrip::Fields() const {
    static const auto table = engine::Fields<GalleryStrip>()
                                  .Add("content", &GalleryStrip::content)
                                  .Add("newPictureSprite", &GalleryStrip::newPictureSprite)
                                  .Add("paperPicker", &GalleryStrip::paperPicker)
                                  .Add("cardSprite", &GalleryStrip::cardSprite)
                                  .Add("replaySprite", &GalleryStrip::replaySprite)
                                  .Add("grownUpsSprite", &GalleryStrip::grownUpsSprite)
                                  .Add("exportSprite", &GalleryStrip::exportSprite)
                                  .Add("deleteSprite", &GalleryStrip::deleteSprite)
                                  .Add("keepSprite", &GalleryStrip::keepSprite)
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

// These names are the strings handed to AddBinding and MakeButton above, so a rename has to be
// made in both places. ShowGrownUpsChoices is not among them, as the check's callback calls it
// directly.
const engine::OperationTable& GalleryStrip::Operations() const {
    static const auto table = engine::Operations<GalleryStrip>()
                                  .Add("NewPicture", &GalleryStrip::NewPicture)
                                  .Add("OpenPicture", &GalleryStrip::OpenPicture)
                                  .Add("ReplayPicture", &GalleryStrip::ReplayPicture)
                                  .Add("GrownUpsPicture", &GalleryStrip::GrownUpsPicture)
                                  .Add("ExportPicture", &GalleryStrip::ExportPicture)
                                  .Add("AskDeletePicture", &GalleryStrip::AskDeletePicture)
                                  .Add("DeletePicture", &GalleryStrip::DeletePicture)
                                  .Add("CloseGrownUpsChoices", &GalleryStrip::CloseGrownUpsChoices)
                                  .Build();
    return table;
}

}  // namespace frame
