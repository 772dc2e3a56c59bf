#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Uniform random integers; seedable so that runs can be repeated.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5EED) : generator_(seed) {}
    void Seed(std::uint64_t seed) { generator_.seed(seed); }
    // A value in [minInclusive, maxExclusive); minInclusive when the range is empty.
    std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);

  private:
    std::mt19937_64 generator_;
};

}  // namespace engine
