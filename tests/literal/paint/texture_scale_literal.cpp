/*
 * Resamples a texture on the CPU by nearest pixel or by blending four neighbours. The entry
 * function copies the source pixels into a shared state, sets the source step per result pixel,
 * lets one scaler fill the result row by row, and only then resizes the texture and writes the
 * result back.
 */
#include "literal/paint/texture_scale_literal.hpp"

#include <cmath>
#include <vector>

namespace paint::literal {

namespace {

using engine::ColorF;

struct ScaleState {
    std::vector<ColorF> texColors;
    std::vector<ColorF> newColors;
    int w = 0;
    float ratioX = 0.0f;
    float ratioY = 0.0f;
    int w2 = 0;
};

ColorF ColorLerpUnclamped(ColorF c1, ColorF c2, float value) {
    return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value,
            c1.b + (c2.b - c1.b) * value, c1.a + (c2.a - c1.a) * value};
}

void PointScale(ScaleState& s, int start, int end) {
    for (int y = start; y < end; y++) {
        // The row is cut to a whole number before it is multiplied by the width; a leftover
        // fraction would shift the read sideways.
        int thisY = static_cast<int>(s.ratioY * y) * s.w;
        int yw = y * s.w2;
        for (int x = 0; x < s.w2; x++) {
            s.newColors[yw + x] = s.texColors[static_cast<int>(thisY + s.ratioX * x)];
        }
    }
}

void BilinearScale(ScaleState& s, int start, int end) {
    for (int y = start; y < end; y++) {
        int yFloor = static_cast<int>(std::floor(y * s.ratioY));
        int y1 = yFloor * s.w;
        int y2 = (yFloor + 1) * s.w;
        int yw = y * s.w2;
        for (int x = 0; x < s.w2; x++) {
            int xFloor = static_cast<int>(std::floor(x * s.ratioX));
            float xLerp = x * s.ratioX - xFloor;
            ColorF top =
                ColorLerpUnclamped(s.texColors[y1 + xFloor], s.texColors[y1 + xFloor + 1], xLerp);
            ColorF bottom =
                ColorLerpUnclamped(s.texColors[y2 + xFloor], s.texColors[y2 + xFloor + 1], xLerp);
            s.newColors[yw + x] = ColorLerpUnclamped(top, bottom, y * s.ratioY - yFloor);
        }
    }
}

}  // namespace

void TextureScaleLiteral(engine::Texture& tex, int newWidth, int newHeight, bool useBilinear) {
    // A bilinear source one pixel wide or high has no second neighbour to blend with.
    if (newWidth < 1 || newHeight < 1 || tex.Width() < 1 || tex.Height() < 1 ||
        (useBilinear && (tex.Width() < 2 || tex.Height() < 2))) {
        return;
    }
    ScaleState s;
    s.texColors = tex.GetPixels();
    s.newColors = std::vector<ColorF>(static_cast<std::size_t>(newWidth * newHeight));
    if (useBilinear) {
        // Using width - 1 keeps xFloor + 1 inside the row: 4 pixels to 6 gives a step of 0.5, so x
        // = 5 reads 2.5, halfway between columns 2 and 3.
        s.ratioX = 1.0f / (static_cast<float>(newWidth) / (tex.Width() - 1));
        s.ratioY = 1.0f / (static_cast<float>(newHeight) / (tex.Height() - 1));
    } else {
        s.ratioX = static_cast<float>(tex.Width()) / newWidth;
        s.ratioY = static_cast<float>(tex.Height()) / newHeight;
    }
    s.w = tex.Width();
    s.w2 = newWidth;
    if (useBilinear) {
        BilinearScale(s, 0, newHeight);
    } else {
        PointScale(s, 0, newHeight);
    }
    // The result has newWidth x newHeight colours, so the texture takes that size before they are
    // written.
    tex.Resize(newWidth, newHeight);
    tex.SetPixels(s.newColors);
    tex.Apply();
}

}  // namespace paint::literal
