#include "painting/picture_keeper.hpp"

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/texture.hpp"
#include "frame/picture_choice.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/picture_on_canvas.hpp"
#include "painting/picture_thumbnail.hpp"

namespace painting {

paint::Tiskora* PictureKeeper::Engine() const {
    const auto* board = Object().GetComponent<MiniGamePainting>();
    return board != nullptr ? board->paintEngine.Get() : nullptr;
}

paint::PaintUndoManager* PictureKeeper::Undo() const {
    paint::Tiskora* engine = Engine();
    return engine != nullptr ? engine->Object().GetComponent<paint::PaintUndoManager>() : nullptr;
}

PictureKeeper::Mark PictureKeeper::Current() const {
    const paint::Tiskora* engine = Engine();
    if (engine == nullptr || !engine->tex) {
        return {};
    }
    return {engine->tex.get(), engine->tex->Version()};
}

bool PictureKeeper::HasUnsavedChanges() const {
    return opened_ && Current() != saved_;
}

void PictureKeeper::OpenChosenPicture() {
    paint::Tiskora* engine = Engine();
    if (engine == nullptr) {
        GetWorld().GetLog().Warning("PictureKeeper: no paint engine; no picture is kept");
        return;
    }
    engine::World& world = GetWorld();
    const frame::PictureChoice choice = frame::PictureChoice::Next();
    id_.clear();
    if (!choice.IsBlankPaper()) {
        engine::PictureStore& store = world.Pictures();
        engine::ImageLoadResult picture = store.LoadPicture(choice.pictureId);
        if (!picture.texture) {
            world.GetLog().Warning("PictureKeeper: the picture " + choice.pictureId +
                                   " cannot be opened (" + picture.error +
                                   "); a new page begins and the saved one is left as it is");
        } else {
            std::string error;
            const auto history = store.LoadHistory(choice.pictureId, &error);
            if (!history && !error.empty()) {
                world.GetLog().Warning("PictureKeeper: the picture " + choice.pictureId +
                                       " has no undo history (" + error + ")");
            }
            const engine::RgbaImage pixels = engine::RgbaImage::CopyOf(*picture.texture);
            const engine::TextureHandle brush = engine->customBrush;
            const auto textures = [&world, brush](std::string_view name) -> engine::TextureHandle {
                if (brush && brush->name == name) {
                    return brush;
                }
                engine::TextureHandle found = world.Assets().Texture(std::string(name) + ".png");
                return found;
            };
            if (PutPictureOnCanvas(*engine, Undo(), pixels.width, pixels.height, pixels.pixels,
                                   history ? std::span<const std::uint8_t>(*history)
                                           : std::span<const std::uint8_t>(),
                                   textures, world.GetLog())) {
                id_ = choice.pictureId;
            }
        }
    }
    opened_ = true;
    saved_ = Current();
    seen_ = saved_;
    quietSince_ = world.Time().unscaledTime;
}

void PictureKeeper::SaveIfChanged() {
    if (!HasUnsavedChanges()) {
        return;
    }
    const paint::Tiskora* engine = Engine();
    engine::World& world = GetWorld();
    engine::PictureStore& store = world.Pictures();
    if (id_.empty()) {
        id_ = store.NewId();
    }
    PictureCopy copy = CopyPicture(*engine, Undo());
    engine::PictureSaveRequest request;
    request.id = id_;
    request.thumbnail =
        MakeThumbnail(copy.pixels, copy.width, copy.height, thumbnailWidth, thumbnailHeight);
    request.history = copy.HistoryFile();
    request.picture = {copy.width, copy.height, std::move(copy.pixels)};
    saved_ = Current();
    const engine::Ref<PictureKeeper> self(*this);
    const Mark attempted = saved_;
    store.Save(std::move(request), [self, attempted](const engine::PictureSaveResult& result) {
        PictureKeeper* keeper = self.Get();
        if (!result.saved && keeper != nullptr && keeper->saved_ == attempted) {
            // Not saved: the next moment tries again.
            keeper->saved_ = {};
        }
    });
}

void PictureKeeper::NewPage() {
    SaveIfChanged();
    paint::Tiskora* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    StartNewPage(*engine, Undo());
    id_.clear();
    saved_ = Current();
    seen_ = saved_;
}

void PictureKeeper::OnFrame() {
    if (!opened_) {
        return;
    }
    engine::World& world = GetWorld();
    const double now = world.Time().unscaledTime;
    const engine::Input& input = world.GetInput();
    const Mark current = Current();
    if (current != seen_ || input.TouchCount() > 0 || input.PointerHeld() || input.PointerDown()) {
        seen_ = current;
        quietSince_ = now;
        return;
    }
    if (now - quietSince_ >= quietSeconds && HasUnsavedChanges()) {
        SaveIfChanged();
    }
}

void PictureKeeper::OnDestroy() {
    SaveIfChanged();
}

void PictureKeeper::OnApplicationPause(bool paused) {
    if (paused) {
        SaveIfChanged();
    }
}

void PictureKeeper::OnApplicationQuit() {
    SaveIfChanged();
}

const engine::FieldTable& PictureKeeper::Fields() const {
    static const auto table = engine::Fields<PictureKeeper>()
                                  .Add("quietSeconds", &PictureKeeper::quietSeconds)
                                  .Add("thumbnailWidth", &PictureKeeper::thumbnailWidth)
                                  .Add("thumbnailHeight", &PictureKeeper::thumbnailHeight)
                                  .Build();
    return table;
}

}  // namespace painting
