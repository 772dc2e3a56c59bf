/*
 * Draws uniform integers from one seeded generator.
 */
#include "engine/core/random.hpp"

namespace engine {

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    // An empty range draws nothing.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Both bounds are inclusive here: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<std::int64_t> dist(minInclusive,
                                                     static_cast<std::int64_t>(maxExclusive) - 1);
    return static_cast<std::int32_t>(dist(generator_));
}

}  // namespace engine
