/*
 * Draws a world in two stages: it records everything as batches in target pixels, then sends them
 * to SDL only if the result would differ from the last picture. Draw walks the meshes and then the
 * widgets, which reach DrawTriangles and add to batches_; on the way DeviceTexture uploads changed
 * textures and counts those changes. The recorded batches, compared with drawnLast_, and the
 * counters decide between no drawing, redrawing the damaged rectangles and redrawing it all.
 * Submit turns a batch into SDL calls. Uploads must come before that decision, because a batch
 * names its texture but not the texels in it.
 */
#include "engine/backends/sdl/sdl_scene_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/animation/particle_emitter.hpp"
#include "engine/backends/sdl/sdl_text.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/graphics/mesh_renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

namespace {

Uint32 SdlFormatOf(TextureFormat format) {
    // Both are byte orders in memory, as the engine's formats are.
    return format == TextureFormat::ARGB32 ? SDL_PIXELFORMAT_ARGB32 : SDL_PIXELFORMAT_RGBA32;
}

// Device textures hold an engine texture's rows top row first, the order of the screen, so that
// an upright picture is drawn without a flip: the software renderer copies a flipped source
// into a scratch surface and mirrors it before it blends, three passes where one does.
Vec2 DeviceUv(Vec2 uv) {
    return {uv.x, 1.0f - uv.y};
}

// The device rows of the texture's rows [r.y0, r.y1).
SDL_Rect DeviceArea(const TexelRect& r, int height) {
    // In a texture 100 rows high, rows 10 to 29 (y0 10, y1 30) start at device row 70 and remain
    // 20 rows high.
    return {r.x0, height - r.y1, r.x1 - r.x0, r.y1 - r.y0};
}

// Sends the texels of `r` to the device texture, rows reversed; false when it cannot be locked.
bool SendRows(SDL_Texture* device, const Texture& texture, const TexelRect& r) {
    const SDL_Rect area = DeviceArea(r, texture.Height());
    // An empty rectangle has nothing to send and counts as success; it must not reach the lock.
    if (area.w <= 0 || area.h <= 0) {
        return true;
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(device, &area, &locked, &pitch) != 0) {
        return false;
    }
    auto* target = static_cast<std::uint8_t*>(locked);
    const std::uint8_t* source = texture.RawData().data();
    const std::size_t stride = static_cast<std::size_t>(texture.Width()) * 4;
    const std::size_t rowBytes = static_cast<std::size_t>(area.w) * 4;
    // Rows are copied one at a time because they run in opposite directions and the device's pitch
    // may be wider than a row. The loop fills the whole locked area, which matters as SDL does not
    // promise that a locked area still holds the old pixels. Both formats take four bytes a texel.
    for (int row = 0; row < area.h; ++row) {
        const std::size_t y = static_cast<std::size_t>(r.y1 - 1 - row);
        std::memcpy(target + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch),
                    source + y * stride + static_cast<std::size_t>(r.x0) * 4, rowBytes);
    }
    SDL_UnlockTexture(device);
    return true;
}

// Applies the object's scale and then its position; rotation has no part in it, so widget quads
// stay upright.
Vec2 LocalToWorld(const SceneObject& object, Vec2 local) {
    const Vec3 position = object.Position();
    const Vec3 scale = object.LossyScale();
    return {position.x + local.x * scale.x, position.y + local.y * scale.y};
}

}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, SdlTextRenderer* text)
    : renderer_(renderer), text_(text) {}

// The device textures belong to the SDL renderer as well, so that renderer must still be alive
// when this object goes.
SdlSceneRenderer::~SdlSceneRenderer() {
    for (auto& [key, cached] : textures_) {
        SDL_DestroyTexture(cached.device);
    }
}

// Returns the device copy of a texture, made or brought up to date on demand. The cache owns it,
// so callers must not destroy it. Null, for a missing or empty texture or when SDL cannot create
// one, leads to a batch drawn in plain colour.
SDL_Texture* SdlSceneRenderer::DeviceTexture(const TextureHandle& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        return nullptr;
    }
    CachedTexture& cached = textures_[texture.get()];
    // The address may belong to a texture that died and was replaced by another.
    const bool sameTexture = cached.source.lock() == texture;
    const bool sameShape = cached.width == texture->Width() && cached.height == texture->Height() &&
                           cached.format == texture->Format();
    if (cached.device == nullptr || !sameTexture || !sameShape) {
        if (cached.device != nullptr) {
            SDL_DestroyTexture(cached.device);
        }
        // A fresh entry also forgets the version and filter of the old device, so both are set
        // anew below.
        cached = CachedTexture{};
        cached.device =
            SDL_CreateTexture(renderer_, SdlFormatOf(texture->Format()),
                              SDL_TEXTUREACCESS_STREAMING, texture->Width(), texture->Height());
        if (cached.device == nullptr) {
            // Leaves no entry without a device, so the next call tries again. The reference
            // `cached` is dead after this line.
            textures_.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(cached.device, SDL_BLENDMODE_BLEND);
        // A weak reference: the cache does not keep the engine's texture alive, and
        // DropUnusedTextures can tell when it has died.
        cached.source = texture;
        cached.width = texture->Width();
        cached.height = texture->Height();
        cached.format = texture->Format();
    }
    cached.seen = true;
    const bool linear = texture->filterMode == FilterMode::Bilinear;
    if (!cached.filterSet || cached.linear != linear) {
        SDL_SetTextureScaleMode(cached.device, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        cached.filterSet = true;
        cached.linear = linear;
        // Counted twice on purpose of the two checks in Draw: deviceChanges_ rules out skipping
        // the frame, and filterChanges_ rules out a partial redraw, since a new filter alters the
        // whole picture of the texture without any rectangle being sent.
        ++deviceChanges_;
        ++filterChanges_;
    }
    if (cached.version != texture->Version()) {
        // Row 0 (the bottom of the picture) becomes the device texture's last row (DeviceUv).
        // A device texture that has seen every version before gets only the rectangles that
        // changed since, kept as device rows for the damage they do to the screen.
        const int height = texture->Height();
        // The first upload of a frame starts a new list and later ones in the same frame add to
        // it, so CollectDamage sees all of them. The list of an older frame is recognised by its
        // sentFrame.
        if (cached.sentFrame != frame_) {
            cached.sentFrame = frame_;
            cached.sentWhole = false;
            cached.sentRects.clear();
        }
        if (cached.version == 0 || texture->AllChanged()) {
            SendRows(cached.device, *texture, {0, 0, texture->Width(), height});
            cached.sentWhole = true;
        } else {
            for (const TexelRect& r : texture->ChangedRects()) {
                SendRows(cached.device, *texture, r);
                cached.sentRects.push_back({r.x0, height - r.y1, r.x1, height - r.y0});
            }
        }
        texture->MarkSent();
        cached.version = texture->Version();
        ++uploads_;
        ++deviceChanges_;
    }
    return cached.device;
}

// A device texture goes when its source has died and this frame did not use it; a living texture
// keeps its copy even while it is not drawn. Draw calls this after recording, when textures used
// by this frame's batches are marked as seen, so none of those is destroyed before it is
// submitted. The marks are cleared here for the next frame.
void SdlSceneRenderer::DropUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.seen && it->second.source.expired()) {
            SDL_DestroyTexture(it->second.device);
            it = textures_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

// This maps edges, not pixels, hence no minus one: with a height of 800, world y 0 becomes 800,
// the lower edge of the last row.
Vec2 SdlSceneRenderer::WorldToTarget(Vec2 world) const {
    return {world.x, static_cast<float>(height_) - world.y};
}

// False means that nothing was sent to the renderer and the previous picture still stands. The
// batches are recorded in either case, since the comparison needs them.
bool SdlSceneRenderer::Draw(World& world, int width, int height) {
    width_ = width;
    height_ = height;
    ++frame_;
    clipStack_.clear();
    batches_.clear();
    // The counters only grow, so a difference from these values shows that recording changed a
    // device texture.
    const long changesBefore = deviceChanges_;
    const long filterChangesBefore = filterChanges_;
    // Batches are drawn in the order recorded, which puts the widgets over the meshes.
    DrawMeshes(world);
    DrawWidgets(world);
    DropUnusedTextures();
    if (text_ != nullptr) {
        text_->EndFrame();
    }
    const bool sameFrame = !forceRedraw_ && width == drawnWidth_ && height == drawnHeight_ &&
                           background == drawnBackground_ && batches_ == drawnLast_;
    // Equal batches are not enough to skip: a repainted texture keeps its device pointer and shows
    // up in deviceChanges_ alone.
    if (sameFrame && deviceChanges_ == changesBefore) {
        return false;
    }
    damage_.clear();
    // A partial redraw relies on the target still holding the last picture and on batches equal to
    // the last ones, so that only texels can differ. CollectDamage stands last because it has
    // meaning only when the other conditions hold.
    const bool partial = targetKeepsPicture_ && sameFrame &&
                         filterChanges_ == filterChangesBefore && CollectDamage();
    if (partial) {
        for (const TexelRect& damaged : damage_) {
            const SDL_Rect area{damaged.x0, damaged.y0, damaged.x1 - damaged.x0,
                                damaged.y1 - damaged.y0};
            SDL_RenderSetClipRect(renderer_, &area);
            // Without blending the fill replaces the old pixels; a translucent background would
            // otherwise mix with the previous picture.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b,
                                   background.a);
            SDL_RenderFillRect(renderer_, &area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            // All batches are drawn again inside the area, in order, because those under and over
            // the changed one contribute to its pixels too.
            for (const Batch& batch : batches_) {
                Submit(batch, &area);
            }
        }
    } else {
        damage_.clear();
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
        SDL_RenderClear(renderer_);
        // Untextured quads (plain images, particles) blend by their colour's alpha like textured
        // ones.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (const Batch& batch : batches_) {
            Submit(batch);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Keeps this frame's batches for the next comparison. The old ones land in batches_, where the
    // next Draw clears them.
    drawnLast_.swap(batches_);
    drawnWidth_ = width;
    drawnHeight_ = height;
    drawnBackground_ = background;
    forceRedraw_ = false;
    return true;
}

// Finds the parts of the screen that this frame's uploads can have changed, by mapping the sent
// texel rectangles through each batch that uses the texture. On false, damage_ is left untouched
// and Draw redraws everything.
bool SdlSceneRenderer::CollectDamage() {
    TexelRegion region;
    const TexelRect screen{0, 0, width_, height_};
    // Rounds outward and adds one more pixel on either side: 10.2 to 19.5 becomes 9 to 21.
    const auto outward = [](float lo, float hi) {
        return std::pair{static_cast<int>(std::floor(lo)) - 1, static_cast<int>(std::ceil(hi)) + 1};
    };
    for (const Batch& batch : batches_) {
        if (batch.texture == nullptr) {
            continue;
        }
        const CachedTexture* sent = nullptr;
        for (const auto& [key, cached] : textures_) {
            if (cached.device == batch.texture && cached.sentFrame == frame_) {
                sent = &cached;
                break;
            }
        }
        if (sent == nullptr) {
            continue;
        }
        // The batch's extent on the screen, and for an upright rectangle where each sent texel
        // rectangle lands in it.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (std::size_t i = 0; i + 3 < batch.coordinates.size(); i += 4) {
            minX = std::min(minX, batch.coordinates[i]);
            maxX = std::max(maxX, batch.coordinates[i]);
            minY = std::min(minY, batch.coordinates[i + 1]);
            maxY = std::max(maxY, batch.coordinates[i + 1]);
        }
        const auto [bx0, bx1] = outward(minX, maxX);
        const auto [by0, by1] = outward(minY, maxY);
        TexelRect extent = TexelRect{bx0, by0, bx1, by1}.Intersect(screen);
        // Pixels outside the batch's clip were not drawn by it and cannot have changed.
        if (batch.clip) {
            extent = extent.Intersect({batch.clip->x, batch.clip->y, batch.clip->x + batch.clip->w,
                                       batch.clip->y + batch.clip->h});
        }
        // A rectangle batch holds two corners as x, y, u, v: c[0] to c[3] for the top-left and
        // c[4] to c[7] for the bottom-right. Batches of another form count with their whole
        // extent, as do those whose u or v does not vary, where the mapping below would divide by
        // zero.
        const float* c = batch.coordinates.data();
        if (sent->sentWhole || !batch.rectangle || batch.coordinates.size() != 8 || c[6] == c[2] ||
            c[7] == c[3]) {
            region.Add(extent);
            continue;
        }
        for (const TexelRect& r : sent->sentRects) {
            // For a texture 64 wide, drawn with u from 0 to 1 between x 100 and 228, texel 16 has
            // u 0.25 and lands at 100 + 0.25 * 128 = 132.
            const auto mapX = [&](int texel) {
                const float u = static_cast<float>(texel) / static_cast<float>(sent->width);
                return c[0] + (u - c[2]) / (c[6] - c[2]) * (c[4] - c[0]);
            };
            const auto mapY = [&](int texel) {
                const float t = static_cast<float>(texel) / static_cast<float>(sent->height);
                return c[1] + (t - c[3]) / (c[7] - c[3]) * (c[5] - c[1]);
            };
            const float ax = mapX(r.x0), bx = mapX(r.x1), ay = mapY(r.y0), by = mapY(r.y1);
            // A mirrored picture maps the two edges in reverse order, hence min and max.
            const auto [x0, x1] = outward(std::min(ax, bx), std::max(ax, bx));
            const auto [y0, y1] = outward(std::min(ay, by), std::max(ay, by));
            region.Add(TexelRect{x0, y0, x1, y1}.Intersect(extent));
        }
    }
    // Most of the screen: drawing it whole costs no more.
    if (region.IsEmpty() || region.Area() * 2 > std::int64_t{width_} * height_) {
        // On a 1280 by 800 target the limit is 512000 pixels. An empty region ends here too: a
        // texture changed, but no batch could be tied to it, so the whole screen is drawn. The
        // 64-bit product cannot overflow for any int size.
        return false;
    }
    damage_.assign(region.Rects().begin(), region.Rects().end());
    return true;
}

// Draws one recorded batch, limited to its own clip and, if given, to `within`. It leaves its clip
// rectangle set on the renderer, so each call sets its own and Draw removes the last one.
void SdlSceneRenderer::Submit(const Batch& batch, const SDL_Rect* within) {
    if (batch.clip) {
        SDL_Rect rect{batch.clip->x, batch.clip->y, batch.clip->w, batch.clip->h};
        if (within != nullptr) {
            SDL_Rect both{};
            if (SDL_IntersectRect(&rect, within, &both) == SDL_FALSE) {
                return;
            }
            rect = both;
        }
        SDL_RenderSetClipRect(renderer_, &rect);
    } else {
        SDL_RenderSetClipRect(renderer_, within);
    }
    const SDL_Color tint{batch.tint.r, batch.tint.g, batch.tint.b, batch.tint.a};
    if (batch.rectangle && batch.coordinates.size() == 8) {
        const float* c = batch.coordinates.data();
        const SDL_FRect target{c[0], c[1], c[4] - c[0], c[5] - c[1]};
        if (batch.texture == nullptr) {
            SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
            SDL_RenderFillRectF(renderer_, &target);
            return;
        }
        int textureWidth = 0;
        int textureHeight = 0;
        SDL_QueryTexture(batch.texture, nullptr, nullptr, &textureWidth, &textureHeight);
        // SDL takes the source in whole texels, so coordinates are rounded: 0.1 of 64 texels is
        // 6.4 and becomes 6.
        const auto texel = [](float t, int size) {
            return static_cast<int>(std::lround(t * static_cast<float>(size)));
        };
        const int left = texel(std::min(c[2], c[6]), textureWidth);
        const int right = texel(std::max(c[2], c[6]), textureWidth);
        const int top = texel(std::min(c[3], c[7]), textureHeight);
        const int bottom = texel(std::max(c[3], c[7]), textureHeight);
        // The source rectangle needs its smaller edge first. The direction lost by sorting comes
        // back as a flip: u running from 1 to 0 gives the full width with SDL_FLIP_HORIZONTAL.
        SDL_Rect source{left, top, right - left, bottom - top};
        int flip = SDL_FLIP_NONE;
        flip |= c[2] > c[6] ? SDL_FLIP_HORIZONTAL : 0;
        flip |= c[3] > c[7] ? SDL_FLIP_VERTICAL : 0;
        SDL_FRect drawn = target;
        // Redrawing part of the screen: a texture drawn texel for texel onto whole pixels is
        // copied only where it meets that part, the same pixels at a fraction of the work (the
        // software renderer copies the whole source of a flipped copy first).
        const SDL_Rect whole{static_cast<int>(target.x), static_cast<int>(target.y),
                             static_cast<int>(target.w), static_cast<int>(target.h)};
        SDL_Rect part{};
        // The size must match the source exactly and the target must lie on whole pixels. With any
        // scaling or fraction, cutting the copy could pick other texels than the full draw did,
        // and a seam would show.
        if (within != nullptr && whole.w == source.w && whole.h == source.h &&
            static_cast<float>(whole.x) == target.x && static_cast<float>(whole.y) == target.y &&
            static_cast<float>(whole.w) == target.w && static_cast<float>(whole.h) == target.h) {
            if (SDL_IntersectRect(&whole, within, &part) == SDL_FALSE) {
                return;
            }
            const int fromLeft = part.x - whole.x;
            const int fromTop = part.y - whole.y;
            const int toRight = whole.x + whole.w - (part.x + part.w);
            const int toBottom = whole.y + whole.h - (part.y + part.h);
            // In a mirrored copy the screen's left edge shows the source's right side, so the
            // offset counts from the other end. A target from x 100, 50 wide, cut to 110 to 130,
            // has fromLeft 10 and toRight 20: plain, it reads source columns 10 to 29; mirrored,
            // columns 20 to 39.
            source.x += (flip & SDL_FLIP_HORIZONTAL) != 0 ? toRight : fromLeft;
            source.y += (flip & SDL_FLIP_VERTICAL) != 0 ? toBottom : fromTop;
            source.w = part.w;
            source.h = part.h;
            drawn = SDL_FRect{static_cast<float>(part.x), static_cast<float>(part.y),
                              static_cast<float>(part.w), static_cast<float>(part.h)};
        }
        SDL_SetTextureColorMod(batch.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(batch.texture, tint.a);
        SDL_RenderCopyExF(renderer_, batch.texture, &source, &drawn, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        // The tint is kept in the texture, not in the call, so it is put back to neutral for
        // whoever draws with the same texture next.
        SDL_SetTextureColorMod(batch.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(batch.texture, 255);
        return;
    }
    // The general form holds four floats a vertex and three vertices a triangle, with shared
    // corners repeated, so SDL needs no index list.
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(batch.coordinates.size() / 4);
    for (std::size_t i = 0; i + 3 < batch.coordinates.size(); i += 4) {
        const float* c = &batch.coordinates[i];
        vertices.push_back(SDL_Vertex{{c[0], c[1]}, tint, {c[2], c[3]}});
    }
    SDL_RenderGeometry(renderer_, batch.texture, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

namespace {

// SDL's software rasteriser distorts the texture of large triangles (its fixed-point sums run
// out of range), so big triangles are cut into four at their edge midpoints until every edge is
// short. The mapping is affine, so the cut changes no texture coordinate.
constexpr float kLongestEdgePixels = 256.0f;

struct ScreenVertex {
    float x, y, u, v;
};

ScreenVertex Midpoint(const ScreenVertex& a, const ScreenVertex& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f};
}

// Squared lengths save the roots; Subdivide compares them with the squared limit.
float EdgeSquared(const ScreenVertex& a, const ScreenVertex& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

void Append(const ScreenVertex& v, std::vector<float>& out) {
    out.insert(out.end(), {v.x, v.y, v.u, v.v});
}

// Each cut halves the edges and gives four triangles: a longest edge of 1000 pixels goes to 500
// and then 250, which makes 16. The depth limit stops at 4^8 = 65536 triangles, so the recursion
// ends even for coordinates whose edges never become short.
void Subdivide(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
               std::vector<float>& out, int depth) {
    const float longest = std::max({EdgeSquared(a, b), EdgeSquared(b, c), EdgeSquared(c, a)});
    if (longest <= kLongestEdgePixels * kLongestEdgePixels || depth >= 8) {
        for (const ScreenVertex* v : {&a, &b, &c}) {
            Append(*v, out);
        }
        return;
    }
    const ScreenVertex ab = Midpoint(a, b);
    const ScreenVertex bc = Midpoint(b, c);
    const ScreenVertex ca = Midpoint(c, a);
    Subdivide(a, ab, ca, out, depth + 1);
    Subdivide(ab, b, bc, out, depth + 1);
    Subdivide(ca, bc, c, out, depth + 1);
    Subdivide(ab, bc, ca, out, depth + 1);
}

}  // namespace

// Recognises four vertices that form an upright rectangle, which Submit can then fill or copy
// without triangles. `corners` is written on success alone; DrawTriangles depends on that, as it
// passes the batch's own list and appends to it after a refusal.
bool SdlSceneRenderer::AsUprightRectangle(const std::vector<Vertex>& vertices,
                                          const std::vector<int>& indices,
                                          std::vector<float>& corners) {
    if (vertices.size() != 4 || indices.size() != 6) {
        return false;
    }
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // Written as negated comparisons so that a NaN is refused along with a rectangle of no width
    // or height.
    if (!(maxX > minX) || !(maxY > minY)) {
        return false;
    }
    // Every vertex a corner; u depends on x alone and v on y alone.
    std::optional<float> uLeft, uRight, vTop, vBottom;
    // The first value fills the slot and later ones must equal it exactly; a rotated or skewed
    // texture mapping fails here and goes the way of triangles.
    const auto agree = [](std::optional<float>& slot, float value) {
        if (slot && *slot != value) {
            return false;
        }
        slot = value;
        return true;
    };
    for (const Vertex& v : vertices) {
        const bool left = v.position.x == minX;
        const bool top = v.position.y == minY;
        if ((!left && v.position.x != maxX) || (!top && v.position.y != maxY)) {
            return false;
        }
        if (!agree(left ? uLeft : uRight, v.uv.x) || !agree(top ? vTop : vBottom, v.uv.y)) {
            return false;
        }
    }
    if (!uLeft || !uRight || !vTop || !vBottom) {
        return false;
    }
    // The two triangles must cover the rectangle once: their areas add up to it.
    float area = 0.0f;
    // The indices are used unchecked, so callers must pass them in range: DrawMeshes filters its
    // own and DrawQuad's are fixed.
    for (std::size_t t = 0; t < 6; t += 3) {
        const Vec2 a = vertices[static_cast<std::size_t>(indices[t])].position;
        const Vec2 b = vertices[static_cast<std::size_t>(indices[t + 1])].position;
        const Vec2 c = vertices[static_cast<std::size_t>(indices[t + 2])].position;
        const float twice = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        if (twice <= 0.0f) {
            return false;
        }
        area += twice * 0.5f;
    }
    // The tolerance grows with the size: for 100 by 50 pixels, an area of 5000, the sum may be off
    // by 0.5.
    const float rectangle = (maxX - minX) * (maxY - minY);
    if (std::abs(area - rectangle) > rectangle * 1e-4f) {
        return false;
    }
    corners = {minX, minY, *uLeft, *vTop, maxX, maxY, *uRight, *vBottom};
    return true;
}

// Records a batch and draws nothing yet. Vertices come in target pixels, y downwards, with texture
// coordinates already in device order.
void SdlSceneRenderer::DrawTriangles(SDL_Texture* texture, const std::vector<Vertex>& vertices,
                                     const std::vector<int>& indices, ColorF color) {
    if (vertices.empty() || indices.size() < 3) {
        return;
    }
    Batch batch;
    batch.texture = texture;
    batch.tint = ToRgba8(color);
    // The clip is copied by value, because DrawWidgetTree pops the stack's rectangle long before
    // the batch is submitted.
    if (!clipStack_.empty()) {
        const SDL_Rect& top = *clipStack_.back();
        batch.clip = ClipRect{top.x, top.y, top.w, top.h};
    }
    if (AsUprightRectangle(vertices, indices, batch.coordinates)) {
        batch.rectangle = true;
        batches_.push_back(std::move(batch));
        return;
    }
    std::vector<float>& out = batch.coordinates;
    out.reserve(indices.size() * 4);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        ScreenVertex corners[3];
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = vertices[static_cast<std::size_t>(indices[i + k])];
            corners[k] = {v.position.x, v.position.y, v.uv.x, v.uv.y};
        }
        // Without a texture there is nothing to distort, so plain triangles of any size stay
        // whole.
        if (texture == nullptr) {
            for (const ScreenVertex& v : corners) {
                Append(v, out);
            }
        } else {
            Subdivide(corners[0], corners[1], corners[2], out, 0);
        }
    }
    batches_.push_back(std::move(batch));
}

void SdlSceneRenderer::DrawQuad(SDL_Texture* texture, Vec2 worldMin, Vec2 worldMax, Vec2 uvMin,
                                Vec2 uvMax, ColorF color) {
    // The y axis turns over here: worldMin, the lower left, gets the larger target y. uvMin stays
    // attached to worldMin, so the picture keeps its way up.
    const Vec2 a = WorldToTarget(worldMin);
    const Vec2 b = WorldToTarget(worldMax);
    std::vector<Vertex> vertices = {
        {{a.x, a.y}, {uvMin.x, uvMin.y}},
        {{a.x, b.y}, {uvMin.x, uvMax.y}},
        {{b.x, b.y}, {uvMax.x, uvMax.y}},
        {{b.x, a.y}, {uvMax.x, uvMin.y}},
    };
    static const std::vector<int> kQuad = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, vertices, kQuad, color);
}

// Objects come as a flat list, so each is tested with ActiveInHierarchy; the widget walk can use
// ActiveSelf because it does not descend below an inactive parent. Without a main camera no mesh
// is drawn.
void SdlSceneRenderer::DrawMeshes(World& world) {
    const Camera* camera = Camera::Main(world);
    if (camera == nullptr) {
        return;
    }
    struct Item {
        float z;
        const MeshRenderer* renderer;
        const Mesh* mesh;
    };
    std::vector<Item> items;
    for (SceneObject* object : world.Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) {
            continue;
        }
        const auto* renderer = object->GetComponent<MeshRenderer>();
        const auto* filter = object->GetComponent<MeshFilter>();
        if (renderer == nullptr || !renderer->Enabled() || filter == nullptr || !filter->mesh) {
            continue;
        }
        items.push_back({object->Position().z, renderer, filter->mesh.get()});
    }
    // Looking along +z, the farthest mesh is drawn first.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.z > b.z; });

    // The camera answers in its own screen size: if that is 640 wide and the target 1280, x is
    // doubled. A size of zero falls back to a factor of 1, which avoids the division.
    const Screen screen = camera->GetScreen();
    const float scaleX = screen.width > 0 ? static_cast<float>(width_) / screen.width : 1.0f;
    const float scaleY = screen.height > 0 ? static_cast<float>(height_) / screen.height : 1.0f;
    for (const Item& item : items) {
        const SceneObject& object = item.renderer->Object();
        const Mesh& mesh = *item.mesh;
        SDL_Texture* texture = nullptr;
        if (item.renderer->material) {
            texture = DeviceTexture(item.renderer->material->GetTexture("_MainTex"));
        }
        const Vec3 position = object.Position();
        const Vec3 scale = object.LossyScale();
        std::vector<Vertex> vertices;
        vertices.reserve(mesh.vertices.size());
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vec3 local = mesh.vertices[i];
            const Vec3 worldPoint{position.x + local.x * scale.x, position.y + local.y * scale.y,
                                  position.z + local.z * scale.z};
            const Vec3 s = camera->WorldToScreenPoint(worldPoint);
            // A vertex beyond the end of the uv list uses (0, 0), the bottom-left of the picture.
            const Vec2 uv = DeviceUv(i < mesh.uv.size() ? mesh.uv[i] : Vec2{});
            vertices.push_back(
                {{s.x * scaleX, static_cast<float>(height_) - s.y * scaleY}, {uv.x, uv.y}});
        }
        std::vector<int> indices;
        indices.reserve(mesh.triangles.size());
        const auto count = static_cast<std::int32_t>(vertices.size());
        // A triangle with an index out of range is left out whole, since the code that follows
        // reads the vertices unchecked. One or two indices left over at the end are ignored.
        for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const std::int32_t a = mesh.triangles[t];
            const std::int32_t b = mesh.triangles[t + 1];
            const std::int32_t c = mesh.triangles[t + 2];
            if (a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count) {
                indices.insert(indices.end(), {a, b, c});
            }
        }
        DrawTriangles(texture, vertices, indices, {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

// Canvases with a higher sortingOrder are drawn later and lie on top; the stable sort keeps equal
// ones in the world's order.
void SdlSceneRenderer::DrawWidgets(World& world) {
    std::vector<const RootCanvas*> roots;
    for (SceneObject* root : world.Roots()) {
        if (root->IsDestroyed() || !root->ActiveSelf()) {
            continue;
        }
        const auto* canvas = root->GetComponent<RootCanvas>();
        if (canvas != nullptr && canvas->Enabled()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const RootCanvas* a, const RootCanvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const RootCanvas* root : roots) {
        DrawWidgetTree(root->Object());
    }
}

// Draws the object's own graphics and then its children in order, so children lie over their
// parent and later siblings over earlier ones. A mask's clip covers the object itself as well as
// everything below it.
void SdlSceneRenderer::DrawWidgetTree(const SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveSelf()) {
        return;
    }
    const auto* mask = object.GetComponent<RectMask>();
    const auto* rect = object.GetComponent<WidgetRect>();
    bool clipped = false;
    if (mask != nullptr && mask->Enabled() && rect != nullptr) {
        const auto corners = rect->GetWorldCorners();  // bottom-left, top-left, top-right, ...
        const Vec2 topLeft = WorldToTarget({corners[1].x, corners[1].y});
        const Vec2 bottomRight = WorldToTarget({corners[3].x, corners[3].y});
        auto clip = std::make_unique<SDL_Rect>();
        // Rounds outward, so a pixel that is partly inside still shows: 10.4 to 20.2 gives x 10
        // and width 21 - 10 = 11.
        clip->x = static_cast<int>(std::floor(topLeft.x));
        clip->y = static_cast<int>(std::floor(topLeft.y));
        clip->w = std::max(0, static_cast<int>(std::ceil(bottomRight.x)) - clip->x);
        clip->h = std::max(0, static_cast<int>(std::ceil(bottomRight.y)) - clip->y);
        // Each entry is already cut to the one below it, so DrawTriangles needs to read just the
        // top of the stack. Masks that do not meet leave an empty clip, not a missing one, which
        // would mean no clipping.
        if (!clipStack_.empty()) {
            SDL_Rect both{};
            if (SDL_IntersectRect(clipStack_.back().get(), clip.get(), &both) == SDL_TRUE) {
                *clip = both;
            } else {
                *clip = SDL_Rect{0, 0, 0, 0};
            }
        }
        clipStack_.push_back(std::move(clip));
        clipped = true;
    }
    // An empty clip skips the whole subtree but not the pop below; leaving early would keep the
    // clip in force for the siblings.
    const bool nothingVisible = clipped && (clipStack_.back()->w == 0 || clipStack_.back()->h == 0);
    if (!nothingVisible) {
        DrawGraphics(object);
        for (const SceneObject* child : object.Children()) {
            DrawWidgetTree(*child);
        }
    }
    if (clipped) {
        clipStack_.pop_back();
    }
}

// Components are painted in their order on the object. Invisible ones are passed over before
// DeviceTexture is called, so they cause no upload and do not mark their texture as seen.
void SdlSceneRenderer::DrawGraphics(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed() || !component->Enabled()) {
            continue;
        }
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            const ColorF color = image->DrawColor();
            const auto quad = image->Quad();
            if (!quad || color.a <= 0.0f) {
                continue;
            }
            DrawQuad(DeviceTexture(image->sprite), LocalToWorld(object, quad->rect.min),
                     LocalToWorld(object, quad->rect.max), DeviceUv(quad->uv.min),
                     DeviceUv(quad->uv.max), color);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(component.get())) {
            const auto* rect = object.GetComponent<WidgetRect>();
            const ColorF color = raw->DrawColor();
            if (rect == nullptr || color.a <= 0.0f) {
                continue;
            }
            const LocalRect local = rect->Rect();
            DrawQuad(DeviceTexture(raw->texture), LocalToWorld(object, local.min),
                     LocalToWorld(object, local.max), DeviceUv({0.0f, 0.0f}),
                     DeviceUv({1.0f, 1.0f}), color);
        } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(component.get())) {
            DrawParticles(*emitter);
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            const ColorF color = text->DrawColor();
            if (text_ == nullptr || text->text.empty() || color.a <= 0.0f) {
                continue;
            }
            // Canvas units to pixels: the text is laid out in its own units, drawn in pixels.
            const float scale = std::abs(object.LossyScale().y);
            if (scale <= 0.0f) {
                continue;
            }
            // A font size of 20 at scale 1.5 is rendered at 30 pixels; the lower bound keeps tiny
            // text at a size of at least 1.
            const int pixelSize =
                std::max(1, static_cast<int>(std::lround(text->fontSize * scale)));
            // The layout works in canvas units while Measure answers in pixels, so the width is
            // divided back: 90 pixels at scale 1.5 are 60 units.
            const TextLayout layout = text->Layout([&](std::string_view line, float) {
                return static_cast<float>(text_->Measure(line, pixelSize)) / scale;
            });
            for (const TextLine& line : layout.lines) {
                const SdlTextRenderer::Line rendered = text_->Render(line.text, pixelSize);
                if (rendered.texture == nullptr) {
                    continue;
                }
                const Vec2 origin = LocalToWorld(object, line.origin);
                const float boxHeight = layout.lineHeight * scale;
                // Centres the rendered line in its line box: from origin 100, with a box of 36 and
                // a picture of 30 pixels, the bottom is 103. Rounding puts the glyphs on whole
                // pixels, where they are copied texel for texel and stay sharp.
                const float bottom =
                    std::round(origin.y + (boxHeight - static_cast<float>(rendered.height)) * 0.5f);
                const float left = std::round(origin.x);
                DrawQuad(rendered.texture, {left, bottom},
                         {left + static_cast<float>(rendered.width),
                          bottom + static_cast<float>(rendered.height)},
                         // Glyph surfaces are stored top row first.
                         {0.0f, 1.0f}, {1.0f, 0.0f}, color);
            }
        }
    }
}

// Particle positions are used as world positions, without the emitter's own transform. The size is
// the full edge of the square, centred on the particle.
void SdlSceneRenderer::DrawParticles(const ParticleEmitter& emitter) {
    SDL_Texture* texture = DeviceTexture(emitter.texture);  // null: plain coloured squares
    for (const Particle& particle : emitter.Particles()) {
        const float half = particle.size * 0.5f;
        if (half <= 0.0f || particle.color.a <= 0.0f) {
            continue;
        }
        DrawQuad(texture, {particle.position.x - half, particle.position.y - half},
                 {particle.position.x + half, particle.position.y + half}, DeviceUv({0.0f, 0.0f}),
                 DeviceUv({1.0f, 1.0f}), particle.color);
    }
}

// Must run after drawing and before the frame is presented, as SDL does not keep the back buffer's
// content beyond that. Width and height have to match the renderer's output: the null rectangle
// asks for all of it, and the buffer is sized from these two numbers.
bool SaveRendererScreenshot(SDL_Renderer* renderer, int width, int height, const std::string& path,
                            std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing drawn to save";
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> topFirst(rowBytes * static_cast<std::size_t>(height));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, topFirst.data(),
                             static_cast<int>(rowBytes)) != 0) {
        error = std::string("cannot read the frame back: ") + SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> bottomFirst(topFirst.size());
    // SaveRgbaPng is handed the rows bottom first, while SDL reads them top first, so row 0 goes
    // to the last place.
    for (int y = 0; y < height; ++y) {
        std::copy_n(topFirst.begin() + static_cast<std::ptrdiff_t>(rowBytes * y), rowBytes,
                    bottomFirst.begin() + static_cast<std::ptrdiff_t>(rowBytes * (height - 1 - y)));
    }
    return SaveRgbaPng(bottomFirst.data(), width, height, path, &error);
}

}  // namespace engine
