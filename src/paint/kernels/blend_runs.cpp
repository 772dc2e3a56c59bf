#include "paint/kernels/blend_runs.hpp"

#include <algorithm>
#include <cstring>

#include "paint/kernels/blend.hpp"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace paint::kernels {

namespace {

#if defined(__SSE2__)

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

// The same with per-pixel targets and weights, for pixels n..n+3 of the run.
inline __m128i ByAlpha4(const std::uint8_t* p, StridedPixels targets, __m128 constantTo,
                        StridedPixels alphas, std::ptrdiff_t n, const float* weightOfAlpha) {
    const __m128 t =
        _mm_setr_ps(weightOfAlpha[alphas.At(n)[3]], weightOfAlpha[alphas.At(n + 1)[3]],
                    weightOfAlpha[alphas.At(n + 2)[3]], weightOfAlpha[alphas.At(n + 3)[3]]);
    const FourPixels from = Widen(Load16(p));
    __m128 to[4];
    if (targets.stride == 0) {
        to[0] = to[1] = to[2] = to[3] = constantTo;
    } else {
        const FourPixels colors = Widen(LoadFour(targets, n));
        for (int k = 0; k < 4; ++k) {
            to[k] = _mm_cvtepi32_ps(colors.p[k]);
        }
    }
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

void ByAlphaScalar(std::uint8_t* pixels, int count, StridedPixels targets, StridedPixels alphas,
                   const float* weightOfAlpha) {
    for (int n = 0; n < count; ++n) {
        LerpPixel(pixels + static_cast<std::ptrdiff_t>(n) * 4, targets.At(n),
                  weightOfAlpha[alphas.At(n)[3]]);
    }
}

#if defined(__SSE2__)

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

void ByAlphaSse2(std::uint8_t* pixels, int count, StridedPixels targets, StridedPixels alphas,
                 const float* weightOfAlpha) {
    // Read once: the stores through `pixels` could otherwise alias the colour.
    const __m128 constantTo = ColorToFloats(targets.first);
    const int done = RunInRounds<4>(
        count,
        [&](int offset) {
            return ByAlpha4(pixels + offset, targets, constantTo, alphas, offset / 4,
                            weightOfAlpha);
        },
        [&](int offset, __m128i bytes) { Store16(pixels + offset, bytes); });
    if (done == 0) {
        ByAlphaScalar(pixels, count, targets, alphas, weightOfAlpha);
    }
}

// ---- Eight pixels per round (AVX2, when the processor has it) ----

#define FP_AVX2 __attribute__((target("avx2")))

// Bytes 0..7 (two pixels) of `bytes` as eight 32-bit channels.
FP_AVX2 inline __m256i WidenTwo(__m128i bytes) {
    return _mm256_cvtepu8_epi32(bytes);
}

FP_AVX2 inline __m256i LerpInts8(__m256i from, __m256 to, __m256 t) {
    const __m256 a = _mm256_cvtepi32_ps(from);
    return _mm256_cvttps_epi32(_mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(to, a), t)));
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

FP_AVX2 inline __m256i ByAlpha8(const std::uint8_t* p, StridedPixels targets, __m256 constantTo,
                                StridedPixels alphas, std::ptrdiff_t n,
                                const float* weightOfAlpha) {
    // Spreads weights 2k and 2k + 1 over the channels of pixel pair k.
    const __m256i pairWeights[4] = {
        _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
        _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    const __m256 weights =
        _mm256_setr_ps(weightOfAlpha[alphas.At(n)[3]], weightOfAlpha[alphas.At(n + 1)[3]],
                       weightOfAlpha[alphas.At(n + 2)[3]], weightOfAlpha[alphas.At(n + 3)[3]],
                       weightOfAlpha[alphas.At(n + 4)[3]], weightOfAlpha[alphas.At(n + 5)[3]],
                       weightOfAlpha[alphas.At(n + 6)[3]], weightOfAlpha[alphas.At(n + 7)[3]]);
    const EightPixels from = WidenEight(p);
    __m256 to[4];
    if (targets.stride == 0) {
        to[0] = to[1] = to[2] = to[3] = constantTo;
    } else {
        const EightPixels colors = WidenEight(LoadFour(targets, n), LoadFour(targets, n + 4));
        for (int k = 0; k < 4; ++k) {
            to[k] = _mm256_cvtepi32_ps(colors.pair[k]);
        }
    }
    __m256i result[4];
    for (int k = 0; k < 4; ++k) {
        result[k] =
            LerpInts8(from.pair[k], to[k], _mm256_permutevar8x32_ps(weights, pairWeights[k]));
    }
    return Narrow8(result[0], result[1], result[2], result[3]);
}

FP_AVX2 void TowardColorAvx2(std::uint8_t* pixels, int count, const std::uint8_t* target,
                             float weight) {
    if (count < 8) {
        TowardColorSse2(pixels, count, target, weight);
        return;
    }
    const __m128 color = ColorToFloats(target);
    const __m256 to = _mm256_set_m128(color, color);
    const __m256 t = _mm256_set1_ps(weight);
    const std::ptrdiff_t lastOffset = static_cast<std::ptrdiff_t>(count - 8) * 4;
    const __m256i last = TowardColor8(pixels + lastOffset, to, t);
    for (int n = 0; n + 8 <= count; n += 8) {
        std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(n) * 4;
        Store32(p, TowardColor8(p, to, t));
    }
    Store32(pixels + lastOffset, last);
}

FP_AVX2 void ByAlphaAvx2(std::uint8_t* pixels, int count, StridedPixels targets,
                         StridedPixels alphas, const float* weightOfAlpha) {
    if (count < 8) {
        ByAlphaSse2(pixels, count, targets, alphas, weightOfAlpha);
        return;
    }
    // Read once: the stores through `pixels` could otherwise alias the colour.
    const __m128 color = ColorToFloats(targets.first);
    const __m256 constantTo = _mm256_set_m128(color, color);
    const std::ptrdiff_t lastPixel = count - 8;
    const __m256i last =
        ByAlpha8(pixels + lastPixel * 4, targets, constantTo, alphas, lastPixel, weightOfAlpha);
    for (std::ptrdiff_t n = 0; n + 8 <= count; n += 8) {
        Store32(pixels + n * 4,
                ByAlpha8(pixels + n * 4, targets, constantTo, alphas, n, weightOfAlpha));
    }
    Store32(pixels + lastPixel * 4, last);
}

#undef FP_AVX2

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

}  // namespace

void LerpRunTowardColor(std::uint8_t* pixels, int count, const std::uint8_t* target, float weight) {
#if defined(__SSE2__)
    if (HasAvx2()) {
        TowardColorAvx2(pixels, count, target, weight);
    } else {
        TowardColorSse2(pixels, count, target, weight);
    }
#else
    TowardColorScalar(pixels, count, target, weight);
#endif
}

void LerpRunByAlpha(std::uint8_t* pixels, int count, StridedPixels targets, StridedPixels alphas,
                    const float* weightOfAlpha) {
#if defined(__SSE2__)
    if (HasAvx2()) {
        ByAlphaAvx2(pixels, count, targets, alphas, weightOfAlpha);
    } else {
        ByAlphaSse2(pixels, count, targets, alphas, weightOfAlpha);
    }
#else
    ByAlphaScalar(pixels, count, targets, alphas, weightOfAlpha);
#endif
}

}  // namespace paint::kernels
