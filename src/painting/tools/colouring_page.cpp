/*
 * Builds a two-colour drawing surface from outline art: the whole canvas is filled with paper,
 * then dark art pixels are stamped in black over a centred, proportional fit. Each canvas pixel
 * reads a single art pixel without blending, so no in-between shades arise at the edges.
 */
#include "painting/tools/colouring_page.hpp"

#include <algorithm>
#include <vector>

namespace painting::tools {

engine::TextureHandle ColouringPageSurface(const engine::Texture& art, int width, int height,
                                           engine::Rgba8 paper) {
    engine::TextureHandle surface = engine::MakeTexture(std::max(0, width), std::max(0, height));
    auto bytes = surface->RawData();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        bytes[i] = paper.r;
        bytes[i + 1] = paper.g;
        bytes[i + 2] = paper.b;
        bytes[i + 3] = paper.a;
    }
    const int artWidth = art.Width();
    const int artHeight = art.Height();
    // The paper is already laid, so art without pixels still yields a usable blank page.
    if (artWidth <= 0 || artHeight <= 0 || width <= 0 || height <= 0) {
        return surface;
    }
    // Integer arithmetic for the fit, so the same canvas always gets the same pixels.
    const bool widthBound =
        static_cast<long long>(width) * artHeight <= static_cast<long long>(height) * artWidth;
    // The side that limits the fit keeps the canvas size and the other follows. Art of 400x300 on
    // a 1000x600 canvas is bound by height: the width becomes 600 * 400 / 300 = 800, leaving a
    // margin of 100 on each side.
    const int fitWidth =
        widthBound ? width
                   : static_cast<int>(static_cast<long long>(height) * artWidth / artHeight);
    const int fitHeight =
        widthBound ? static_cast<int>(static_cast<long long>(width) * artHeight / artWidth)
                   : height;
    const int left = (width - fitWidth) / 2;
    const int bottom = (height - fitHeight) / 2;
    const std::vector<engine::ColorF> colours = art.GetPixels();
    for (int y = 0; y < fitHeight; ++y) {
        const int sy = std::min(
            artHeight - 1, static_cast<int>(static_cast<long long>(y) * artHeight / fitHeight));
        for (int x = 0; x < fitWidth; ++x) {
            const int sx = std::min(
                artWidth - 1, static_cast<int>(static_cast<long long>(x) * artWidth / fitWidth));
            const engine::ColorF c = colours[static_cast<std::size_t>(sy) * artWidth + sx];
            const float light = (c.r + c.g + c.b) / 3.0f;
            // Mostly transparent art counts as paper even where its colour is dark, and a mean of
            // exactly 0.5 is paper too. The alpha is forced to 255, so soft outline edges come out
            // fully opaque.
            if (c.a >= 0.5f && light < 0.5f) {
                std::uint8_t* p =
                    &bytes[(static_cast<std::size_t>(bottom + y) * width + left + x) * 4];
                p[0] = p[1] = p[2] = 0;
                p[3] = 255;
            }
        }
    }
    return surface;
}

}  // namespace painting::tools
