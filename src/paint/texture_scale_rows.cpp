/*
 * Does the pixel arithmetic of texture scaling, one row at a time. For bilinear results, source
 * bytes become float rows blended between neighbouring columns, either by BytesToColors followed
 * by LerpColumns or by LerpColumnsFromBytes alone; LerpRowsToBytes then blends two such rows and
 * turns them back into bytes. Point scaling needs only GatherRow, which copies pixels unchanged.
 * The vertical and point kernels pick AVX2 at run time when the caller allows it and the processor
 * has it. They share only a constant table and a cached processor check, so threads can work at
 * once on separate output rows.
 */
#include "paint/texture_scale_rows.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/types.hpp"

#include "paint/kernels/vector_unit.hpp"

#if FP_PAINT_X86_VECTORS
#include <immintrin.h>
#endif

namespace paint::scale_rows {

namespace {

// Filled at compile time with one entry for each value a byte can hold, so a lookup needs no range
// check; byte 51, for example, gives about 0.2.
constexpr std::array<float, 256> kByteToChannel = [] {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[static_cast<std::size_t>(i)] = engine::ByteToChannel(static_cast<std::uint8_t>(i));
    }
    return table;
}();

#if FP_PAINT_X86_VECTORS

// engine::ChannelToByte on four lanes: max(c, 0) gives 0 for a NaN (the second operand wins),
// min(.., 1) * 255 is exactly 255 at 1 and above, truncation does the rest.
inline __m128i ChannelsToInts(__m128 c) {
    // The operand order matters: with c second, the max would pass a NaN on, the min would turn it
    // into 1, and the byte would come out as 255 instead of 0.
    const __m128 clamped = _mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    return _mm_cvttps_epi32(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)));
}

// Multiply and add are two separately rounded steps, in the same order as in the AVX2 and scalar
// forms. A fused multiply-add rounds once and could tip a value across a truncation boundary, so
// the paths would no longer agree byte for byte.
inline __m128 LerpLanes(__m128 from, __m128 to, __m128 weight) {
    return _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), weight));
}

void LerpRowsToBytesSse2(const float* top, const float* bottom, float weight, std::size_t pixels,
                         std::uint8_t* out) {
    const __m128 w = _mm_set1_ps(weight);
    std::size_t x = 0;
    // Each turn reads 16 floats from both rows and writes 16 bytes. The test adds to x because
    // pixels - 4 would wrap round for rows shorter than four pixels.
    for (; x + 4 <= pixels; x += 4) {
        const float* t = top + x * 4;
        const float* b = bottom + x * 4;
        const __m128i p0 = ChannelsToInts(LerpLanes(_mm_loadu_ps(t), _mm_loadu_ps(b), w));
        const __m128i p1 = ChannelsToInts(LerpLanes(_mm_loadu_ps(t + 4), _mm_loadu_ps(b + 4), w));
        const __m128i p2 = ChannelsToInts(LerpLanes(_mm_loadu_ps(t + 8), _mm_loadu_ps(b + 8), w));
        const __m128i p3 = ChannelsToInts(LerpLanes(_mm_loadu_ps(t + 12), _mm_loadu_ps(b + 12), w));
        // Every lane is 0..255 already, so the saturating packs only narrow.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), bytes);
    }
    for (; x < pixels; ++x) {
        const __m128i p =
            ChannelsToInts(LerpLanes(_mm_loadu_ps(top + x * 4), _mm_loadu_ps(bottom + x * 4), w));
        // The up to three leftover pixels are packed singly and only the low four bytes are kept;
        // a full 16-byte store here would write past the end of the row.
        const std::int32_t bytes =
            _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(p, p), _mm_setzero_si128()));
        std::memcpy(out + x * 4, &bytes, 4);
    }
}

// Two pixels of LerpRowsToBytesSse2 per 256-bit register, lane by lane the same operations.
__attribute__((target("avx2"))) inline __m256i LerpToIntsAvx2(const float* top, const float* bottom,
                                                              __m256 weight) {
    const __m256 from = _mm256_loadu_ps(top);
    const __m256 to = _mm256_loadu_ps(bottom);
    const __m256 c = _mm256_add_ps(from, _mm256_mul_ps(_mm256_sub_ps(to, from), weight));
    const __m256 clamped =
        _mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    return _mm256_cvttps_epi32(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)));
}

// Needs a processor with AVX2, so callers must ask HasAvx2 first. The rest of the row goes to the
// SSE2 version: of 13 pixels, 8 are done here, then 4 as a block and 1 singly.
__attribute__((target("avx2"))) void LerpRowsToBytesAvx2(const float* top, const float* bottom,
                                                         float weight, std::size_t pixels,
                                                         std::uint8_t* out) {
    const __m256 w = _mm256_set1_ps(weight);
    // packs and packus work per 128-bit half; this puts the eight pixels back in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::size_t x = 0;
    for (; x + 8 <= pixels; x += 8) {
        const float* t = top + x * 4;
        const float* b = bottom + x * 4;
        const __m256i p01 = LerpToIntsAvx2(t, b, w);
        const __m256i p23 = LerpToIntsAvx2(t + 8, b + 8, w);
        const __m256i p45 = LerpToIntsAvx2(t + 16, b + 16, w);
        const __m256i p67 = LerpToIntsAvx2(t + 24, b + 24, w);
        // After both packs the low half holds pixels 0, 2, 4, 6 and the high half 1, 3, 5, 7,
        // which is why the permutation takes its indexes alternately from the two halves.
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_packs_epi32(p01, p23), _mm256_packs_epi32(p45, p67));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4),
                            _mm256_permutevar8x32_epi32(bytes, order));
    }
    LerpRowsToBytesSse2(top + x * 4, bottom + x * 4, weight, pixels - x, out + x * 4);
}

// GatherRow eight pixels at a time: the same float sums, truncated (every index is below 2^26,
// far inside 32 bits), capped at the row's last pixel. The indexes never fall from left to
// right, so when the eight lie within eight neighbouring source pixels (always, when enlarging)
// those are loaded at once and put in place; otherwise they are fetched one by one.
__attribute__((target("avx2"))) std::size_t GatherRowAvx2(std::span<const std::uint8_t> source,
                                                          float rowStart, std::ptrdiff_t rowLast,
                                                          const float* offsets, std::size_t pixels,
                                                          std::uint8_t* out) {
    const __m256 start = _mm256_set1_ps(rowStart);
    const __m256i last = _mm256_set1_epi32(static_cast<std::int32_t>(rowLast));
    const int* const base = reinterpret_cast<const int*>(source.data());
    const auto sourcePixels = static_cast<std::int64_t>(source.size() / 4);
    std::size_t x = 0;
    for (; x + 8 <= pixels; x += 8) {
        // Only the upper end is capped, so rowStart plus the offset must not be negative.
        const __m256i column = _mm256_min_epi32(
            _mm256_cvttps_epi32(_mm256_add_ps(start, _mm256_loadu_ps(offsets + x))), last);
        const std::int32_t first = _mm256_cvtsi256_si32(column);
        const std::int32_t eighth = _mm256_extract_epi32(column, 7);
        __m256i bytes;
        // The first test keeps the relative indexes within 0..7, the second keeps the 32-byte load
        // inside the source. Columns 10,10,11,11,12,12,13,13 load pixels 10 to 17 and pick
        // 0,0,1,1,2,2,3,3; near the end of the source the gather below takes over.
        if (eighth - first < 8 && std::int64_t{first} + 8 <= sourcePixels) {
            const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + first));
            bytes = _mm256_permutevar8x32_epi32(near,
                                                _mm256_sub_epi32(column, _mm256_set1_epi32(first)));
        } else {
            bytes = _mm256_i32gather_epi32(base, column, 4);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4), bytes);
    }
    // The number of pixels done, a multiple of eight; GatherRow continues from there.
    return x;
}

bool HasAvx2() {
    // The processor is asked once, on the first call; initialisation of a local static is
    // thread-safe, so workers may arrive here together.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#else

inline std::uint8_t LerpChannelToByte(float from, float to, float weight) {
    return engine::ChannelToByte(from + (to - from) * weight);
}

#endif

}  // namespace

void BytesToColors(std::span<const std::uint8_t> bytes, std::span<float> colors) {
    // Counts channels, not pixels, and stops at the shorter span.
    const std::size_t count = std::min(bytes.size(), colors.size());
    const std::uint8_t* in = bytes.data();
    float* out = colors.data();
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = kByteToChannel[in[i]];
    }
}

void LerpColumns(std::span<const float> row, std::span<const int> lefts,
                 std::span<const float> weights, std::span<float> out) {
    // The length of weights is not part of this minimum, so it must cover the same pixels. Each
    // left also needs a right neighbour: in a row of 10 source pixels the largest valid index is
    // 8.
    const std::size_t pixels = std::min(lefts.size(), out.size() / 4);
    const float* source = row.data();
    float* result = out.data();
    for (std::size_t x = 0; x < pixels; ++x) {
        const float* left = source + static_cast<std::ptrdiff_t>(lefts[x]) * 4;
#if FP_PAINT_X86_VECTORS
        const __m128 from = _mm_loadu_ps(left);
        const __m128 to = _mm_loadu_ps(left + 4);
        _mm_storeu_ps(result + x * 4, LerpLanes(from, to, _mm_set1_ps(weights[x])));
#else
        for (int c = 0; c < 4; ++c) {
            result[x * 4 + c] = left[c] + (left[4 + c] - left[c]) * weights[x];
        }
#endif
    }
}

// Costs eight table lookups per result pixel, while converting the row first costs four per source
// pixel: from 1000 pixels down to 100 that is 800 lookups against 4000.
void LerpColumnsFromBytes(std::span<const std::uint8_t> row, std::span<const int> lefts,
                          std::span<const float> weights, std::span<float> out) {
    const std::size_t pixels = std::min(lefts.size(), out.size() / 4);
    const std::uint8_t* source = row.data();
    float* result = out.data();
    for (std::size_t x = 0; x < pixels; ++x) {
        const std::uint8_t* left = source + static_cast<std::ptrdiff_t>(lefts[x]) * 4;
        float from[4];
        float to[4];
        for (int c = 0; c < 4; ++c) {
            from[c] = kByteToChannel[left[c]];
            to[c] = kByteToChannel[left[4 + c]];
        }
        for (int c = 0; c < 4; ++c) {
            result[x * 4 + static_cast<std::size_t>(c)] = from[c] + (to[c] - from[c]) * weights[x];
        }
    }
}

void LerpRowsToBytes(std::span<const float> top, std::span<const float> bottom, float weight,
                     std::span<std::uint8_t> out, VectorWidth width) {
    // The shortest span sets the length, and an incomplete pixel at its end is left out.
    const std::size_t pixels = std::min({top.size() / 4, bottom.size() / 4, out.size() / 4});
#if FP_PAINT_X86_VECTORS
    if (width == VectorWidth::Widest && HasAvx2()) {
        LerpRowsToBytesAvx2(top.data(), bottom.data(), weight, pixels, out.data());
    } else {
        LerpRowsToBytesSse2(top.data(), bottom.data(), weight, pixels, out.data());
    }
#else
    static_cast<void>(width);
    for (std::size_t i = 0; i < pixels * 4; ++i) {
        out[i] = LerpChannelToByte(top[i], bottom[i], weight);
    }
#endif
}

void GatherRow(std::span<const std::uint8_t> source, float rowStart, std::ptrdiff_t rowLast,
               std::span<const float> offsets, std::span<std::uint8_t> out, VectorWidth width) {
    const std::size_t pixels = std::min(offsets.size(), out.size() / 4);
    const std::uint8_t* in = source.data();
    std::uint8_t* result = out.data();
    std::size_t x = 0;
#if FP_PAINT_X86_VECTORS
    // Within the texture limits every pixel index fits the vector lanes; stay scalar otherwise.
    if (width == VectorWidth::Widest && HasAvx2() &&
        static_cast<std::ptrdiff_t>(source.size() / 4) <= (std::ptrdiff_t{1} << 30)) {
        x = GatherRowAvx2(source, rowStart, rowLast, offsets.data(), pixels, result);
    }
#else
    static_cast<void>(width);
#endif
    // Finishes what the vector loop left over, or does the whole row when that loop did not run.
    for (; x < pixels; ++x) {
        // With rowStart 100 and offset 2.75 the column is 102; if rowLast is 101, the next line
        // copies pixel 101 instead, so the float sum cannot run into the following row.
        const auto column = static_cast<std::ptrdiff_t>(rowStart + offsets[x]);
        std::memcpy(result + x * 4, in + std::min(column, rowLast) * 4, 4);
    }
}

bool HasWiderVectors() {
#if FP_PAINT_X86_VECTORS
    return HasAvx2();
#else
    return false;
#endif
}

}  // namespace paint::scale_rows
