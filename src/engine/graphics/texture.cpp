/*
 * Keeps a texture's pixels on the CPU together with a record of which texels changed since a
 * backend last copied them. Writes go to the texture's own bytes, while reads go through the live
 * bytes, which may be an owner's vector while sharing lasts. Changing pixels marks nothing for
 * upload: Apply raises the version and notes the changed area, as a few disjoint rectangles or as
 * the whole picture. Both resize calls mark everything as changed but leave the version alone, so
 * an Apply has to follow them.
 */
#include "engine/graphics/texture.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/graphics/texture_limits.hpp"

namespace engine {

namespace {

// Both branches give an index in 0..size-1, provided size is positive. With size 4, index -1 wraps
// to 3 because C++ leaves a negative remainder (-1), while clamping gives 0.
int ClampOrWrap(int i, int size, WrapMode mode) {
    if (mode == WrapMode::Repeat) {
        const int m = i % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(i, 0, size - 1);
}

int SanitizedSize(int n) {
    return n < 0 ? 0 : n;
}

// Callers check sizes from outside against the limits first; this is the last guard, before the
// allocation that a bad size would turn into an out-of-memory abort.
void RequireWithinLimits(int width, int height) {
    // Negative sides are zeroed before the test, since FitsTextureLimits refuses them: -5 x 10
    // counts as 0 x 10 and passes.
    if (!FitsTextureLimits(SanitizedSize(width), SanitizedSize(height))) {
        throw std::length_error("Texture: " + TextureSizeRefusal(width, height));
    }
}

}  // namespace

// Empty rectangles must be left out of the min/max: a default (0,0,0,0) joined with (5,5,8,8)
// would otherwise stretch to (0,0,8,8). Bounds relies on this, as it starts from an empty
// rectangle.
TexelRect TexelRect::Union(const TexelRect& other) const {
    if (other.IsEmpty()) {
        return *this;
    }
    if (IsEmpty()) {
        return other;
    }
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
            std::max(y1, other.y1)};
}

TexelRect TexelRect::Intersect(const TexelRect& other) const {
    const TexelRect both{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                         std::min(y1, other.y1)};
    // Rectangles that miss each other give inverted corners, so every empty result is replaced by
    // the same all-zero one.
    return both.IsEmpty() ? TexelRect{} : both;
}

void TexelRegion::Add(TexelRect rect) {
    if (rect.IsEmpty()) {
        return;
    }
    // Each merge grows the rectangle, which may then overlap one already passed, so the scan
    // starts again. With (3,1,4,2) and (0,0,1,3) stored, adding (0,0,4,1) meets only the second;
    // their box (0,0,4,3) then takes in the first. Rectangles that merely share an edge stay
    // separate.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (!rects_[i].Intersect(rect).IsEmpty()) {
                rect = rect.Union(rects_[i]);
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(rect);
    if (rects_.size() > kMostRects) {
        rects_.assign(1, Bounds());
    }
}

// The plain sum counts each texel once because Add keeps the rectangles disjoint.
std::int64_t TexelRegion::Area() const {
    std::int64_t area = 0;
    for (const TexelRect& r : rects_) {
        area += r.Area();
    }
    return area;
}

TexelRect TexelRegion::Bounds() const {
    TexelRect all;
    for (const TexelRect& r : rects_) {
        all = all.Union(r);
    }
    return all;
}

void Texture::Apply(std::span<const TexelRect> changed) {
    ++applyCount_;
    ++version_;
    // Once everything is marked, rectangles add nothing until MarkSent clears the flag; the
    // version has still gone up.
    if (allChanged_) {
        return;
    }
    const TexelRect whole{0, 0, width_, height_};
    for (const TexelRect& rect : changed) {
        changed_.Add(rect.Intersect(whole));
    }
    // A single rectangle covering the texture is turned into the flag, so later calls return
    // early.
    if (changed_.Rects().size() == 1 && changed_.Rects()[0] == whole) {
        allChanged_ = true;
        changed_.Clear();
    }
}

// The comma expression runs the size check while width_, the first member, is initialised, so an
// oversized request throws before bytes_ allocates.
Texture::Texture(int width, int height, TextureFormat format)
    : width_((RequireWithinLimits(width, height), SanitizedSize(width))),
      height_(SanitizedSize(height)),
      format_(format),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u) {}

bool Texture::LoadRawTextureData(std::span<const std::uint8_t> data) {
    if (data.size() != bytes_.own.size()) {
        return false;
    }
    if (bytes_.SharesLive() && data.data() == bytes_.shared->data()) {
        StopSharing();  // the shared bytes are these very bytes: taking them in is the copy
        return true;
    }
    // The shared bytes need no copying here, as the new data replaces the whole picture.
    bytes_.shared = nullptr;
    std::copy(data.begin(), data.end(), bytes_.own.begin());
    return true;
}

bool Texture::ShareBytes(std::vector<std::uint8_t>& owner) {
    if (owner.size() != bytes_.own.size()) {
        return false;
    }
    bytes_.shared = &owner;
    return true;
}

void Texture::StopSharing() {
    // Sizes are equal while sharing is live, so the copy fits without reallocating. If the owner's
    // vector has another size, the texture's own bytes stay as they are.
    if (bytes_.SharesLive()) {
        std::copy(bytes_.shared->begin(), bytes_.shared->end(), bytes_.own.begin());
    }
    bytes_.shared = nullptr;
}

std::size_t Texture::Offset(int x, int y) const {
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           4u;
}

ColorF Texture::GetPixel(int x, int y) const {
    // An empty texture has no valid index: wrapping would divide by zero and clamping would get an
    // upper bound of -1.
    if (width_ == 0 || height_ == 0) {
        return {};
    }
    const std::uint8_t* p = RawData().data() + Offset(ClampOrWrap(x, width_, wrapMode),
                                                      ClampOrWrap(y, height_, wrapMode));
    if (format_ == TextureFormat::ARGB32) {
        return ToColorF(Rgba8{p[1], p[2], p[3], p[0]});
    }
    return ToColorF(Rgba8{p[0], p[1], p[2], p[3]});
}

void Texture::SetPixel(int x, int y, ColorF color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // Sharing ends only after the range check, so an ignored write leaves it in place. The owner's
    // bytes are copied first, which keeps the other pixels as last read.
    StopSharing();
    const Rgba8 c = ToRgba8(color);
    std::uint8_t* p = &bytes_.own[Offset(x, y)];
    if (format_ == TextureFormat::ARGB32) {
        p[0] = c.a;
        p[1] = c.r;
        p[2] = c.g;
        p[3] = c.b;
    } else {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
}

std::vector<ColorF> Texture::GetPixels() const {
    std::vector<ColorF> out;
    out.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            out.push_back(GetPixel(x, y));
        }
    }
    return out;
}

bool Texture::SetPixels(std::span<const ColorF> colors) {
    if (colors.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        return false;
    }
    StopSharing();
    std::size_t i = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            SetPixel(x, y, colors[i++]);
        }
    }
    return true;
}

void Texture::Resize(int width, int height) {
    RequireWithinLimits(width, height);
    // Dropped without a copy, because the assign below zeroes the contents anyway.
    bytes_.shared = nullptr;
    width_ = SanitizedSize(width);
    height_ = SanitizedSize(height);
    bytes_.own.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
    allChanged_ = true;
    changed_.Clear();
}

Texture::RawBytes Texture::ResizeForOverwrite(int width, int height) {
    RequireWithinLimits(width, height);
    const int newWidth = SanitizedSize(width);
    const int newHeight = SanitizedSize(height);
    // The one allocation comes before any member changes, so a failure leaves the texture as it
    // was. These bytes are not initialised.
    RawBytes next;
    next.resize(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4u);
    StopSharing();  // the old bytes handed back are the ones last read
    width_ = newWidth;
    height_ = newHeight;
    bytes_.own.swap(next);
    // Old rectangles were clipped to the former size, so they are dropped in favour of a full
    // upload.
    allChanged_ = true;
    changed_.Clear();
    return next;
}

}  // namespace engine
