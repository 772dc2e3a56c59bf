#pragma once

// The area of a paint engine's mask layer around a pixel, for tests that check what a colouring
// page's outlines enclose.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <set>

#include "paint/tiskora.hpp"

namespace testing_support {

// The mask layer's four-connected pixels of the colour at (x, y), as indexes x + y × width.
inline std::set<int> MaskArea(const paint::Tiskora& engine, int x, int y) {
    const int w = engine.TexWidth();
    const int h = engine.TexHeight();
    const auto& mask = engine.maskPixels;
    const auto same = [&](int p, int q) {
        return std::equal(&mask[p * 4], &mask[p * 4] + 4, &mask[q * 4]);
    };
    const int start = x + y * w;
    std::set<int> area{start};
    std::deque<int> queue{start};
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        const int px = p % w;
        const int py = p / w;
        const int next[4][2] = {{px, py - 1}, {px + 1, py}, {px - 1, py}, {px, py + 1}};
        for (const auto& n : next) {
            const int q = n[0] + n[1] * w;
            if (n[0] >= 0 && n[1] >= 0 && n[0] < w && n[1] < h && !area.count(q) &&
                same(q, start)) {
                area.insert(q);
                queue.push_back(q);
            }
        }
    }
    return area;
}

}  // namespace testing_support
