/*
 * Tabulates blend weights for all 256 alpha bytes, either plain in one shared table or scaled by a
 * strength in a fresh one.
 */
#include "paint/kernels/blend.hpp"

namespace paint::kernels {

namespace {

std::array<float, 256> MakeAlphaWeights() {
    std::array<float, 256> weights{};
    for (int alpha = 0; alpha < 256; ++alpha) {
        weights[static_cast<std::size_t>(alpha)] = static_cast<float>(alpha) / 255.0f;
    }
    return weights;
}

}  // namespace

const std::array<float, 256>& AlphaWeights() {
    static const std::array<float, 256> weights = MakeAlphaWeights();
    return weights;
}

std::array<float, 256> StrengthTimesAlphaWeights(float strength) {
    std::array<float, 256> weights{};
    for (int alpha = 0; alpha < 256; ++alpha) {
        // Multiplies before dividing, as ScaledAlphaWeight does, so rounding agrees; strength 2
        // with alpha 200 gives about 1.57, clamped to 1.
        weights[static_cast<std::size_t>(alpha)] =
            ClampWeight(strength * static_cast<float>(alpha) / 255.0f);
    }
    return weights;
}

}  // namespace paint::kernels
