#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/types.hpp"
#include "paint/kernels/canvas_view.hpp"
#include "paint/kernels/lock_region_view.hpp"

namespace paint::kernels::testing {

// An owned canvas for tests; View() hands the kernels a view of it.
struct TestCanvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    TestCanvas(int w, int h, engine::Rgba8 fill = {255, 255, 255, 255}) : width(w), height(h) {
        bytes.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            bytes[i] = fill.r;
            bytes[i + 1] = fill.g;
            bytes[i + 2] = fill.b;
            bytes[i + 3] = fill.a;
        }
    }

    CanvasView View() { return {bytes, width, height}; }

    engine::Rgba8 At(int x, int y) const {
        const std::size_t pos =
            (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width) * 4;
        return {bytes[pos], bytes[pos + 1], bytes[pos + 2], bytes[pos + 3]};
    }

    void Set(int x, int y, engine::Rgba8 color) {
        const std::size_t pos =
            (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width) * 4;
        bytes[pos] = color.r;
        bytes[pos + 1] = color.g;
        bytes[pos + 2] = color.b;
        bytes[pos + 3] = color.a;
    }

    int CountOf(engine::Rgba8 color) const {
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                count += At(x, y) == color ? 1 : 0;
            }
        }
        return count;
    }
};

inline std::uint8_t RandomByte(engine::Random& random) {
    return static_cast<std::uint8_t>(random.Range(0, 256));
}

// A byte from the values that matter most to the rules (0, 1, 128, 254, 255) half of the time.
inline std::uint8_t InterestingByte(engine::Random& random) {
    static constexpr std::uint8_t kSpecial[] = {0, 1, 128, 254, 255};
    if (random.Range(0, 2) == 0) {
        return kSpecial[random.Range(0, 5)];
    }
    return RandomByte(random);
}

inline engine::Rgba8 RandomColor(engine::Random& random) {
    return {InterestingByte(random), InterestingByte(random), InterestingByte(random),
            InterestingByte(random)};
}

// Random pixels with outline black (0, 0, 0, a > 0) and transparent black sprinkled in.
inline void FillRandomly(TestCanvas& canvas, engine::Random& random) {
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const int kind = random.Range(0, 10);
            if (kind == 0) {
                canvas.Set(x, y, {0, 0, 0, static_cast<std::uint8_t>(random.Range(1, 256))});
            } else if (kind == 1) {
                canvas.Set(x, y, {0, 0, 0, 0});
            } else {
                canvas.Set(x, y, RandomColor(random));
            }
        }
    }
}

inline float RandomStrength(engine::Random& random) {
    static constexpr float kStrengths[] = {0.0f, 1.0f, 0.5f, 1.75f, -0.25f, 0.3333f};
    if (random.Range(0, 3) == 0) {
        return static_cast<float>(random.Range(-500, 1500)) / 1000.0f;
    }
    return kStrengths[random.Range(0, 6)];
}

// A position on the canvas, on an edge, or off it.
inline int RandomCoordinate(engine::Random& random, int size, int margin) {
    switch (random.Range(0, 6)) {
        case 0:
            return 0;
        case 1:
            return size - 1;
        case 2:
            return size;  // one past the last column or row
        case 3:
            return random.Range(-margin, 0);
        default:
            return random.Range(-margin, size + margin);
    }
}

// A lock mask for a canvas of `pixels` pixels: off, or bytes of 0, 1 and 2 in every position,
// sometimes shorter than the canvas.
inline std::vector<std::uint8_t> RandomLockMask(engine::Random& random, std::size_t pixels) {
    std::size_t length = pixels * 4;
    if (random.Range(0, 6) == 0) {
        length = static_cast<std::size_t>(random.Range(0, static_cast<int>(length) + 1));
    }
    std::vector<std::uint8_t> mask(length);
    const int onePercent = random.Range(0, 101);
    for (auto& byte : mask) {
        byte =
            random.Range(0, 100) < onePercent ? 1 : static_cast<std::uint8_t>(random.Range(0, 3));
    }
    return mask;
}

}  // namespace paint::kernels::testing
