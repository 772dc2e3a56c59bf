/*
 * Keeps copies of the picture at some step counts, so that a replay can start from the nearest one
 * rather than from the starting snapshot. Validate comes first and drops the checkpoints whose
 * inputs have changed; Nearest then finds one to start from, and Add keeps new ones and thins them
 * to a byte budget. Pictures are cut into tiles, and a tile equal to the one before it is shared,
 * so tileBytes_ counts a shared tile once: Capture adds to it and DropAt subtracts.
 */
#include "paint/undo_checkpoints.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "paint/kernels/flood_fill.hpp"

namespace paint {

// Flags are only ever switched on here, so needs gathered step by step cover the earlier steps
// too. Validate counts on that when it drops all checkpoints after the first invalid one.
ReplayNeeds& ReplayNeeds::operator|=(const ReplayNeeds& other) {
    lockMask = lockMask || other.lockMask;
    writesLock = writesLock || other.writesLock;
    maskLayer = maskLayer || other.maskLayer;
    threshold = threshold || other.threshold;
    return *this;
}

ReplayNeeds NeedsOf(const UStep& step) {
    ReplayNeeds needs;
    switch (step.type) {
        case StepKind::BitmapStroke:
        case StepKind::VectorStroke:
            // writesLock stays false for these strokes, so Add stores no lock mask copy on their
            // account.
            needs.lockMask = step.settings.useLockArea;
            break;
        case StepKind::FloodFill: {
            // Every fill is taken to look at the mask layer; all but the plain fill use the lock
            // mask as their visited set and may leave it behind.
            needs.maskLayer = true;
            const auto variant = kernels::ChooseFloodFill(
                {step.settings.useThreshold, step.settings.useMaskLayerOnly});
            if (variant != kernels::FloodFillVariant::FloodFill) {
                needs.lockMask = true;
                needs.writesLock = true;
            }
            needs.threshold = variant == kernels::FloodFillVariant::FloodFillWithThreshold ||
                              variant == kernels::FloodFillVariant::FloodFillMaskOnlyWithThreshold;
            break;
        }
        default:
            // A tool's own kind of step: one held in a lock area builds that area from the
            // mask layer as it is replayed (ReplayStroke).
            needs.lockMask = step.settings.useLockArea;
            needs.writesLock = step.settings.useLockArea;
            needs.maskLayer = step.settings.useLockArea;
            break;
    }
    return needs;
}

// --- TiledBuffer ---

bool TiledBuffer::SameLayout(std::size_t byteCount, int width, int height) const {
    // Equal layouts are cut into the same tiles in the same order, so one index names the same
    // bytes in both buffers. A buffer kept whole has width and height 0 and so never matches a
    // tiled one.
    return byteCount_ == byteCount && width_ == width && height_ == height;
}

template <class Visit>
void TiledBuffer::ForEachTile(Visit&& visit) const {
    // A whole buffer is visited as a single tile of one row that is byteCount_ long.
    if (whole_) {
        visit(std::size_t{0}, std::size_t{0}, byteCount_, 1, byteCount_);
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::size_t index = 0;
    for (int y0 = 0; y0 < height_; y0 += kTileSide) {
        const int rows = std::min(kTileSide, height_ - y0);
        for (int x0 = 0; x0 < width_; x0 += kTileSide) {
            // Tiles at the right and bottom edges are cut short. At a width of kTileSide + 10 the
            // second tile of each row of tiles has 10 * 4 = 40 bytes per row.
            const std::size_t rowBytes =
                static_cast<std::size_t>(std::min(kTileSide, width_ - x0)) * 4;
            const std::size_t first =
                static_cast<std::size_t>(y0) * stride + static_cast<std::size_t>(x0) * 4;
            visit(index++, first, rowBytes, rows, stride);
        }
    }
}

TiledBuffer TiledBuffer::Capture(std::span<const std::uint8_t> bytes, int width, int height,
                                 const TiledBuffer* previous, std::size_t& allocatedBytes) {
    TiledBuffer buffer;
    buffer.byteCount_ = bytes.size();
    // Only a buffer of exactly four bytes per pixel can be cut into squares; one of another size,
    // an empty one included, is kept whole.
    const bool canvasSized =
        width > 0 && height > 0 &&
        bytes.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    buffer.whole_ = !canvasSized;
    buffer.width_ = canvasSized ? width : 0;
    buffer.height_ = canvasSized ? height : 0;
    const bool share = previous != nullptr &&
                       previous->SameLayout(buffer.byteCount_, buffer.width_, buffer.height_);
    buffer.ForEachTile([&](std::size_t index, std::size_t first, std::size_t rowBytes, int rows,
                           std::size_t stride) {
        const std::uint8_t* source = bytes.data() + first;
        if (share) {
            const std::shared_ptr<const Tile>& old = previous->tiles_[index];
            bool same = true;
            for (int row = 0; row < rows && same; ++row) {
                // Rows lie stride bytes apart in the source but are packed rowBytes apart in a
                // tile, hence the two offsets.
                same = std::memcmp(source + static_cast<std::size_t>(row) * stride,
                                   old->data() + static_cast<std::size_t>(row) * rowBytes,
                                   rowBytes) == 0;
            }
            // A shared tile adds nothing to allocatedBytes, because it was counted when it was
            // first made.
            if (same) {
                buffer.tiles_.push_back(old);
                return;
            }
        }
        auto tile = std::make_shared<Tile>(rowBytes * static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            std::memcpy(tile->data() + static_cast<std::size_t>(row) * rowBytes,
                        source + static_cast<std::size_t>(row) * stride, rowBytes);
        }
        allocatedBytes += tile->size();
        buffer.tiles_.push_back(std::move(tile));
    });
    return buffer;
}

void TiledBuffer::CopyTo(std::span<std::uint8_t> destination) const {
    // A destination of another size is left untouched.
    if (destination.size() != byteCount_) {
        return;
    }
    ForEachTile([&](std::size_t index, std::size_t first, std::size_t rowBytes, int rows,
                    std::size_t stride) {
        const Tile& tile = *tiles_[index];
        for (int row = 0; row < rows; ++row) {
            std::memcpy(destination.data() + first + static_cast<std::size_t>(row) * stride,
                        tile.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
        }
    });
}

bool TiledBuffer::Equals(std::span<const std::uint8_t> bytes) const {
    if (bytes.size() != byteCount_) {
        return false;
    }
    // The walk over the tiles cannot be stopped, but once this is false the remaining tiles skip
    // their comparisons.
    bool same = true;
    ForEachTile([&](std::size_t index, std::size_t first, std::size_t rowBytes, int rows,
                    std::size_t stride) {
        const Tile& tile = *tiles_[index];
        for (int row = 0; row < rows && same; ++row) {
            same =
                std::memcmp(bytes.data() + first + static_cast<std::size_t>(row) * stride,
                            tile.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes) == 0;
        }
    });
    return same;
}

std::size_t TiledBuffer::UnsharedBytes() const {
    std::size_t bytes = 0;
    for (const auto& tile : tiles_) {
        // A count of 1 means that only this buffer holds the tile, so its bytes are the ones freed
        // when the buffer goes.
        if (tile.use_count() == 1) {
            bytes += tile->size();
        }
    }
    return bytes;
}

// --- UndoCheckpoints ---

namespace {

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // The empty test keeps memcmp from being handed the null pointers that empty spans may carry.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace

std::size_t UndoCheckpoints::Budget(std::size_t canvasBytes) const {
    // There is always room for three full canvases: one of 1000 by 1000 pixels takes 4,000,000
    // bytes, so the budget is at least 12,000,000.
    return std::max(budgetBytes, canvasBytes * 3);
}

void UndoCheckpoints::Validate(const Start& start, int stepCount) {
    // Every checkpoint was painted on top of the base, so a changed snapshot makes them all
    // useless.
    if (hasBase_ && !base_.Equals(start.snapshot)) {
        Clear();
        return;
    }
    // Each comparison is made at most once, and only when some checkpoint depends on it.
    int lockSame = -1;
    // In both, -1 stands for not compared yet, 0 for different and 1 for equal.
    int maskSame = -1;
    for (std::size_t i = 0; i < checkpoints_.size(); ++i) {
        const Checkpoint& checkpoint = checkpoints_[i];
        // With stepCount 25, checkpoints at 10 and 20 may stay and one at 30 goes.
        bool valid = checkpoint.steps <= stepCount;
        if (valid && checkpoint.needs.lockMask) {
            if (lockSame < 0) {
                lockSame = startLockKept_ && SameBytes(startLockMask_, start.lockMask) ? 1 : 0;
            }
            valid = lockSame == 1;
        }
        if (valid && checkpoint.needs.maskLayer) {
            if (maskSame < 0) {
                maskSame = maskLayerKept_ && SameBytes(maskLayer_, start.maskLayer) ? 1 : 0;
            }
            valid = maskSame == 1;
        }
        if (valid && checkpoint.needs.threshold) {
            valid = thresholdKept_ && threshold_ == start.threshold;
        }
        if (!valid) {
            // The needs of later checkpoints include these, and they stand on more steps.
            DropFrom(i);
            break;
        }
    }
    const bool anyLock = std::any_of(checkpoints_.begin(), checkpoints_.end(),
                                     [](const Checkpoint& c) { return c.needs.lockMask; });
    if (!anyLock && startLockKept_) {
        startLockKept_ = false;
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity,
        // which CheckpointBytes counts against the budget.
        std::vector<std::uint8_t>().swap(startLockMask_);
    }
    const bool anyMask = std::any_of(checkpoints_.begin(), checkpoints_.end(),
                                     [](const Checkpoint& c) { return c.needs.maskLayer; });
    if (!anyMask && maskLayerKept_) {
        maskLayerKept_ = false;
        std::vector<std::uint8_t>().swap(maskLayer_);
    }
    thresholdKept_ = std::any_of(checkpoints_.begin(), checkpoints_.end(),
                                 [](const Checkpoint& c) { return c.needs.threshold; }) &&
                     thresholdKept_;
}

// Can stop at the first checkpoint past stepCount because Add keeps them in rising order. Null
// means that none lies at or below it; the pointer holds only until a checkpoint is added or
// dropped.
const UndoCheckpoints::Checkpoint* UndoCheckpoints::Nearest(int stepCount) const {
    const Checkpoint* nearest = nullptr;
    for (const Checkpoint& checkpoint : checkpoints_) {
        if (checkpoint.steps > stepCount) {
            break;
        }
        nearest = &checkpoint;
    }
    return nearest;
}

bool UndoCheckpoints::Wants(int steps) const {
    if (interval <= 0 || steps <= 0 || steps % interval != 0) {
        return false;
    }
    // With interval 10, step 20 is wanted while the newest checkpoint is at 10, but not once one
    // is at 20 or beyond.
    return checkpoints_.empty() || checkpoints_.back().steps < steps;
}

// Spaces checkpoints wider the further they lie behind the newest step, doubling the gap with
// distance. If kDenseWhenCatchingUp were 4, with interval 10 and newest 200, step 120 is 8
// intervals back, which makes the gap 4, and 12 % 4 is 0, so it is wanted; step 130 is 7 back with
// gap 2, and 13 % 2 is 1, so it is not. Whether steps is a multiple of interval is tested in
// Wants, not here.
bool UndoCheckpoints::WantedWhenCatchingUp(int steps, int newest) const {
    if (interval <= 0 || steps > newest) {
        return false;
    }
    const int back = (newest - steps) / interval;
    int gap = 1;
    while (back >= kDenseWhenCatchingUp * gap) {
        gap *= 2;
    }
    return (steps / interval) % gap == 0;
}

// Belongs after Validate, which lets the copy go while no checkpoint depends on it, and before the
// replay changes the live mask.
void UndoCheckpoints::KeepStartLockMask(std::span<const std::uint8_t> lockMask) {
    startLockMask_.assign(lockMask.begin(), lockMask.end());
    startLockKept_ = true;
}

void UndoCheckpoints::Add(int steps, const ReplayNeeds& needs,
                          std::span<const std::uint8_t> picture,
                          std::span<const std::uint8_t> lockMask, const Start& start) {
    // Keeps step counts strictly rising, which Nearest, Wants and the gaps in ThinToBudget rely
    // on.
    if (!checkpoints_.empty() && checkpoints_.back().steps >= steps) {
        return;
    }
    // A checkpoint that depends on the starting lock mask needs it kept before the replay
    // began; the replay may have changed the live one since.
    if (needs.lockMask && !startLockKept_) {
        return;
    }
    // The base is captured with the first checkpoint, which can then share the tiles that its
    // steps left unpainted.
    if (!hasBase_) {
        base_ =
            TiledBuffer::Capture(start.snapshot, start.width, start.height, nullptr, tileBytes_);
        hasBase_ = true;
    }
    if (needs.maskLayer && !maskLayerKept_) {
        maskLayer_.assign(start.maskLayer.begin(), start.maskLayer.end());
        maskLayerKept_ = true;
    }
    if (needs.threshold && !thresholdKept_) {
        threshold_ = start.threshold;
        thresholdKept_ = true;
    }
    Checkpoint checkpoint;
    checkpoint.steps = steps;
    // Clear does not restart nextSerial_, so a checkpoint taken again at the same step count gets
    // a new serial.
    checkpoint.serial = nextSerial_++;
    checkpoint.needs = needs;
    // Points into checkpoints_, so it must not be used after the push_back below, which may move
    // the elements.
    const Checkpoint* before = checkpoints_.empty() ? nullptr : &checkpoints_.back();
    checkpoint.picture =
        TiledBuffer::Capture(picture, start.width, start.height,
                             before != nullptr ? &before->picture : &base_, tileBytes_);
    if (needs.writesLock) {
        checkpoint.hasLockMask = true;
        // The checkpoint before may hold no lock mask; all tiles are then copied afresh.
        const TiledBuffer* previousLock =
            before != nullptr && before->hasLockMask ? &before->lockMask : nullptr;
        checkpoint.lockMask =
            TiledBuffer::Capture(lockMask, start.width, start.height, previousLock, tileBytes_);
    }
    checkpoints_.push_back(std::move(checkpoint));
    ThinToBudget(steps);
}

// Drops checkpoints one at a time until they fit, though the last one stays even when it alone is
// over the budget. For checkpoints at 10, 20, 30 and 40 with newestSteps 40, the scores are 20/31,
// 20/21 and 20/11, so the one at 10 goes first.
void UndoCheckpoints::ThinToBudget(int newestSteps) {
    const std::size_t budget = Budget(base_.ByteCount());
    while (CheckpointBytes() > budget && checkpoints_.size() > 1) {
        // Never the newest; among the others the one whose gap, were it gone, is smallest for
        // how far back it lies.
        std::size_t chosen = 0;
        double best = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i + 1 < checkpoints_.size(); ++i) {
            const int below = i == 0 ? 0 : checkpoints_[i - 1].steps;
            const int gap = checkpoints_[i + 1].steps - below;
            const double age = static_cast<double>(newestSteps - checkpoints_[i].steps) + 1.0;
            const double score = static_cast<double>(gap) / age;
            if (score < best) {
                best = score;
                chosen = i;
            }
        }
        DropAt(chosen);
    }
}

void UndoCheckpoints::DropAt(std::size_t index) {
    Checkpoint& checkpoint = checkpoints_[index];
    // Must be counted before the erase, while this checkpoint still holds its tiles. Those shared
    // with the base or a neighbour stay in tileBytes_ until their last holder is dropped.
    tileBytes_ -= checkpoint.picture.UnsharedBytes();
    if (checkpoint.hasLockMask) {
        tileBytes_ -= checkpoint.lockMask.UnsharedBytes();
    }
    checkpoints_.erase(checkpoints_.begin() + static_cast<std::ptrdiff_t>(index));
}

void UndoCheckpoints::DropFrom(std::size_t index) {
    // Going from the back, each erase moves no other checkpoint, and a tile shared among the
    // dropped ones is subtracted along with its last holder.
    while (checkpoints_.size() > index) {
        DropAt(checkpoints_.size() - 1);
    }
}

// Hands the buffer over to the caller and reports in holds the mark it was given back with. A
// buffer of another size is replaced by zeros with holds 0, so its old contents are not taken for
// a picture.
std::vector<std::uint8_t> UndoCheckpoints::TakeScratch(std::size_t bytes, std::uint64_t& holds) {
    std::vector<std::uint8_t> scratch = std::move(scratch_);
    scratch_ = {};
    holds = scratchHolds_;
    scratchHolds_ = 0;
    if (scratch.size() != bytes) {
        scratch.assign(bytes, 0);
        holds = 0;
    }
    return scratch;
}

void UndoCheckpoints::GiveBackScratch(std::vector<std::uint8_t> scratch, std::uint64_t holds) {
    // Only where the checkpoints leave room for it: they are worth more than the copy it saves.
    if (CheckpointBytes() + scratch.capacity() > Budget(base_.ByteCount())) {
        // The buffer is freed on return, as the parameter owns it.
        return;
    }
    scratch_ = std::move(scratch);
    scratchHolds_ = holds;
}

void UndoCheckpoints::Clear() {
    checkpoints_.clear();
    std::vector<std::uint8_t>().swap(scratch_);
    scratchHolds_ = 0;
    base_ = TiledBuffer();
    hasBase_ = false;
    // The base and all checkpoints have let go of their tiles by now, so the count restarts at
    // zero instead of being subtracted drop by drop.
    tileBytes_ = 0;
    startLockKept_ = false;
    std::vector<std::uint8_t>().swap(startLockMask_);
    maskLayerKept_ = false;
    std::vector<std::uint8_t>().swap(maskLayer_);
    thresholdKept_ = false;
}

// Leaves the scratch buffer out, so that it never causes a checkpoint to be thinned away.
// Capacities are counted rather than sizes, since that is the memory held.
std::size_t UndoCheckpoints::CheckpointBytes() const {
    return tileBytes_ + startLockMask_.capacity() + maskLayer_.capacity();
}

std::size_t UndoCheckpoints::MemoryBytes() const {
    return CheckpointBytes() + scratch_.capacity();
}

}  // namespace paint
