#pragma once

#include <cstdint>

namespace engine {

// A set of the 32 object layers: bit i stands for layer i.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask OfLayer(int layer) {
        return {layer >= 0 && layer < 32 ? (std::uint32_t{1} << layer) : 0u};
    }
    constexpr bool Includes(int layer) const {
        return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0;
    }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
