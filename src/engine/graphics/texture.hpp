#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/types.hpp"

namespace engine {

enum class TextureFormat { RGBA32, ARGB32 };  // byte order of one pixel in memory
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// A rectangle of texels: columns x0..x1-1 and rows y0..y1-1 (rows from the bottom).
struct TexelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t Area() const {
        return IsEmpty() ? 0 : std::int64_t{x1 - x0} * std::int64_t{y1 - y0};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    TexelRect Union(const TexelRect& other) const;
    TexelRect Intersect(const TexelRect& other) const;
    friend bool operator==(const TexelRect&, const TexelRect&) = default;
};

// Texels as a few rectangles that do not overlap: a rectangle added over others merges with
// them into their bounding box, and beyond kMostRects all become one.
class TexelRegion {
  public:
    static constexpr std::size_t kMostRects = 16;

    void Add(TexelRect rect);
    void Clear() { rects_.clear(); }
    bool IsEmpty() const { return rects_.empty(); }
    std::span<const TexelRect> Rects() const { return rects_; }
    std::int64_t Area() const;
    TexelRect Bounds() const;

  private:
    std::vector<TexelRect> rects_;
};

// A CPU-side texture that a backend mirrors on the graphics device. Pixel (x, y) is row y from the
// bottom (v = 0), column x from the left (u = 0). Apply() marks the pixels for upload; backends
// upload a texture only when its version changed since they last saw it.
class Texture {
  public:
    // Pixel storage whose growth leaves new bytes unwritten instead of clearing them first.
    template <typename T>
    struct ForOverwriteAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = ForOverwriteAllocator<U>;
        };
        ForOverwriteAllocator() = default;
        template <typename U>
        explicit ForOverwriteAllocator(const ForOverwriteAllocator<U>&) {}
        template <typename U>
        void construct(U* p) {
            ::new (static_cast<void*>(p)) U;
        }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using RawBytes = std::vector<std::uint8_t, ForOverwriteAllocator<std::uint8_t>>;

    // Negative sides count as 0; a size beyond the limits (texture_limits.hpp) throws
    // std::length_error before anything is allocated.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }

    // Raw bytes in the texture's own format, rows from the bottom, no padding.
    std::span<std::uint8_t> RawData() { return bytes_.Live(); }
    std::span<const std::uint8_t> RawData() const { return bytes_.Live(); }
    // Replaces the raw bytes; false (and nothing changes) when the size does not match.
    bool LoadRawTextureData(std::span<const std::uint8_t> data);

    // Reads its pixels from `owner` in place, for an owner that keeps the picture's bytes itself
    // and would otherwise copy each change into the texture before every upload. The owner keeps
    // the vector alive until it calls StopSharing (its buffer may move or be swapped: the texture
    // reads through the vector). While the vector's size is not the texture's, the texture reads
    // its own bytes instead. Writes through the texture's own calls (LoadRawTextureData,
    // SetPixel(s), Resize) stop the sharing first, so only the owner writes shared bytes. False
    // (and nothing changes) when the sizes differ.
    bool ShareBytes(std::vector<std::uint8_t>& owner);
    // Takes the shared bytes into the texture's own storage and reads those from now on.
    void StopSharing();
    bool SharesBytesOf(const std::vector<std::uint8_t>& owner) const {
        return bytes_.shared == &owner;
    }

    // Pixels as colours; positions outside the texture clamp or wrap by the wrap mode.
    ColorF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, ColorF color);  // ignored outside the texture
    std::vector<ColorF> GetPixels() const;
    // False (and nothing changes) unless there is exactly one colour per pixel.
    bool SetPixels(std::span<const ColorF> colors);

    // Sends the pixels to the device at the next render; counted so that tests can see uploads.
    void Apply() {
        ++applyCount_;
        ++version_;
        allChanged_ = true;
        changed_.Clear();
    }
    // Sends only the texels of `changed` (clipped to the texture): the rest is as last sent.
    void Apply(const TexelRect& changed) { Apply(std::span<const TexelRect>(&changed, 1)); }
    void Apply(std::span<const TexelRect> changed);
    // What changed since the backend last brought its copy up to date (MarkSent): everything,
    // or the texels of these rectangles, which do not overlap.
    bool AllChanged() const { return allChanged_; }
    std::span<const TexelRect> ChangedRects() const { return changed_.Rects(); }
    void MarkSent() {
        allChanged_ = false;
        changed_.Clear();
    }
    int ApplyCount() const { return applyCount_; }
    std::uint64_t Version() const { return version_; }

    // Reallocates to a new size; the contents become transparent black. Limits as for the
    // constructor.
    void Resize(int width, int height);
    // Reallocates to a new size without clearing and hands back the old bytes, for a caller that
    // computes every new byte from the old ones: it writes all of them before the next Apply().
    // Limits as for the constructor; on failure (std::length_error, std::bad_alloc) nothing
    // changes.
    RawBytes ResizeForOverwrite(int width, int height);

    FilterMode filterMode = FilterMode::Point;
    WrapMode wrapMode = WrapMode::Clamp;
    bool readable = true;
    std::string name;

  private:
    // The texture's bytes: its own, or while it shares, an owner's read in place. A copy (moves
    // copy too) holds the bytes it was made from as its own and reads no one else's.
    struct Bytes {
        Bytes() = default;
        explicit Bytes(std::size_t size) : own(size, 0) {}
        Bytes(const Bytes& other) : own(other.Live().begin(), other.Live().end()) {}
        Bytes& operator=(const Bytes& other) {
            if (this != &other) {
                RawBytes copy(other.Live().begin(), other.Live().end());
                own.swap(copy);
                shared = nullptr;
            }
            return *this;
        }
        ~Bytes() = default;

        bool SharesLive() const { return shared != nullptr && shared->size() == own.size(); }
        std::span<std::uint8_t> Live() {
            return SharesLive() ? std::span<std::uint8_t>(*shared) : std::span(own);
        }
        std::span<const std::uint8_t> Live() const {
            return SharesLive() ? std::span<const std::uint8_t>(*shared) : std::span(own);
        }

        RawBytes own;
        std::vector<std::uint8_t>* shared = nullptr;
    };

    std::size_t Offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    Bytes bytes_;
    int applyCount_ = 0;
    std::uint64_t version_ = 1;
    bool allChanged_ = true;
    TexelRegion changed_;
};

// Textures are shared between the scene and the components that use them.
using TextureHandle = std::shared_ptr<Texture>;

inline TextureHandle MakeTexture(int width, int height,
                                 TextureFormat format = TextureFormat::RGBA32) {
    return std::make_shared<Texture>(width, height, format);
}

}  // namespace engine
