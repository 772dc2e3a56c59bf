#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"

namespace engine {
class SceneObject;
}

namespace widgets {
class ScrollSnapController;
}

namespace frame {

// The gallery on the home screen: the saved pictures of the picture store as a strip of cards,
// newest first, after a "new picture" card. A tap on a card opens the painting screen on that
// picture; the replay button on a card opens it to watch it being painted again; the first card
// opens blank paper. The strip is a snap carousel (widgets::ScrollSnapController) made when the
// screen starts, on `content`, the child of the scroll view's window (this object; the scroll
// view gets `content` as its own when it has none); swiping moves between the cards and the
// centred one is shown largest.
class GalleryStrip : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> content;
    engine::TextureHandle newPictureSprite;
    // The scene object whose "Show" offers the kinds of paper (blank, colouring pages) for a new
    // picture; without one, the new-picture card opens blank paper at once.
    std::string paperPicker;
    engine::TextureHandle cardSprite;
    engine::TextureHandle replaySprite;
    // The grown-ups' part of a card, behind the grown-ups' check: export a copy, delete.
    engine::TextureHandle grownUpsSprite;
    engine::TextureHandle exportSprite;
    engine::TextureHandle deleteSprite;
    engine::TextureHandle keepSprite;
    float cellWidth = 320.0f;
    float cellHeight = 200.0f;
    float spacing = 28.0f;
    float focusedScale = 1.0f;
    float unfocusedScale = 0.62f;
    float lerpingSpeed = 0.25f;
    // The rim of the card around the thumbnail, and the replay button's side.
    float cardRim = 16.0f;
    float replaySize = 96.0f;

    void OnStart() override;
    // Shows the replay button on the centred card only, where it has its full size.
    void OnFrame() override;
    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

    // Builds the cards from the store (done by the start hook).
    void Build();
    // The ids of the cards' pictures, in the strip's order (after the new-picture card).
    const std::vector<std::string>& PictureIds() const { return ids_; }
    // The card objects: the new-picture card, then one per picture.
    const std::vector<engine::Ref<engine::SceneObject>>& Cards() const { return cards_; }

    // The handlers of the cards.
    void NewPicture();
    void OpenPicture(std::string id);
    void ReplayPicture(std::string id);
    // The grown-ups' button of a card: after the grown-ups' check, the card offers export and
    // delete (and a way to leave it as it is); delete asks once more.
    void GrownUpsPicture(std::string id);
    // What those offer (the check already passed).
    void ShowGrownUpsChoices(const std::string& id);
    void ExportPicture(std::string id);
    void AskDeletePicture(std::string id);
    void DeletePicture(std::string id);
    void CloseGrownUpsChoices();

  private:
    engine::SceneObject& MakeCard(engine::SceneObject& parent, const std::string& name,
                                  const engine::TextureHandle& sprite);

    std::vector<std::string> ids_;
    std::vector<engine::Ref<engine::SceneObject>> cards_;
    engine::SceneObject* CardOf(const std::string& id) const;
    engine::SceneObject& MakeButton(engine::SceneObject& parent, const std::string& name,
                                    const engine::TextureHandle& sprite, engine::Vec2 anchor,
                                    engine::Vec2 position, const std::string& operation,
                                    const std::string& id);

    // Per card (none on the first): the buttons shown on the centred card only.
    std::vector<engine::Ref<engine::SceneObject>> replays_;
    std::vector<engine::Ref<engine::SceneObject>> grownUps_;
    engine::Ref<engine::SceneObject> choices_;  // the grown-ups' choices on a card, when open
    engine::Ref<widgets::ScrollSnapController> carousel_;
    bool built_ = false;
};

}  // namespace frame
