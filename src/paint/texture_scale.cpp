#include "paint/texture_scale.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <thread>

#include "engine/graphics/texture_limits.hpp"

namespace paint {

namespace {

using engine::ColorF;

// Working state shared by the calling thread and its workers. Everything is set before the first
// worker starts and read-only until the last one has finished, except that each worker writes its
// own rows of the result and counts itself in finishCount under the mutex.
std::vector<ColorF> texColors;  // source pixels, pixel (x, y) at x + y * w
int w = 0;                      // source width
int h = 0;                      // source height
float ratioX = 0.0f;            // source columns per result column
float ratioY = 0.0f;            // source rows per result row
int w2 = 0;                     // result width
int finishCount = 0;            // row slices finished in the current call

// The result goes straight into the resized texture's bytes, pixel (x, y) at (x + y * w2) * 4,
// in its own format: each colour is converted as soon as it is computed instead of being kept
// in a second, four times larger buffer first.
std::uint8_t* resultBytes = nullptr;
bool resultArgb = false;

// Per-column values of the current call, computed once instead of once per row.
std::vector<float> columnOffset;  // point: ratioX * x
std::vector<int> columnFloor;     // bilinear: the left source column of result column x
std::vector<float> columnLerp;    // bilinear: the weight of its right neighbour

// Guards finishCount; created on first use and kept for the life of the process.
std::mutex& FinishMutex() {
    static std::mutex mutex;
    return mutex;
}

// Held for a whole call, since the state above belongs to one scaling at a time.
std::mutex callMutex;

template <typename T>
void Release(std::vector<T>& buffer) {
    std::vector<T>().swap(buffer);
}

constexpr std::array<float, 256> kByteToChannel = [] {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[static_cast<std::size_t>(i)] = engine::ByteToChannel(static_cast<std::uint8_t>(i));
    }
    return table;
}();

// The texture's pixels as colours, row after row; the same values as Texture::GetPixels without
// its per-pixel wrap handling, which never applies to positions inside the texture.
void ReadColors(const engine::Texture& tex, std::vector<ColorF>& out) {
    const std::span<const std::uint8_t> bytes = tex.RawData();
    const std::size_t count = bytes.size() / 4u;
    out.resize(count);
    const bool argb = tex.Format() == engine::TextureFormat::ARGB32;
    const int r = argb ? 1 : 0;
    const int g = argb ? 2 : 1;
    const int b = argb ? 3 : 2;
    const int a = argb ? 0 : 3;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &bytes[i * 4u];
        out[i] = {kByteToChannel[p[r]], kByteToChannel[p[g]], kByteToChannel[p[b]],
                  kByteToChannel[p[a]]};
    }
}

// One colour as four float lanes r, g, b, a, so that a pixel's channels go through the vector unit
// together; each lane does the same IEEE operations as the scalar code, so the results are equal.
using ColorLanes = float __attribute__((vector_size(16)));
using IntLanes = std::int32_t __attribute__((vector_size(16)));

inline ColorLanes Lanes(const ColorF& c) {
    ColorLanes lanes;
    std::memcpy(&lanes, &c, sizeof lanes);
    return lanes;
}

// ColorLerpUnclamped on lanes.
inline ColorLanes LerpLanes(ColorLanes c1, ColorLanes c2, float value) {
    return c1 + (c2 - c1) * value;
}

// engine::ChannelToByte on every lane, in integer selects where float compares would not
// vectorize: non-negative floats order like their bit patterns, so clamping the bits to those
// of 0 and 1 clamps the value; negatives and NaNs give 0. Checked equal to it for every float.
template <bool kArgb>
inline void StorePixel(std::uint8_t* p, ColorLanes c) {
    constexpr std::int32_t kOneBits = 0x3f800000;
    constexpr std::int32_t kInfinityBits = 0x7f800000;
    const auto bits = std::bit_cast<IntLanes>(c);
    IntLanes clamped = bits < 0 ? 0 : bits;
    clamped = clamped > kOneBits ? kOneBits : clamped;
    clamped = bits > kInfinityBits ? 0 : clamped;
    const IntLanes b =
        __builtin_convertvector(std::bit_cast<ColorLanes>(clamped) * 255.0f, IntLanes);
    if constexpr (kArgb) {
        p[0] = static_cast<std::uint8_t>(b[3]);
        p[1] = static_cast<std::uint8_t>(b[0]);
        p[2] = static_cast<std::uint8_t>(b[1]);
        p[3] = static_cast<std::uint8_t>(b[2]);
    } else {
        p[0] = static_cast<std::uint8_t>(b[0]);
        p[1] = static_cast<std::uint8_t>(b[1]);
        p[2] = static_cast<std::uint8_t>(b[2]);
        p[3] = static_cast<std::uint8_t>(b[3]);
    }
}

template <bool kArgb>
void PointRows(TextureScale::ThreadData rows) {
    const ColorF* const source = texColors.data();
    const float* const offsets = columnOffset.data();
    for (int y = rows.start; y < rows.end; ++y) {
        const int sourceRow = std::min(static_cast<int>(ratioY * static_cast<float>(y)), h - 1);
        const std::ptrdiff_t thisY = static_cast<std::ptrdiff_t>(sourceRow) * w;
        const float thisYAsFloat = static_cast<float>(thisY);
        // Far up a tall source the float sum loses its fraction and may round onto the next row
        // (or past the end of the last one); stay on the row instead.
        const std::ptrdiff_t rowLast = thisY + w - 1;
        std::uint8_t* const out = resultBytes + static_cast<std::ptrdiff_t>(y) * w2 * 4;
        for (int x = 0; x < w2; ++x) {
            const auto column = static_cast<std::ptrdiff_t>(thisYAsFloat + offsets[x]);
            StorePixel<kArgb>(out + x * 4, Lanes(source[std::min(column, rowLast)]));
        }
    }
}

template <bool kArgb>
void BilinearRows(TextureScale::ThreadData rows) {
    const ColorF* const source = texColors.data();
    const int* const lefts = columnFloor.data();
    const float* const weights = columnLerp.data();
    for (int y = rows.start; y < rows.end; ++y) {
        const float sourceY = static_cast<float>(y) * ratioY;
        const int yFloor = std::min(static_cast<int>(std::floor(sourceY)), h - 2);
        const float yLerp = sourceY - static_cast<float>(yFloor);
        const ColorF* const row1 = source + static_cast<std::ptrdiff_t>(yFloor) * w;
        const ColorF* const row2 = row1 + w;
        std::uint8_t* const out = resultBytes + static_cast<std::ptrdiff_t>(y) * w2 * 4;
        for (int x = 0; x < w2; ++x) {
            const int left = lefts[x];
            const float xLerp = weights[x];
            const ColorLanes top = LerpLanes(Lanes(row1[left]), Lanes(row1[left + 1]), xLerp);
            const ColorLanes bottom = LerpLanes(Lanes(row2[left]), Lanes(row2[left + 1]), xLerp);
            StorePixel<kArgb>(out + x * 4, LerpLanes(top, bottom, yLerp));
        }
    }
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The reason a call is refused, or empty when it is within the limits.
std::string Refusal(const engine::TextureHandle& tex, int newWidth, int newHeight,
                    bool useBilinear) {
    if (!tex) {
        return "TextureScale: no texture to scale";
    }
    if (newWidth < 1 || newHeight < 1) {
        return "TextureScale: cannot scale to " + SizeText(newWidth, newHeight) +
               ", the result needs at least 1 x 1 pixels";
    }
    if (!engine::FitsTextureLimits(newWidth, newHeight)) {
        return "TextureScale: cannot scale to " + SizeText(newWidth, newHeight) + ": " +
               engine::TextureSizeRefusal(newWidth, newHeight);
    }
    if (useBilinear && (tex->Width() < 2 || tex->Height() < 2)) {
        return "TextureScale: bilinear scaling needs a source of at least 2 x 2 pixels, got " +
               SizeText(tex->Width(), tex->Height());
    }
    if (tex->Width() < 1 || tex->Height() < 1) {
        return "TextureScale: cannot scale an empty texture of " +
               SizeText(tex->Width(), tex->Height());
    }
    return {};
}

}  // namespace

bool TextureScale::Point(const engine::TextureHandle& tex, int newWidth, int newHeight,
                         engine::Log& log) {
    return ThreadedScale(tex, newWidth, newHeight, false, log);
}

bool TextureScale::Bilinear(const engine::TextureHandle& tex, int newWidth, int newHeight,
                            engine::Log& log) {
    return ThreadedScale(tex, newWidth, newHeight, true, log);
}

bool TextureScale::ThreadedScale(const engine::TextureHandle& tex, int newWidth, int newHeight,
                                 bool useBilinear, engine::Log& log) {
    return ThreadedScale(tex, newWidth, newHeight, useBilinear, log, ProcessorCount());
}

bool TextureScale::ThreadedScale(const engine::TextureHandle& tex, int newWidth, int newHeight,
                                 bool useBilinear, engine::Log& log, int processorCount) {
    if (const std::string refusal = Refusal(tex, newWidth, newHeight, useBilinear);
        !refusal.empty()) {
        log.Error(refusal);
        return false;
    }
    const std::lock_guard call(callMutex);

    const int width = tex->Width();
    const int height = tex->Height();
    try {
        ReadColors(*tex, texColors);
        columnOffset.resize(useBilinear ? 0u : static_cast<std::size_t>(newWidth));
        columnFloor.resize(useBilinear ? static_cast<std::size_t>(newWidth) : 0u);
        columnLerp.resize(useBilinear ? static_cast<std::size_t>(newWidth) : 0u);
        // The source is all in texColors now, so the texture can take its new size already.
        tex->Resize(newWidth, newHeight);
    } catch (const std::bad_alloc&) {
        Release(texColors);
        Release(columnOffset);
        Release(columnFloor);
        Release(columnLerp);
        log.Error("TextureScale: not enough memory to scale " + SizeText(width, height) + " to " +
                  SizeText(newWidth, newHeight));
        return false;
    }

    if (useBilinear) {
        // Over (size - 1) so that the interpolation never needs a pixel past the last one.
        ratioX = 1.0f / (static_cast<float>(newWidth) / static_cast<float>(width - 1));
        ratioY = 1.0f / (static_cast<float>(newHeight) / static_cast<float>(height - 1));
    } else {
        ratioX = static_cast<float>(width) / static_cast<float>(newWidth);
        ratioY = static_cast<float>(height) / static_cast<float>(newHeight);
    }
    w = width;
    h = height;
    w2 = newWidth;
    resultBytes = tex->RawData().data();
    resultArgb = tex->Format() == engine::TextureFormat::ARGB32;

    for (int x = 0; x < newWidth; ++x) {
        const float sourceX = static_cast<float>(x) * ratioX;
        const auto i = static_cast<std::size_t>(x);
        if (useBilinear) {
            // Float rounding must not push the left column onto the last one.
            const int left = std::min(static_cast<int>(std::floor(sourceX)), w - 2);
            columnFloor[i] = left;
            columnLerp[i] = sourceX - static_cast<float>(left);
        } else {
            columnOffset[i] = sourceX;
        }
    }

    {
        const std::lock_guard lock(FinishMutex());
        finishCount = 0;
    }
    void (*const worker)(ThreadData) = useBilinear ? &BilinearScale : &PointScale;
    const std::vector<ThreadData> slices = Slices(processorCount, newHeight);
    const int cores = static_cast<int>(slices.size());
    {
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i + 1 < slices.size(); ++i) {
            try {
                workers.emplace_back(worker, slices[i]);
            } catch (const std::exception&) {
                // No thread (or no room to keep one): the slice still has to be done, here.
                worker(slices[i]);
            }
        }
        worker(slices.back());
        if (cores >= 2) {
            for (;;) {
                {
                    const std::lock_guard lock(FinishMutex());
                    if (finishCount >= cores) {
                        break;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }  // the workers have all counted themselves; joining them here only reaps the threads

    tex->Apply();

    // The buffers can be large; keep none of them between calls.
    resultBytes = nullptr;
    Release(texColors);
    Release(columnOffset);
    Release(columnFloor);
    Release(columnLerp);
    return true;
}

engine::ColorF TextureScale::ColorLerpUnclamped(engine::ColorF c1, engine::ColorF c2, float value) {
    return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value,
            c1.b + (c2.b - c1.b) * value, c1.a + (c2.a - c1.a) * value};
}

std::vector<TextureScale::ThreadData> TextureScale::Slices(int processorCount, int newHeight) {
    if (newHeight < 1) {
        return {};
    }
    const int cores = std::min(processorCount, newHeight);
    if (cores < 2) {
        return {ThreadData{0, newHeight}};
    }
    const int slice = newHeight / cores;
    std::vector<ThreadData> slices;
    slices.reserve(static_cast<std::size_t>(cores));
    for (int i = 0; i < cores - 1; ++i) {
        slices.push_back({slice * i, slice * (i + 1)});
    }
    slices.push_back({slice * (cores - 1), newHeight});
    return slices;
}

int TextureScale::ProcessorCount() {
    return static_cast<int>(std::thread::hardware_concurrency());
}

void TextureScale::PointScale(ThreadData rows) {
    if (resultArgb) {
        PointRows<true>(rows);
    } else {
        PointRows<false>(rows);
    }
    MarkFinished();
}

void TextureScale::BilinearScale(ThreadData rows) {
    if (resultArgb) {
        BilinearRows<true>(rows);
    } else {
        BilinearRows<false>(rows);
    }
    MarkFinished();
}

void TextureScale::MarkFinished() {
    const std::lock_guard lock(FinishMutex());
    ++finishCount;
}

}  // namespace paint
