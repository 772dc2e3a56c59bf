/*
 * Shrinks an RGBA picture to fit a box by averaging four point samples for each thumbnail pixel.
 * Input with a size below 1 or the wrong byte count gives an empty image instead of a failure.
 */
#include "painting/picture_thumbnail.hpp"

#include <algorithm>
#include <cmath>

namespace painting {

engine::RgbaImage MakeThumbnail(std::span<const std::uint8_t> pixels, int width, int height,
                                int maxWidth, int maxHeight) {
    engine::RgbaImage thumb;
    if (width < 1 || height < 1 || maxWidth < 1 || maxHeight < 1 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return thumb;
    }
    // The tighter side decides, and 1.0 prevents enlarging. For 1024x768 into 288x172 the ratios
    // are 0.281 and 0.224, so the result is 229x172.
    const double scale = std::min(
        {1.0, static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height});
    // The lower bound keeps a very thin picture visible: 2000x1 into a width of 288 would
    // otherwise round to a height of 0.
    thumb.width = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxWidth);
    thumb.height = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxHeight);
    thumb.pixels.resize(static_cast<std::size_t>(thumb.width) * thumb.height * 4);
    const double stepX = static_cast<double>(width) / thumb.width;
    const double stepY = static_cast<double>(height) / thumb.height;
    const auto at = [&](double x, double y) {
        const int px = std::clamp(static_cast<int>(x), 0, width - 1);
        const int py = std::clamp(static_cast<int>(y), 0, height - 1);
        return (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(px)) *
               4;
    };
    std::uint8_t* out = thumb.pixels.data();
    for (int ty = 0; ty < thumb.height; ++ty) {
        // Samples sit a quarter and three quarters into the covered block: with a step of 4, the
        // first block reads rows 1 and 3. At a step of 1 both fall on the same row, which makes an
        // unscaled copy exact.
        const double y0 = (ty + 0.25) * stepY;
        const double y1 = (ty + 0.75) * stepY;
        for (int tx = 0; tx < thumb.width; ++tx) {
            const double x0 = (tx + 0.25) * stepX;
            const double x1 = (tx + 0.75) * stepX;
            const std::size_t a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
            for (int ch = 0; ch < 4; ++ch) {
                // Adding 2 rounds the mean to nearest; the largest sum, 1020, still gives 255.
                const int sum = pixels[a + ch] + pixels[b + ch] + pixels[c + ch] + pixels[d + ch];
                *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return thumb;
}

}  // namespace painting
