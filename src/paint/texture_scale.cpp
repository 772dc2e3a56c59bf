#include "paint/texture_scale.hpp"
#include "paint/texture_scale_workers.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <thread>

#include "engine/graphics/texture_limits.hpp"
#include "paint/texture_scale_rows.hpp"

namespace paint {

namespace {

// Working state shared by the calling thread and its workers. Everything is set before the first
// worker starts and read-only until the last one has finished, except that each worker writes its
// own rows of the result, uses its own part of the scratch rows and counts itself in finishCount
// under the mutex.
// The source as it was, pixel (x, y) at (x + y * w) * 4: the texture's own bytes, handed over when
// it takes its new size, so that they are neither copied nor converted as a whole.
engine::Texture::RawBytes sourceBytes;
int w = 0;            // source width
int h = 0;            // source height
float ratioX = 0.0f;  // source columns per result column
float ratioY = 0.0f;  // source rows per result row
int w2 = 0;           // result width
int finishCount = 0;  // row slices finished in the current call

// The result goes straight into the resized texture's bytes, pixel (x, y) at (x + y * w2) * 4.
// Source and result share the texture's byte order and every channel is computed alike, so no
// pixel is reordered. Colours exist only as a few rows per worker: the source row being read and
// the two horizontally interpolated rows a result row mixes.
std::uint8_t* resultBytes = nullptr;

// Per-column values of the current call, computed once instead of once per row.
std::vector<float> columnOffset;  // point: ratioX * x
std::vector<int> columnFloor;     // bilinear: the left source column of result column x
std::vector<float> columnLerp;    // bilinear: the weight of its right neighbour

// Bilinear scratch rows, one part per slice of the current call. A source row is converted to
// colours whole only when the result reads most of its columns; a much narrower result reads its
// few columns straight from the bytes.
std::vector<TextureScale::ThreadData> callSlices;
// Not zeroed: each worker writes its part before reading it, and touches its pages first itself
// instead of the caller clearing all of them before any worker starts.
std::unique_ptr<float[]> scratchRows;
std::size_t scratchPerSlice = 0;
bool convertWholeRows = false;

// The vector unit the row kernels may use, and how the bilinear rows store their bytes: a result
// far beyond the caches is streamed past them.
scale_rows::VectorWidth vectorWidth = scale_rows::VectorWidth::Widest;
scale_rows::Store resultStore = scale_rows::Store::Cached;

// Guards finishCount; created on first use and kept for the life of the process.
std::mutex& FinishMutex() {
    static std::mutex mutex;
    return mutex;
}

// Rings when a slice is counted, so that the waiting caller looks at finishCount at once instead
// of at its next millisecond: a whole scaling on all processors takes about one.
std::condition_variable& FinishSignal() {
    static std::condition_variable signal;
    return signal;
}

// Held for a whole call, since the state above belongs to one scaling at a time.
std::mutex callMutex;

template <typename Buffer>
void Release(Buffer& buffer) {
    Buffer().swap(buffer);
}

void ReleaseAll() {
    resultBytes = nullptr;
    Release(sourceBytes);
    Release(columnOffset);
    Release(columnFloor);
    Release(columnLerp);
    Release(callSlices);
    scratchRows.reset();
}

std::size_t ColorCount(int pixels) {
    return static_cast<std::size_t>(pixels) * 4u;
}

void PointRows(TextureScale::ThreadData rows) {
    const std::span<const float> offsets(columnOffset);
    const std::size_t rowBytes = ColorCount(w2);
    int previousSourceRow = -1;
    for (int y = rows.start; y < rows.end; ++y) {
        const int sourceRow = std::min(static_cast<int>(ratioY * static_cast<float>(y)), h - 1);
        std::uint8_t* const out = resultBytes + static_cast<std::ptrdiff_t>(y) * w2 * 4;
        if (sourceRow == previousSourceRow) {
            // The same source row gives the same result row, byte for byte.
            std::memcpy(out, out - rowBytes, rowBytes);
            continue;
        }
        previousSourceRow = sourceRow;
        const std::ptrdiff_t thisY = static_cast<std::ptrdiff_t>(sourceRow) * w;
        // Far up a tall source the float sum loses its fraction and may round onto the next row
        // (or past the end of the last one); stay on the row instead.
        scale_rows::GatherRow(sourceBytes, static_cast<float>(thisY), thisY + w - 1, offsets,
                              {out, rowBytes}, vectorWidth);
    }
}

// A slice's scratch: the converted source row (when whole rows are converted) and two
// interpolated rows, each remembering which source row it holds.
class BilinearScratch {
  public:
    explicit BilinearScratch(TextureScale::ThreadData rows) {
        const auto slice = static_cast<std::size_t>(
            std::find(callSlices.begin(), callSlices.end(), rows) - callSlices.begin());
        float* base = scratchRows.get() + slice * scratchPerSlice;
        if (convertWholeRows) {
            sourceColors_ = {base, ColorCount(w)};
            base += ColorCount(w);
        }
        rows_[0] = {base, ColorCount(w2)};
        rows_[1] = {base + ColorCount(w2), ColorCount(w2)};
    }

    // Source row `wanted` interpolated across, computed unless one of the two rows holds it; the
    // row holding `keep` is not overwritten.
    std::span<const float> Row(int wanted, int keep) {
        for (int i = 0; i < 2; ++i) {
            if (heldRow_[i] == wanted) {
                return rows_[i];
            }
        }
        const int slot = heldRow_[0] == keep ? 1 : 0;
        const std::span<const std::uint8_t> bytes(
            sourceBytes.data() + static_cast<std::ptrdiff_t>(wanted) * w * 4, ColorCount(w));
        if (convertWholeRows) {
            scale_rows::BytesToColors(bytes, sourceColors_, vectorWidth);
            scale_rows::LerpColumns(sourceColors_, columnFloor, columnLerp, rows_[slot],
                                    vectorWidth);
        } else {
            scale_rows::LerpColumnsFromBytes(bytes, columnFloor, columnLerp, rows_[slot]);
        }
        heldRow_[slot] = wanted;
        return rows_[slot];
    }

  private:
    std::span<float> sourceColors_;
    std::span<float> rows_[2];
    int heldRow_[2] = {-1, -1};
};

void BilinearRows(TextureScale::ThreadData rows) {
    BilinearScratch scratch(rows);
    const std::size_t rowBytes = ColorCount(w2);
    const auto resultRow = [rowBytes](int y) {
        return std::span(resultBytes + static_cast<std::ptrdiff_t>(y) * w2 * 4, rowBytes);
    };
    const auto sourceRow = [](int y) {
        const float sourceY = static_cast<float>(y) * ratioY;
        const int yFloor = std::min(static_cast<int>(std::floor(sourceY)), h - 2);
        return std::pair(yFloor, sourceY - static_cast<float>(yFloor));
    };
    for (int y = rows.start; y < rows.end;) {
        const auto [yFloor, yLerp] = sourceRow(y);
        const std::span<const float> top = scratch.Row(yFloor, yFloor + 1);
        const std::span<const float> bottom = scratch.Row(yFloor + 1, yFloor);
        if (y + 1 < rows.end) {
            if (const auto [nextFloor, nextLerp] = sourceRow(y + 1); nextFloor == yFloor) {
                scale_rows::LerpRowsToBytes(top, bottom, yLerp, resultRow(y), nextLerp,
                                            resultRow(y + 1), vectorWidth, resultStore);
                y += 2;
                continue;
            }
        }
        scale_rows::LerpRowsToBytes(top, bottom, yLerp, resultRow(y), vectorWidth, resultStore);
        ++y;
    }
    scale_rows::FinishStreaming();
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The reason a call is refused, or empty when it is within the limits.
std::string Refusal(const engine::TextureHandle& tex, int newWidth, int newHeight,
                    bool useBilinear) {
    if (!tex) {
        return "TextureScale: no texture to scale";
    }
    if (newWidth < 1 || newHeight < 1) {
        return "TextureScale: cannot scale to " + SizeText(newWidth, newHeight) +
               ", the result needs at least 1 x 1 pixels";
    }
    if (!engine::FitsTextureLimits(newWidth, newHeight)) {
        return "TextureScale: cannot scale to " + SizeText(newWidth, newHeight) + ": " +
               engine::TextureSizeRefusal(newWidth, newHeight);
    }
    if (useBilinear && (tex->Width() < 2 || tex->Height() < 2)) {
        return "TextureScale: bilinear scaling needs a source of at least 2 x 2 pixels, got " +
               SizeText(tex->Width(), tex->Height());
    }
    if (tex->Width() < 1 || tex->Height() < 1) {
        return "TextureScale: cannot scale an empty texture of " +
               SizeText(tex->Width(), tex->Height());
    }
    return {};
}

}  // namespace

bool TextureScale::Point(const engine::TextureHandle& tex, int newWidth, int newHeight,
                         engine::Log& log) {
    return ThreadedScale(tex, newWidth, newHeight, false, log);
}

bool TextureScale::Bilinear(const engine::TextureHandle& tex, int newWidth, int newHeight,
                            engine::Log& log) {
    return ThreadedScale(tex, newWidth, newHeight, true, log);
}

bool TextureScale::ThreadedScale(const engine::TextureHandle& tex, int newWidth, int newHeight,
                                 bool useBilinear, engine::Log& log) {
    return ThreadedScale(tex, newWidth, newHeight, useBilinear, log, ProcessorCount());
}

bool TextureScale::ThreadedScale(const engine::TextureHandle& tex, int newWidth, int newHeight,
                                 bool useBilinear, engine::Log& log, int processorCount,
                                 scale_rows::VectorWidth kernelWidth) {
    if (const std::string refusal = Refusal(tex, newWidth, newHeight, useBilinear);
        !refusal.empty()) {
        log.Error(refusal);
        return false;
    }
    const std::lock_guard call(callMutex);

    const int width = tex->Width();
    const int height = tex->Height();
    const std::vector<ThreadData> slices = Slices(processorCount, newHeight);
    try {
        columnOffset.resize(useBilinear ? 0u : static_cast<std::size_t>(newWidth));
        columnFloor.resize(useBilinear ? static_cast<std::size_t>(newWidth) : 0u);
        columnLerp.resize(useBilinear ? static_cast<std::size_t>(newWidth) : 0u);
        if (useBilinear) {
            convertWholeRows = width <= 2 * newWidth;
            scratchPerSlice =
                (convertWholeRows ? ColorCount(width) : 0u) + 2 * ColorCount(newWidth);
            scratchRows = std::make_unique_for_overwrite<float[]>(scratchPerSlice * slices.size());
            callSlices = slices;
        }
        // Last, so that a failure leaves the texture as it was. The workers write every byte.
        sourceBytes = tex->ResizeForOverwrite(newWidth, newHeight);
    } catch (const std::bad_alloc&) {
        ReleaseAll();
        log.Error("TextureScale: not enough memory to scale " + SizeText(width, height) + " to " +
                  SizeText(newWidth, newHeight));
        return false;
    }

    if (useBilinear) {
        // Over (size - 1) so that the interpolation never needs a pixel past the last one.
        ratioX = 1.0f / (static_cast<float>(newWidth) / static_cast<float>(width - 1));
        ratioY = 1.0f / (static_cast<float>(newHeight) / static_cast<float>(height - 1));
    } else {
        ratioX = static_cast<float>(width) / static_cast<float>(newWidth);
        ratioY = static_cast<float>(height) / static_cast<float>(newHeight);
    }
    w = width;
    h = height;
    w2 = newWidth;
    vectorWidth = kernelWidth;
    resultStore = static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4 >=
                          kStreamedResultBytes
                      ? scale_rows::Store::Streaming
                      : scale_rows::Store::Cached;
    resultBytes = tex->RawData().data();

    for (int x = 0; x < newWidth; ++x) {
        const float sourceX = static_cast<float>(x) * ratioX;
        const auto i = static_cast<std::size_t>(x);
        if (useBilinear) {
            // Float rounding must not push the left column onto the last one.
            const int left = std::min(static_cast<int>(std::floor(sourceX)), w - 2);
            columnFloor[i] = left;
            columnLerp[i] = sourceX - static_cast<float>(left);
        } else {
            columnOffset[i] = sourceX;
        }
    }

    {
        const std::lock_guard lock(FinishMutex());
        finishCount = 0;
    }
    void (*const worker)(ThreadData) = useBilinear ? &BilinearScale : &PointScale;
    const int cores = static_cast<int>(slices.size());
    // The process's kept workers take every slice but the last, which the caller computes.
    const ScaleWorkers::Job job = useBilinear ? &BilinearJob : &PointJob;
    ScaleWorkers::Shared().Reserve(slices.size() - 1);
    for (std::size_t i = 0; i + 1 < slices.size(); ++i) {
        if (!ScaleWorkers::Shared().Post(job, slices[i].start, slices[i].end)) {
            // No worker: the slice still has to be done, here.
            worker(slices[i]);
        }
    }
    worker(slices.back());
    if (cores >= 2) {
        std::unique_lock lock(FinishMutex());
        while (finishCount < cores) {
            // Looks again at least every millisecond, as a plain poll would.
            FinishSignal().wait_for(lock, std::chrono::milliseconds(1));
        }
    }

    tex->Apply();

    // The buffers can be large; keep none of them between calls.
    ReleaseAll();
    return true;
}

engine::ColorF TextureScale::ColorLerpUnclamped(engine::ColorF c1, engine::ColorF c2, float value) {
    return {c1.r + (c2.r - c1.r) * value, c1.g + (c2.g - c1.g) * value,
            c1.b + (c2.b - c1.b) * value, c1.a + (c2.a - c1.a) * value};
}

std::vector<TextureScale::ThreadData> TextureScale::Slices(int processorCount, int newHeight) {
    if (newHeight < 1) {
        return {};
    }
    const int cores = std::min(processorCount, newHeight);
    if (cores < 2) {
        return {ThreadData{0, newHeight}};
    }
    const int slice = newHeight / cores;
    std::vector<ThreadData> slices;
    slices.reserve(static_cast<std::size_t>(cores));
    for (int i = 0; i < cores - 1; ++i) {
        slices.push_back({slice * i, slice * (i + 1)});
    }
    slices.push_back({slice * (cores - 1), newHeight});
    return slices;
}

int TextureScale::ProcessorCount() {
    return static_cast<int>(std::thread::hardware_concurrency());
}

void TextureScale::PointJob(int start, int end) {
    PointScale({start, end});
}

void TextureScale::BilinearJob(int start, int end) {
    BilinearScale({start, end});
}

void TextureScale::PointScale(ThreadData rows) {
    PointRows(rows);
    MarkFinished();
}

void TextureScale::BilinearScale(ThreadData rows) {
    BilinearRows(rows);
    MarkFinished();
}

void TextureScale::MarkFinished() {
    {
        const std::lock_guard lock(FinishMutex());
        ++finishCount;
    }
    FinishSignal().notify_one();
}

}  // namespace paint
