#include "paint/kernels/blend_runs.hpp"

#include <algorithm>
#include <cstring>

#include "paint/kernels/blend.hpp"

#include "paint/kernels/vector_unit.hpp"

#if FP_PAINT_X86_VECTORS
#include <immintrin.h>
#endif

namespace paint::kernels {

namespace {

#if FP_PAINT_X86_VECTORS

// ---- Four pixels per round (SSE2, every x86-64 processor) ----

inline __m128i Load16(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store16(std::uint8_t* p, __m128i bytes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), bytes);
}

// 16 bytes (four pixels) as four registers of four 32-bit channels each.
struct FourPixels {
    __m128i p[4];
};

inline FourPixels Widen(__m128i bytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    return {{_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
             _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)}};
}

// from + (to - from) * t on four channels, truncated toward zero; 0..255 in, 0..255 out.
inline __m128i LerpInts(__m128i from, __m128 to, __m128 t) {
    const __m128 a = _mm_cvtepi32_ps(from);
    return _mm_cvttps_epi32(_mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(to, a), t)));
}

// Every lane is 0..255 already, so the saturating packs only narrow.
inline __m128i Narrow(__m128i p0, __m128i p1, __m128i p2, __m128i p3) {
    return _mm_packus_epi16(_mm_packs_epi32(p0, p1), _mm_packs_epi32(p2, p3));
}

inline __m128 ColorToFloats(const std::uint8_t* color) {
    return _mm_setr_ps(static_cast<float>(color[0]), static_cast<float>(color[1]),
                       static_cast<float>(color[2]), static_cast<float>(color[3]));
}

template <int lane>
inline __m128 Broadcast(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(lane, lane, lane, lane));
}

// The blended bytes of the four pixels at `p`.
inline __m128i TowardColor4(const std::uint8_t* p, __m128 to, __m128 t) {
    const FourPixels from = Widen(Load16(p));
    return Narrow(LerpInts(from.p[0], to, t), LerpInts(from.p[1], to, t),
                  LerpInts(from.p[2], to, t), LerpInts(from.p[3], to, t));
}

inline std::int32_t Load4(const std::uint8_t* p) {
    std::int32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// Four pixels of `pixels` from `n` on: loaded together when neighbours, else one by one.
inline __m128i LoadFour(StridedPixels pixels, std::ptrdiff_t n) {
    if (pixels.stride == 4) {
        return Load16(pixels.At(n));
    }
    return _mm_setr_epi32(Load4(pixels.At(n)), Load4(pixels.At(n + 1)), Load4(pixels.At(n + 2)),
                          Load4(pixels.At(n + 3)));
}

// ClampWeight(strength * alpha / 255) for the alphas (byte 3) of four pixels, the scalar weight's
// operations in its order: max(t, 0) gives 0 for a NaN (the second operand wins) and for -0.
inline __m128 ScaledAlphaWeights(__m128i pixels, __m128 strength) {
    const __m128 alpha = _mm_cvtepi32_ps(_mm_srli_epi32(pixels, 24));
    const __m128 t = _mm_div_ps(_mm_mul_ps(strength, alpha), _mm_set1_ps(255.0f));
    return _mm_min_ps(_mm_max_ps(t, _mm_setzero_ps()), _mm_set1_ps(1.0f));
}

// Where a run's targets and weights come from, fixed for the run.
struct ScaledAlphaRun {
    StridedPixels targets;
    StridedPixels alphas;
    bool alphasAreTargets = false;  // the weights come from the targets' own alphas
    float strength = 1.0f;
};

// The same with per-pixel targets and weights, for pixels n..n+3 of the run.
inline __m128i ScaledAlpha4(const std::uint8_t* p, const ScaledAlphaRun& run, __m128 constantTo,
                            std::ptrdiff_t n) {
    const FourPixels from = Widen(Load16(p));
    __m128 to[4];
    __m128i alphaPixels;
    if (run.targets.stride == 0) {
        to[0] = to[1] = to[2] = to[3] = constantTo;
        alphaPixels = LoadFour(run.alphas, n);
    } else {
        const __m128i targetBytes = LoadFour(run.targets, n);
        const FourPixels colors = Widen(targetBytes);
        for (int k = 0; k < 4; ++k) {
            to[k] = _mm_cvtepi32_ps(colors.p[k]);
        }
        alphaPixels = run.alphasAreTargets ? targetBytes : LoadFour(run.alphas, n);
    }
    const __m128 t = ScaledAlphaWeights(alphaPixels, _mm_set1_ps(run.strength));
    return Narrow(
        LerpInts(from.p[0], to[0], Broadcast<0>(t)), LerpInts(from.p[1], to[1], Broadcast<1>(t)),
        LerpInts(from.p[2], to[2], Broadcast<2>(t)), LerpInts(from.p[3], to[3], Broadcast<3>(t)));
}

// Runs whose length is not a whole number of rounds: the last round is computed first, from the
// untouched pixels, and stored last, over pixels the other rounds have already given the very
// same bytes. So every round is a full one and no byte outside the run is touched. Returns the
// pixels done: all of them, or none when the run is shorter than one round.
//
// round(offset) computes the round of pixels from byte `offset` on; store(offset, bytes) writes it.
template <int kRound, class Round, class Store>
inline int RunInRounds(int count, Round round, Store store) {
    if (count < kRound) {
        return 0;
    }
    const int lastOffset = (count - kRound) * 4;
    const auto last = round(lastOffset);
    for (int n = 0; n + kRound <= count; n += kRound) {
        store(n * 4, round(n * 4));
    }
    store(lastOffset, last);
    return count;
}

#endif

void TowardColorScalar(std::uint8_t* pixels, int count, const std::uint8_t* target, float weight) {
    for (int n = 0; n < count; ++n) {
        LerpPixel(pixels + static_cast<std::ptrdiff_t>(n) * 4, target, weight);
    }
}

void ScaledAlphaScalar(std::uint8_t* pixels, int count, StridedPixels targets, StridedPixels alphas,
                       float strength) {
    for (int n = 0; n < count; ++n) {
        LerpPixel(pixels + static_cast<std::ptrdiff_t>(n) * 4, targets.At(n),
                  ScaledAlphaWeight(strength, alphas.At(n)[3]));
    }
}

void OwnAlphaScalar(std::uint8_t* pixels, int count, WrappedPixels targets, float strength) {
    for (int n = 0; n < count; ++n) {
        const std::uint8_t* target = targets.At(n);
        LerpPixel(pixels + static_cast<std::ptrdiff_t>(n) * 4, target,
                  ScaledAlphaWeight(strength, target[3]));
    }
}

#if FP_PAINT_X86_VECTORS

void TowardColorSse2(std::uint8_t* pixels, int count, const std::uint8_t* target, float weight) {
    const __m128 to = ColorToFloats(target);
    const __m128 t = _mm_set1_ps(weight);
    const int done = RunInRounds<4>(
        count, [&](int offset) { return TowardColor4(pixels + offset, to, t); },
        [&](int offset, __m128i bytes) { Store16(pixels + offset, bytes); });
    if (done == 0) {
        TowardColorScalar(pixels, count, target, weight);
    }
}

ScaledAlphaRun MakeScaledAlphaRun(StridedPixels targets, StridedPixels alphas, float strength) {
    return {targets, alphas,
            targets.stride != 0 && alphas.first == targets.first && alphas.stride == targets.stride,
            strength};
}

void ScaledAlphaSse2(std::uint8_t* pixels, int count, StridedPixels targets, StridedPixels alphas,
                     float strength) {
    const ScaledAlphaRun run = MakeScaledAlphaRun(targets, alphas, strength);
    // Read once: the stores through `pixels` could otherwise alias the colour.
    const __m128 constantTo = ColorToFloats(targets.first);
    const int done = RunInRounds<4>(
        count,
        [&](int offset) { return ScaledAlpha4(pixels + offset, run, constantTo, offset / 4); },
        [&](int offset, __m128i bytes) { Store16(pixels + offset, bytes); });
    if (done == 0) {
        ScaledAlphaScalar(pixels, count, targets, alphas, strength);
    }
}

void OwnAlphaSse2(std::uint8_t* pixels, int count, WrappedPixels targets, float strength) {
    const __m128 strength4 = _mm_set1_ps(strength);
    const int done = RunInRounds<4>(
        count,
        [&](int offset) {
            const std::ptrdiff_t n = offset / 4;
            const __m128i targetBytes =
                _mm_setr_epi32(Load4(targets.At(n)), Load4(targets.At(n + 1)),
                               Load4(targets.At(n + 2)), Load4(targets.At(n + 3)));
            const FourPixels from = Widen(Load16(pixels + offset));
            const FourPixels to = Widen(targetBytes);
            const __m128 t = ScaledAlphaWeights(targetBytes, strength4);
            return Narrow(LerpInts(from.p[0], _mm_cvtepi32_ps(to.p[0]), Broadcast<0>(t)),
                          LerpInts(from.p[1], _mm_cvtepi32_ps(to.p[1]), Broadcast<1>(t)),
                          LerpInts(from.p[2], _mm_cvtepi32_ps(to.p[2]), Broadcast<2>(t)),
                          LerpInts(from.p[3], _mm_cvtepi32_ps(to.p[3]), Broadcast<3>(t)));
        },
        [&](int offset, __m128i bytes) { Store16(pixels + offset, bytes); });
    if (done == 0) {
        OwnAlphaScalar(pixels, count, targets, strength);
    }
}

// ---- Eight pixels per round (AVX2, when the processor has it) ----

#define FP_AVX2 __attribute__((target("avx2")))
#define FP_INLINE inline __attribute__((always_inline))

// Bytes 0..7 (two pixels) of `bytes` as eight 32-bit channels.
FP_AVX2 inline __m256i WidenTwo(__m128i bytes) {
    return _mm256_cvtepu8_epi32(bytes);
}

FP_AVX2 inline __m256i LerpInts8(__m256i from, __m256 to, __m256 t) {
    const __m256 a = _mm256_cvtepi32_ps(from);
    return _mm256_cvttps_epi32(_mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(to, a), t)));
}

// Eight pixels of one colour a store; the canvas row need not be aligned.
FP_AVX2 void FillRunAvx2(std::uint8_t* pixels, int count, std::uint32_t colour) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(colour));
    int n = 0;
    for (; n + 8 <= count; n += 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + static_cast<std::ptrdiff_t>(n) * 4),
                            eight);
    }
    for (; n < count; ++n) {
        std::memcpy(pixels + static_cast<std::ptrdiff_t>(n) * 4, &colour, 4);
    }
}

// packs and packus work per 128-bit half; the permutation puts the eight pixels back in order.
FP_AVX2 inline __m256i Narrow8(__m256i p01, __m256i p23, __m256i p45, __m256i p67) {
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packs_epi32(p01, p23), _mm256_packs_epi32(p45, p67));
    return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

FP_AVX2 inline void Store32(std::uint8_t* p, __m256i bytes) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), bytes);
}

struct EightPixels {
    __m256i pair[4];  // pixels 0-1, 2-3, 4-5, 6-7
};

FP_AVX2 inline EightPixels WidenEight(__m128i low, __m128i high) {
    return {{WidenTwo(low), WidenTwo(_mm_srli_si128(low, 8)), WidenTwo(high),
             WidenTwo(_mm_srli_si128(high, 8))}};
}

FP_AVX2 inline EightPixels WidenEight(const std::uint8_t* p) {
    return WidenEight(Load16(p), Load16(p + 16));
}

// The blended bytes of the eight pixels at `p` (lambdas do not take the target attribute, so
// the rounds of the eight-pixel runs are written out instead of using RunInRounds).
FP_AVX2 inline __m256i TowardColor8(const std::uint8_t* p, __m256 to, __m256 t) {
    const EightPixels from = WidenEight(p);
    return Narrow8(LerpInts8(from.pair[0], to, t), LerpInts8(from.pair[1], to, t),
                   LerpInts8(from.pair[2], to, t), LerpInts8(from.pair[3], to, t));
}

// Pixels n..n+7 of `pixels`: one load when neighbours, else four bytes at a time.
FP_AVX2 FP_INLINE __m256i LoadEight(StridedPixels pixels, std::ptrdiff_t n) {
    if (pixels.stride == 4) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels.At(n)));
    }
    return _mm256_set_m128i(LoadFour(pixels, n + 4), LoadFour(pixels, n));
}

FP_AVX2 FP_INLINE __m256 ScaledAlphaWeights8(__m256i pixels, __m256 strength) {
    const __m256 alpha = _mm256_cvtepi32_ps(_mm256_srli_epi32(pixels, 24));
    const __m256 t = _mm256_div_ps(_mm256_mul_ps(strength, alpha), _mm256_set1_ps(255.0f));
    return _mm256_min_ps(_mm256_max_ps(t, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}

// Where the targets and weights of a run come from.
enum class TargetKind { Constant, OwnAlpha, Other };

template <TargetKind kind>
FP_AVX2 FP_INLINE __m256i ScaledAlpha8(const std::uint8_t* p, const ScaledAlphaRun& run,
                                       __m256 constantTo, __m256 strength, std::ptrdiff_t n) {
    // Spreads weights 2k and 2k + 1 over the channels of pixel pair k.
    const __m256i pairWeights[4] = {
        _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
        _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    const EightPixels from = WidenEight(p);
    __m256 to[4];
    __m256i alphaPixels;
    if constexpr (kind == TargetKind::Constant) {
        to[0] = to[1] = to[2] = to[3] = constantTo;
        alphaPixels = LoadEight(run.alphas, n);
    } else {
        const __m256i targetBytes = LoadEight(run.targets, n);
        const EightPixels colors = WidenEight(_mm256_castsi256_si128(targetBytes),
                                              _mm256_extracti128_si256(targetBytes, 1));
        for (int k = 0; k < 4; ++k) {
            to[k] = _mm256_cvtepi32_ps(colors.pair[k]);
        }
        alphaPixels = kind == TargetKind::OwnAlpha ? targetBytes : LoadEight(run.alphas, n);
    }
    const __m256 weights = ScaledAlphaWeights8(alphaPixels, strength);
    __m256i result[4];
    for (int k = 0; k < 4; ++k) {
        result[k] =
            LerpInts8(from.pair[k], to[k], _mm256_permutevar8x32_ps(weights, pairWeights[k]));
    }
    return Narrow8(result[0], result[1], result[2], result[3]);
}

// Pixels n..n+7 of the tiled image: their offsets wrapped once, then fetched together.
FP_AVX2 FP_INLINE __m256i GatherEight(WrappedPixels pixels, std::ptrdiff_t n) {
    const __m256i offsets = _mm256_add_epi32(
        _mm256_set1_epi32(pixels.rowOffset),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels.columnOffsets + n)));
    const __m256i past = _mm256_cmpgt_epi32(offsets, _mm256_set1_epi32(pixels.length - 1));
    const __m256i wrapped =
        _mm256_sub_epi32(offsets, _mm256_and_si256(past, _mm256_set1_epi32(pixels.length)));
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(pixels.bytes), wrapped, 1);
}

FP_AVX2 FP_INLINE __m256i OwnAlpha8(const std::uint8_t* p, WrappedPixels targets, __m256 strength,
                                    std::ptrdiff_t n) {
    const __m256i pairWeights[4] = {
        _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
        _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    const __m256i targetBytes = GatherEight(targets, n);
    const EightPixels from = WidenEight(p);
    const EightPixels to =
        WidenEight(_mm256_castsi256_si128(targetBytes), _mm256_extracti128_si256(targetBytes, 1));
    const __m256 weights = ScaledAlphaWeights8(targetBytes, strength);
    __m256i result[4];
    for (int k = 0; k < 4; ++k) {
        result[k] = LerpInts8(from.pair[k], _mm256_cvtepi32_ps(to.pair[k]),
                              _mm256_permutevar8x32_ps(weights, pairWeights[k]));
    }
    return Narrow8(result[0], result[1], result[2], result[3]);
}

FP_AVX2 void OwnAlphaAvx2(std::uint8_t* pixels, int count, WrappedPixels targets, float strength) {
    if (count < 8) {
        OwnAlphaSse2(pixels, count, targets, strength);
        return;
    }
    const __m256 strength8 = _mm256_set1_ps(strength);
    const std::ptrdiff_t lastPixel = count - 8;
    const __m256i last = OwnAlpha8(pixels + lastPixel * 4, targets, strength8, lastPixel);
    for (std::ptrdiff_t n = 0; n + 8 <= count; n += 8) {
        Store32(pixels + n * 4, OwnAlpha8(pixels + n * 4, targets, strength8, n));
    }
    Store32(pixels + lastPixel * 4, last);
}

// One run of `count` pixels toward the colour `to` (`target` as bytes) by `t` (`weight`).
FP_AVX2 inline void TowardColorRunAvx2(std::uint8_t* pixels, int count, const std::uint8_t* target,
                                       float weight, __m256 to, __m256 t) {
    if (count < 8) {
        TowardColorSse2(pixels, count, target, weight);
        return;
    }
    // The last eight pixels are read before any store: when they overlap the others, every
    // pixel is still blended from its old value.
    const std::ptrdiff_t lastOffset = static_cast<std::ptrdiff_t>(count - 8) * 4;
    const __m256i last = TowardColor8(pixels + lastOffset, to, t);
    for (int n = 0; n + 8 <= count; n += 8) {
        std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(n) * 4;
        Store32(p, TowardColor8(p, to, t));
    }
    Store32(pixels + lastOffset, last);
}

FP_AVX2 void TowardColorAvx2(std::uint8_t* pixels, int count, const std::uint8_t* target,
                             float weight) {
    const __m128 color = ColorToFloats(target);
    TowardColorRunAvx2(pixels, count, target, weight, _mm256_set_m128(color, color),
                       _mm256_set1_ps(weight));
}

// Asks for the bytes of `run` ahead of its read-modify-write, one request per cache line.
inline void PrefetchRun(const std::uint8_t* base, PixelRun run) {
    constexpr std::int64_t kLine = 64;
    const std::uint8_t* first = base + run.first * 4;
    const std::int64_t length = std::int64_t{run.count} * 4;
    for (std::int64_t offset = 0; offset < length; offset += kLine) {
        __builtin_prefetch(first + offset, 1);
    }
    __builtin_prefetch(first + length - 1, 1);
}

FP_AVX2 void TowardColorRunsAvx2(std::uint8_t* base, std::span<const PixelRun> runs,
                                 const std::uint8_t* target, float weight) {
    constexpr std::size_t kAhead = 4;
    const __m128 color = ColorToFloats(target);
    // Read once: the stores through `base` could otherwise alias the colour.
    std::uint8_t targetCopy[4];
    std::memcpy(targetCopy, target, 4);
    const __m256 to = _mm256_set_m128(color, color);
    const __m256 t = _mm256_set1_ps(weight);
    for (std::size_t i = 0; i < std::min(kAhead, runs.size()); ++i) {
        PrefetchRun(base, runs[i]);
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i + kAhead < runs.size()) {
            PrefetchRun(base, runs[i + kAhead]);
        }
        TowardColorRunAvx2(base + runs[i].first * 4, runs[i].count, targetCopy, weight, to, t);
    }
}

template <TargetKind kind>
FP_AVX2 void ScaledAlphaRoundsAvx2(std::uint8_t* pixels, int count, const ScaledAlphaRun& run) {
    // Read once: the stores through `pixels` could otherwise alias the colour.
    const __m128 color = ColorToFloats(run.targets.first);
    const __m256 constantTo = _mm256_set_m128(color, color);
    const __m256 strength8 = _mm256_set1_ps(run.strength);
    const std::ptrdiff_t lastPixel = count - 8;
    const __m256i last =
        ScaledAlpha8<kind>(pixels + lastPixel * 4, run, constantTo, strength8, lastPixel);
    for (std::ptrdiff_t n = 0; n + 8 <= count; n += 8) {
        Store32(pixels + n * 4, ScaledAlpha8<kind>(pixels + n * 4, run, constantTo, strength8, n));
    }
    Store32(pixels + lastPixel * 4, last);
}

FP_AVX2 void ScaledAlphaAvx2(std::uint8_t* pixels, int count, StridedPixels targets,
                             StridedPixels alphas, float strength) {
    if (count < 8) {
        ScaledAlphaSse2(pixels, count, targets, alphas, strength);
        return;
    }
    const ScaledAlphaRun run = MakeScaledAlphaRun(targets, alphas, strength);
    if (targets.stride == 0) {
        ScaledAlphaRoundsAvx2<TargetKind::Constant>(pixels, count, run);
    } else if (run.alphasAreTargets) {
        ScaledAlphaRoundsAvx2<TargetKind::OwnAlpha>(pixels, count, run);
    } else {
        ScaledAlphaRoundsAvx2<TargetKind::Other>(pixels, count, run);
    }
}

#undef FP_AVX2
#undef FP_INLINE

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

}  // namespace

void FillRun(std::uint8_t* pixels, int count, const std::uint8_t* colour) {
    std::uint32_t four = 0;
    std::memcpy(&four, colour, 4);
#if FP_PAINT_X86_VECTORS
    if (HasAvx2()) {
        FillRunAvx2(pixels, count, four);
        return;
    }
#endif
    for (int n = 0; n < count; ++n) {
        std::memcpy(pixels + static_cast<std::ptrdiff_t>(n) * 4, &four, 4);
    }
}

void LerpRunTowardColor(std::uint8_t* pixels, int count, const std::uint8_t* target, float weight) {
#if FP_PAINT_X86_VECTORS
    if (HasAvx2()) {
        TowardColorAvx2(pixels, count, target, weight);
    } else {
        TowardColorSse2(pixels, count, target, weight);
    }
#else
    TowardColorScalar(pixels, count, target, weight);
#endif
}

void LerpRunsTowardColor(std::uint8_t* base, std::span<const PixelRun> runs,
                         const std::uint8_t* target, float weight) {
#if FP_PAINT_X86_VECTORS
    if (HasAvx2()) {
        TowardColorRunsAvx2(base, runs, target, weight);
        return;
    }
#endif
    std::uint8_t targetCopy[4];
    std::memcpy(targetCopy, target, 4);
    for (const PixelRun run : runs) {
        LerpRunTowardColor(base + run.first * 4, run.count, targetCopy, weight);
    }
}

void LerpRunByScaledAlpha(std::uint8_t* pixels, int count, StridedPixels targets,
                          StridedPixels alphas, float strength) {
#if FP_PAINT_X86_VECTORS
    if (HasAvx2()) {
        ScaledAlphaAvx2(pixels, count, targets, alphas, strength);
    } else {
        ScaledAlphaSse2(pixels, count, targets, alphas, strength);
    }
#else
    ScaledAlphaScalar(pixels, count, targets, alphas, strength);
#endif
}

void LerpRunByOwnAlpha(std::uint8_t* pixels, int count, WrappedPixels targets, float strength) {
#if FP_PAINT_X86_VECTORS
    if (HasAvx2()) {
        OwnAlphaAvx2(pixels, count, targets, strength);
    } else {
        OwnAlphaSse2(pixels, count, targets, strength);
    }
#else
    OwnAlphaScalar(pixels, count, targets, strength);
#endif
}

}  // namespace paint::kernels
