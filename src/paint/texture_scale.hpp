#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "paint/texture_scale_rows.hpp"

namespace paint {

// Resizes a texture in place by nearest pixel (point) or bilinear interpolation, spreading the
// rows of the result over worker threads. The scaler keeps its working buffers process-wide, so
// every call holds one process-wide lock from start to end: concurrent callers simply queue.
//
// Limits: the result must be at least 1 x 1, point scaling needs a non-empty source and bilinear
// scaling a source of at least 2 x 2. A call outside them (or on a null handle) writes an error to
// `log`, leaves the texture untouched and returns false; otherwise it returns true once the texture
// holds the result, keeps its pixel format and has been marked for upload.
class TextureScale {
  public:
    // The half-open range of result rows [start, end) that one worker computes.
    struct ThreadData {
        int start = 0;
        int end = 0;
        friend constexpr bool operator==(ThreadData, ThreadData) = default;
    };

    static bool Point(const engine::TextureHandle& tex, int newWidth, int newHeight,
                      engine::Log& log);
    static bool Bilinear(const engine::TextureHandle& tex, int newWidth, int newHeight,
                         engine::Log& log);

    // Uses as many slices as the platform reports processors.
    static bool ThreadedScale(const engine::TextureHandle& tex, int newWidth, int newHeight,
                              bool useBilinear, engine::Log& log);
    // Same with a given processor count, so that callers and tests can choose the split, and the
    // vector unit the row kernels may use, so that tests can hold every one to the same bytes.
    static bool ThreadedScale(
        const engine::TextureHandle& tex, int newWidth, int newHeight, bool useBilinear,
        engine::Log& log, int processorCount,
        scale_rows::VectorWidth kernelWidth = scale_rows::VectorWidth::Widest);

    // Bilinear results of at least this many bytes are streamed past the caches.
    static constexpr std::size_t kStreamedResultBytes = std::size_t{4} << 20;

    // Per channel c1 + (c2 - c1) * value; neither value nor the result is limited to 0..1.
    static engine::ColorF ColorLerpUnclamped(engine::ColorF c1, engine::ColorF c2, float value);

    // How a result of `newHeight` rows is split on `processorCount` processors: one range per
    // thread, in order; the last range runs on the calling thread and takes the remainder rows.
    static std::vector<ThreadData> Slices(int processorCount, int newHeight);

    // The platform's processor count (0 when it cannot tell).
    static int ProcessorCount();

  private:
    // Worker bodies for the kept workers (texture_scale_workers.hpp) and the caller: each takes
    // chunks of result rows until none is left, computes them from the shared state, and then
    // counts itself finished. `worker` picks its part of the scratch rows.
    static void PointJob(int worker);
    static void BilinearJob(int worker);
    static void MarkFinished();
};

}  // namespace paint
