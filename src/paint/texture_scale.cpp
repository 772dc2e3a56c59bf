#include "paint/texture_scale.hpp"
#include "paint/texture_scale_workers.hpp"

#include <algorithm>
#include <atomic>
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
#include <utility>

#include "engine/graphics/texture_limits.hpp"
#include "paint/texture_scale_rows.hpp"

namespace paint {

namespace {

// Working state shared by the calling thread and its workers. Everything is set before the first
// worker starts and read-only until the last one has finished, except that each worker takes its
// chunks of rows from nextRow, writes those rows of the result, uses its own part of the scratch
// rows and counts itself in finishCount under the mutex.
// The source as it was, pixel (x, y) at (x + y * w) * 4: the texture's own bytes, handed over when
// it takes its new size, so that they are neither copied nor converted as a whole.
engine::Texture::RawBytes sourceBytes;
int w = 0;            // source width
int h = 0;            // source height
float ratioX = 0.0f;  // source columns per result column
float ratioY = 0.0f;  // source rows per result row
int w2 = 0;           // result width
int h2 = 0;           // result height
int finishCount = 0;  // workers (the caller among them) finished in the current call

// The result's rows are handed out in chunks, the next one to whoever asks first: a worker that the
// system holds back (a busy machine) then delays the call by one chunk, not by a whole slice.
std::atomic<int> nextRow{0};
int chunkRows = 1;

// The result goes straight into the resized texture's bytes, pixel (x, y) at (x + y * w2) * 4.
// Source and result share the texture's byte order and every channel is computed alike, so no
// pixel is reordered. Colours exist only as a few rows per worker: the source row being read and
// the two horizontally interpolated rows a result row mixes.
std::uint8_t* resultBytes = nullptr;

// Per-column values of the current call, computed once instead of once per row.
std::vector<float> columnOffset;  // point: ratioX * x
std::vector<int> columnFloor;     // bilinear: the left source column of result column x
std::vector<float> columnLerp;    // bilinear: the weight of its right neighbour

// Bilinear scratch rows, one part per worker of the current call. A source row is converted to
// colours whole only when the result reads most of its columns; a much narrower result reads its
// few columns straight from the bytes.
// Not zeroed: each worker writes its part before reading it, and touches its pages first itself
// instead of the caller clearing all of them before any worker starts.
std::vector<float, engine::Texture::ForOverwriteAllocator<float>> scratchRows;
std::size_t scratchPerWorker = 0;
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
    Release(scratchRows);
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

// A worker's scratch: the converted source row (when whole rows are converted) and two
// interpolated rows, each remembering which source row it holds (also from chunk to chunk).
class BilinearScratch {
  public:
    explicit BilinearScratch(int worker) {
        float* base = scratchRows.data() + static_cast<std::size_t>(worker) * scratchPerWorker;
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

void BilinearRows(TextureScale::ThreadData rows, BilinearScratch& scratch) {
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
}

// Computes chunks of rows until none is left.
template <typename Rows>
void TakeChunks(Rows&& rows) {
    while (true) {
        const int start = nextRow.fetch_add(chunkRows, std::memory_order_relaxed);
        if (start >= h2) {
            return;
        }
        rows(TextureScale::ThreadData{start, std::min(start + chunkRows, h2)});
    }
}

// Rows per chunk: several chunks per worker so that the fast ones take over from the slow, but
// not so short that re-reading the source rows at every chunk's start shows; an even number so
// that the result rows sharing a pair of source rows stay together.
int ChunkRows(int resultHeight, int workers) {
    const int rows = std::max(4, resultHeight / std::max(1, workers * 6));
    return rows + rows % 2;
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
            scratchPerWorker =
                (convertWholeRows ? ColorCount(width) : 0u) + 2 * ColorCount(newWidth);
            scratchRows.resize(scratchPerWorker * slices.size());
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
    h2 = newHeight;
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
    // As many workers as slices, the caller the last of them; they share the rows chunk by chunk.
    const int workers = static_cast<int>(slices.size());
    chunkRows = workers < 2 ? newHeight : ChunkRows(newHeight, workers);
    nextRow.store(0, std::memory_order_relaxed);
    const ScaleWorkers::Job job = useBilinear ? &BilinearJob : &PointJob;
    ScaleWorkers::Shared().Reserve(slices.size() - 1);
    int posted = ScaleWorkers::Shared().Post(job, workers - 1);
    job(workers - 1);
    // No chunk is left once the caller is done: a job that no worker has taken yet would find
    // nothing to do, so it is taken back instead of waited for.
    posted -= static_cast<int>(ScaleWorkers::Shared().Withdraw(job));
    if (posted > 0) {
        std::unique_lock lock(FinishMutex());
        while (finishCount < posted + 1) {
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

void TextureScale::PointJob(int worker) {
    static_cast<void>(worker);
    TakeChunks(PointRows);
    MarkFinished();
}

void TextureScale::BilinearJob(int worker) {
    BilinearScratch scratch(worker);
    TakeChunks([&scratch](ThreadData rows) { BilinearRows(rows, scratch); });
    scale_rows::FinishStreaming();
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
