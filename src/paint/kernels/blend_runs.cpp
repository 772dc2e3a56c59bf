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

inline void TowardColor4(std::uint8_t* p, __m128 to, __m128 t) {
    const FourPixels from = Widen(Load16(p));
    Store16(p, Narrow(LerpInts(from.p[0], to, t), LerpInts(from.p[1], to, t),
                      LerpInts(from.p[2], to, t), LerpInts(from.p[3], to, t)));
}

// Four pixels, weights from the alphas of `alphas`, toward `target` (one colour or four).
inline void ByAlpha4(std::uint8_t* p, const std::uint8_t* target, bool targetPerPixel,
                     __m128 constantTo, const std::uint8_t* alphas, const float* weightOfAlpha) {
    const __m128 t = _mm_setr_ps(weightOfAlpha[alphas[3]], weightOfAlpha[alphas[7]],
                                 weightOfAlpha[alphas[11]], weightOfAlpha[alphas[15]]);
    const FourPixels from = Widen(Load16(p));
    __m128 to[4] = {constantTo, constantTo, constantTo, constantTo};
    if (targetPerPixel) {
        const FourPixels targets = Widen(Load16(target));
        for (int k = 0; k < 4; ++k) {
            to[k] = _mm_cvtepi32_ps(targets.p[k]);
        }
    }
    Store16(p, Narrow(LerpInts(from.p[0], to[0], Broadcast<0>(t)),
                      LerpInts(from.p[1], to[1], Broadcast<1>(t)),
                      LerpInts(from.p[2], to[2], Broadcast<2>(t)),
                      LerpInts(from.p[3], to[3], Broadcast<3>(t))));
}

// The last one to three pixels of a run go through the four-pixel step on a copy, so that no
// byte past the run is read or written.
template <class Step>
inline void PartialRound(std::uint8_t* p, int count, Step step) {
    std::uint8_t pixels[16] = {};
    std::memcpy(pixels, p, static_cast<std::size_t>(count) * 4);
    step(pixels);
    std::memcpy(p, pixels, static_cast<std::size_t>(count) * 4);
}

void TowardColorSse2(std::uint8_t* pixels, int count, const std::uint8_t* target, float weight) {
    const __m128 to = ColorToFloats(target);
    const __m128 t = _mm_set1_ps(weight);
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        TowardColor4(pixels + static_cast<std::ptrdiff_t>(n) * 4, to, t);
    }
    if (n < count) {
        PartialRound(pixels + static_cast<std::ptrdiff_t>(n) * 4, count - n,
                     [&](std::uint8_t* p) { TowardColor4(p, to, t); });
    }
}

void ByAlphaSse2(std::uint8_t* pixels, int count, const std::uint8_t* target, bool targetPerPixel,
                 const std::uint8_t* alphaPixels, const float* weightOfAlpha) {
    const __m128 constantTo = ColorToFloats(target);
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(n) * 4;
        ByAlpha4(pixels + offset, targetPerPixel ? target + offset : target, targetPerPixel,
                 constantTo, alphaPixels + offset, weightOfAlpha);
    }
    if (n < count) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(n) * 4;
        const auto rest = static_cast<std::size_t>(count - n) * 4;
        std::uint8_t targets[16] = {};
        std::uint8_t alphas[16] = {};
        std::memcpy(targets, targetPerPixel ? target + offset : target, targetPerPixel ? rest : 4u);
        std::memcpy(alphas, alphaPixels + offset, rest);
        PartialRound(pixels + offset, count - n, [&](std::uint8_t* p) {
            ByAlpha4(p, targets, targetPerPixel, constantTo, alphas, weightOfAlpha);
        });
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
FP_AVX2 inline void NarrowStore8(std::uint8_t* p, __m256i p01, __m256i p23, __m256i p45,
                                 __m256i p67) {
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packs_epi32(p01, p23), _mm256_packs_epi32(p45, p67));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(p),
        _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
}

struct EightPixels {
    __m256i pair[4];  // pixels 0-1, 2-3, 4-5, 6-7
};

FP_AVX2 inline EightPixels WidenEight(const std::uint8_t* p) {
    const __m128i low = Load16(p);
    const __m128i high = Load16(p + 16);
    return {{WidenTwo(low), WidenTwo(_mm_srli_si128(low, 8)), WidenTwo(high),
             WidenTwo(_mm_srli_si128(high, 8))}};
}

FP_AVX2 void TowardColorAvx2(std::uint8_t* pixels, int count, const std::uint8_t* target,
                             float weight) {
    const __m128 color = ColorToFloats(target);
    const __m256 to = _mm256_set_m128(color, color);
    const __m256 t = _mm256_set1_ps(weight);
    int n = 0;
    for (; n + 8 <= count; n += 8) {
        std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(n) * 4;
        const EightPixels from = WidenEight(p);
        NarrowStore8(p, LerpInts8(from.pair[0], to, t), LerpInts8(from.pair[1], to, t),
                     LerpInts8(from.pair[2], to, t), LerpInts8(from.pair[3], to, t));
    }
    TowardColorSse2(pixels + static_cast<std::ptrdiff_t>(n) * 4, count - n, target, weight);
}

FP_AVX2 void ByAlphaAvx2(std::uint8_t* pixels, int count, const std::uint8_t* target,
                         bool targetPerPixel, const std::uint8_t* alphaPixels,
                         const float* weightOfAlpha) {
    const __m128 color = ColorToFloats(target);
    const __m256 constantTo = _mm256_set_m128(color, color);
    // Spreads weights 2k and 2k + 1 over the channels of pixel pair k.
    const __m256i pairWeights[4] = {
        _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1), _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3),
        _mm256_setr_epi32(4, 4, 4, 4, 5, 5, 5, 5), _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7)};
    int n = 0;
    for (; n + 8 <= count; n += 8) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(n) * 4;
        std::uint8_t* p = pixels + offset;
        const std::uint8_t* a = alphaPixels + offset + 3;
        const __m256 weights = _mm256_setr_ps(
            weightOfAlpha[a[0]], weightOfAlpha[a[4]], weightOfAlpha[a[8]], weightOfAlpha[a[12]],
            weightOfAlpha[a[16]], weightOfAlpha[a[20]], weightOfAlpha[a[24]], weightOfAlpha[a[28]]);
        const EightPixels from = WidenEight(p);
        __m256 to[4] = {constantTo, constantTo, constantTo, constantTo};
        if (targetPerPixel) {
            const EightPixels targets = WidenEight(target + offset);
            for (int k = 0; k < 4; ++k) {
                to[k] = _mm256_cvtepi32_ps(targets.pair[k]);
            }
        }
        __m256i result[4];
        for (int k = 0; k < 4; ++k) {
            result[k] =
                LerpInts8(from.pair[k], to[k], _mm256_permutevar8x32_ps(weights, pairWeights[k]));
        }
        NarrowStore8(p, result[0], result[1], result[2], result[3]);
    }
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(n) * 4;
    ByAlphaSse2(pixels + offset, count - n, targetPerPixel ? target + offset : target,
                targetPerPixel, alphaPixels + offset, weightOfAlpha);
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
    for (int n = 0; n < count; ++n) {
        LerpPixel(pixels + static_cast<std::ptrdiff_t>(n) * 4, target, weight);
    }
#endif
}

void LerpRunByAlpha(std::uint8_t* pixels, int count, const std::uint8_t* target,
                    bool targetPerPixel, const std::uint8_t* alphaPixels,
                    const float* weightOfAlpha) {
#if defined(__SSE2__)
    if (HasAvx2()) {
        ByAlphaAvx2(pixels, count, target, targetPerPixel, alphaPixels, weightOfAlpha);
    } else {
        ByAlphaSse2(pixels, count, target, targetPerPixel, alphaPixels, weightOfAlpha);
    }
#else
    for (int n = 0; n < count; ++n) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(n) * 4;
        LerpPixel(pixels + offset, targetPerPixel ? target + offset : target,
                  weightOfAlpha[alphaPixels[offset + 3]]);
    }
#endif
}

}  // namespace paint::kernels
