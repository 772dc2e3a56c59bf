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

// One result row of the vertical pass: its weight and where its bytes go.
struct OutRow {
    float weight;
    std::uint8_t* bytes;
    bool stream;
};

// Two pixels of LerpRowsToBytesSse2 per 256-bit register, lane by lane the same operations.
__attribute__((target("avx2"))) inline __m256i ChannelsToIntsAvx2(__m256 c) {
    const __m256 clamped =
        _mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    return _mm256_cvttps_epi32(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)));
}

// Pixels [begin, end), a whole number of eight, into every row of `outs`: each pair of source
// registers is loaded and subtracted once for all of them.
template <int kRows>
__attribute__((target("avx2"))) void LerpRowsAvx2(const float* top, const float* bottom,
                                                  std::size_t begin, std::size_t end,
                                                  const OutRow* outs) {
    __m256 weight[kRows];
    for (int j = 0; j < kRows; ++j) {
        weight[j] = _mm256_set1_ps(outs[j].weight);
    }
    // packs and packus work per 128-bit half; this puts the eight pixels back in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (std::size_t x = begin; x < end; x += 8) {
        __m256i ints[kRows][4];
        for (int k = 0; k < 4; ++k) {
            const __m256 from = _mm256_loadu_ps(top + x * 4 + 8 * k);
            const __m256 span = _mm256_sub_ps(_mm256_loadu_ps(bottom + x * 4 + 8 * k), from);
            for (int j = 0; j < kRows; ++j) {
                ints[j][k] =
                    ChannelsToIntsAvx2(_mm256_add_ps(from, _mm256_mul_ps(span, weight[j])));
            }
        }
        for (int j = 0; j < kRows; ++j) {
            // Every lane is 0..255 already, so the saturating packs only narrow.
            const __m256i bytes = _mm256_permutevar8x32_epi32(
                _mm256_packus_epi16(_mm256_packs_epi32(ints[j][0], ints[j][1]),
                                    _mm256_packs_epi32(ints[j][2], ints[j][3])),
                order);
            auto* to = reinterpret_cast<__m256i*>(outs[j].bytes + x * 4);
            if (outs[j].stream) {
                _mm256_stream_si256(to, bytes);
            } else {
                _mm256_storeu_si256(to, bytes);
            }
        }
    }
}

// GCC 12's AVX-512 headers fill the unused operand of many intrinsics with a register they leave
// uninitialised on purpose, which its own flow analysis then reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The same with four pixels per 512-bit register, sixteen per round.
template <int kRows>
__attribute__((target("avx512f"))) void LerpRowsAvx512(const float* top, const float* bottom,
                                                       std::size_t begin, std::size_t end,
                                                       const OutRow* outs) {
    __m512 weight[kRows];
    for (int j = 0; j < kRows; ++j) {
        weight[j] = _mm512_set1_ps(outs[j].weight);
    }
    const __m512 zero = _mm512_setzero_ps();
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 scale = _mm512_set1_ps(255.0f);
    for (std::size_t x = begin; x < end; x += 16) {
        __m128i bytes[kRows][4];
        for (int k = 0; k < 4; ++k) {
            const __m512 from = _mm512_loadu_ps(top + x * 4 + 16 * k);
            const __m512 span = _mm512_sub_ps(_mm512_loadu_ps(bottom + x * 4 + 16 * k), from);
            for (int j = 0; j < kRows; ++j) {
                const __m512 c = _mm512_add_ps(from, _mm512_mul_ps(span, weight[j]));
                // As on the narrower units: a NaN loses to the zero, 1 and above give 255.
                const __m512 clamped = _mm512_min_ps(_mm512_max_ps(c, zero), one);
                // Lanes are 0..255, so keeping each one's low byte is exact.
                bytes[j][k] =
                    _mm512_cvtepi32_epi8(_mm512_cvttps_epi32(_mm512_mul_ps(clamped, scale)));
            }
        }
        for (int j = 0; j < kRows; ++j) {
            __m512i line = _mm512_castsi128_si512(bytes[j][0]);
            line = _mm512_inserti32x4(line, bytes[j][1], 1);
            line = _mm512_inserti32x4(line, bytes[j][2], 2);
            line = _mm512_inserti32x4(line, bytes[j][3], 3);
            auto* to = reinterpret_cast<__m512i*>(outs[j].bytes + x * 4);
            if (outs[j].stream) {
                _mm512_stream_si512(to, line);
            } else {
                _mm512_storeu_si512(to, line);
            }
        }
    }
}

// Horizontal pass, two result pixels per round: each load takes a left pixel and its right
// neighbour, which are then sorted into the two operands.
__attribute__((target("avx2"))) std::size_t LerpColumnsAvx2(const float* row, const int* lefts,
                                                            const float* weights,
                                                            std::size_t pixels, float* out) {
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    std::size_t x = 0;
    for (; x + 2 <= pixels; x += 2) {
        const __m256 a = _mm256_loadu_ps(row + static_cast<std::ptrdiff_t>(lefts[x]) * 4);
        const __m256 b = _mm256_loadu_ps(row + static_cast<std::ptrdiff_t>(lefts[x + 1]) * 4);
        const __m256 from = _mm256_permute2f128_ps(a, b, 0x20);
        const __m256 to = _mm256_permute2f128_ps(a, b, 0x31);
        const __m256 weight = _mm256_permutevar8x32_ps(
            _mm256_castps128_ps256(
                _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + x)))),
            spread);
        _mm256_storeu_ps(out + x * 4,
                         _mm256_add_ps(from, _mm256_mul_ps(_mm256_sub_ps(to, from), weight)));
    }
    return x;
}

// A left pixel and its right neighbour.
__attribute__((target("avx512f"))) inline __m256d PixelPair(const float* row, int left) {
    return _mm256_castps_pd(_mm256_loadu_ps(row + static_cast<std::ptrdiff_t>(left) * 4));
}

// Four result pixels per round.
__attribute__((target("avx512f"))) std::size_t LerpColumnsAvx512(const float* row, const int* lefts,
                                                                 const float* weights,
                                                                 std::size_t pixels, float* out) {
    const __m512i spread = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    std::size_t x = 0;
    for (; x + 4 <= pixels; x += 4) {
        // Each half holds a left pixel and its neighbour: from0 to0 from1 to1, from2 to2 ...
        const __m512 low = _mm512_castpd_ps(_mm512_insertf64x4(
            _mm512_castpd256_pd512(PixelPair(row, lefts[x])), PixelPair(row, lefts[x + 1]), 1));
        const __m512 high = _mm512_castpd_ps(_mm512_insertf64x4(
            _mm512_castpd256_pd512(PixelPair(row, lefts[x + 2])), PixelPair(row, lefts[x + 3]), 1));
        const __m512 from = _mm512_shuffle_f32x4(low, high, _MM_SHUFFLE(2, 0, 2, 0));
        const __m512 to = _mm512_shuffle_f32x4(low, high, _MM_SHUFFLE(3, 1, 3, 1));
        const __m512 weight =
            _mm512_permutexvar_ps(spread, _mm512_castps128_ps512(_mm_loadu_ps(weights + x)));
        _mm512_storeu_ps(out + x * 4,
                         _mm512_add_ps(from, _mm512_mul_ps(_mm512_sub_ps(to, from), weight)));
    }
    return x;
}

// Bytes to colours sixteen at a time. The division stays: a multiplication by 1 / 255 differs in
// the last bit for about half of the byte values.
__attribute__((target("avx2"))) std::size_t BytesToColorsAvx2(const std::uint8_t* in,
                                                              std::size_t count, float* out) {
    const __m256 divisor = _mm256_set1_ps(255.0f);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m256 low = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
        const __m256 high = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(bytes, 8)));
        _mm256_storeu_ps(out + i, _mm256_div_ps(low, divisor));
        _mm256_storeu_ps(out + i + 8, _mm256_div_ps(high, divisor));
    }
    return i;
}

__attribute__((target("avx512f"))) std::size_t BytesToColorsAvx512(const std::uint8_t* in,
                                                                   std::size_t count, float* out) {
    const __m512 divisor = _mm512_set1_ps(255.0f);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm512_storeu_ps(out + i,
                         _mm512_div_ps(_mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(bytes)), divisor));
    }
    return i;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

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
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool HasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f");
    return has;
}

enum class Unit { Sse2, Avx2, Avx512 };

Unit UnitFor(VectorWidth width) {
    if (width == VectorWidth::Baseline || !HasAvx2()) {
        return Unit::Sse2;
    }
    return width == VectorWidth::Widest && HasAvx512() ? Unit::Avx512 : Unit::Avx2;
}

// The vertical pass into one or two rows. The wide units take whole rounds from the first pixel
// whose bytes start a cache line (when streaming, since streamed stores must be aligned), SSE2
// the pixels before it and the tail.
template <int kRows>
void LerpRows(const float* top, const float* bottom, std::size_t pixels, OutRow* outs, Unit unit,
              Store store) {
    const auto narrow = [&](std::size_t begin, std::size_t end) {
        for (int j = 0; j < kRows; ++j) {
            LerpRowsToBytesSse2(top + begin * 4, bottom + begin * 4, outs[j].weight, end - begin,
                                outs[j].bytes + begin * 4);
        }
    };
    if (unit == Unit::Sse2) {
        narrow(0, pixels);
        return;
    }
    const std::size_t round = unit == Unit::Avx512 ? 16 : 8;
    const std::size_t line = round * 4;
    std::size_t head = 0;
    const auto first = reinterpret_cast<std::uintptr_t>(outs[0].bytes);
    if (store == Store::Streaming && first % 4 == 0) {
        head = std::min(pixels, (line - first % line) % line / 4);
        for (int j = 0; j < kRows; ++j) {
            outs[j].stream = reinterpret_cast<std::uintptr_t>(outs[j].bytes) % line == first % line;
        }
    }
    const std::size_t end = head + (pixels - head) / round * round;
    narrow(0, head);
    if (unit == Unit::Avx512) {
        LerpRowsAvx512<kRows>(top, bottom, head, end, outs);
    } else {
        LerpRowsAvx2<kRows>(top, bottom, head, end, outs);
    }
    narrow(end, pixels);
}

#else

inline std::uint8_t LerpChannelToByte(float from, float to, float weight) {
    return engine::ChannelToByte(from + (to - from) * weight);
}

#endif

}  // namespace

void BytesToColors(std::span<const std::uint8_t> bytes, std::span<float> colors,
                   VectorWidth width) {
    const std::size_t count = std::min(bytes.size(), colors.size());
    const std::uint8_t* in = bytes.data();
    float* out = colors.data();
    std::size_t i = 0;
#if FP_PAINT_X86_VECTORS
    switch (UnitFor(width)) {
        case Unit::Avx512:
            i = BytesToColorsAvx512(in, count, out);
            break;
        case Unit::Avx2:
            i = BytesToColorsAvx2(in, count, out);
            break;
        case Unit::Sse2:
            break;
    }
#else
    static_cast<void>(width);
#endif
    for (; i < count; ++i) {
        out[i] = kByteToChannel[in[i]];
    }
}

void LerpColumns(std::span<const float> row, std::span<const int> lefts,
                 std::span<const float> weights, std::span<float> out, VectorWidth width) {
    const std::size_t pixels = std::min({lefts.size(), weights.size(), out.size() / 4});
    const float* source = row.data();
    float* result = out.data();
    std::size_t x = 0;
#if FP_PAINT_X86_VECTORS
    switch (UnitFor(width)) {
        case Unit::Avx512:
            x = LerpColumnsAvx512(source, lefts.data(), weights.data(), pixels, result);
            break;
        case Unit::Avx2:
            x = LerpColumnsAvx2(source, lefts.data(), weights.data(), pixels, result);
            break;
        case Unit::Sse2:
            break;
    }
#else
    static_cast<void>(width);
#endif
    for (; x < pixels; ++x) {
        const float* left = source + static_cast<std::ptrdiff_t>(lefts[x]) * 4;
#if FP_PAINT_X86_VECTORS
        const __m128 from = _mm_loadu_ps(left);
        const __m128 to = _mm_loadu_ps(left + 4);
        _mm_storeu_ps(result + x * 4, LerpLanes(from, to, _mm_set1_ps(weights[x])));
#else
        for (std::size_t c = 0; c < 4; ++c) {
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
                     std::span<std::uint8_t> out, VectorWidth width, Store store) {
    const std::size_t pixels = std::min({top.size() / 4, bottom.size() / 4, out.size() / 4});
#if FP_PAINT_X86_VECTORS
    OutRow rows[1] = {{weight, out.data(), false}};
    LerpRows<1>(top.data(), bottom.data(), pixels, rows, UnitFor(width), store);
#else
    static_cast<void>(width);
    static_cast<void>(store);
    for (std::size_t i = 0; i < pixels * 4; ++i) {
        out[i] = LerpChannelToByte(top[i], bottom[i], weight);
    }
#endif
}

void LerpRowsToBytes(std::span<const float> top, std::span<const float> bottom, float weight,
                     std::span<std::uint8_t> out, float secondWeight,
                     std::span<std::uint8_t> secondOut, VectorWidth width, Store store) {
#if FP_PAINT_X86_VECTORS
    const std::size_t pixels =
        std::min({top.size() / 4, bottom.size() / 4, out.size() / 4, secondOut.size() / 4});
    OutRow rows[2] = {{weight, out.data(), false}, {secondWeight, secondOut.data(), false}};
    LerpRows<2>(top.data(), bottom.data(), pixels, rows, UnitFor(width), store);
#else
    LerpRowsToBytes(top, bottom, weight, out, width, store);
    LerpRowsToBytes(top, bottom, secondWeight, secondOut, width, store);
#endif
}

void FinishStreaming() {
#if FP_PAINT_X86_VECTORS
    _mm_sfence();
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
    if (UnitFor(width) != Unit::Sse2 &&
        static_cast<std::ptrdiff_t>(source.size() / 4) <= (std::ptrdiff_t{1} << 30)) {
        x = GatherRowAvx2(source, rowStart, rowLast, offsets.data(), pixels, result);
    }
#else
    static_cast<void>(width);
#endif
    for (; x < pixels; ++x) {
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
