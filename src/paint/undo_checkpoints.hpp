#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "paint/undo_step.hpp"

namespace paint {

// What the replay of steps reads besides the picture and the steps' own settings, and whether
// it writes the lock mask. A replayed step with a lock area reads the lock mask of the moment,
// the fills that keep a visited set write it, the mask-layer fills read the mask layer and the
// threshold fills the engine's threshold of the moment.
struct ReplayNeeds {
    bool lockMask = false;    // reads (or may write) the lock mask it finds
    bool writesLock = false;  // may leave a lock mask of its own
    bool maskLayer = false;
    bool threshold = false;

    ReplayNeeds& operator|=(const ReplayNeeds& other);
};

ReplayNeeds NeedsOf(const UStep& step);

// A buffer kept as square tiles that copies share with the copy taken before them wherever
// their bytes are the same, so that pictures taken a few strokes apart cost only what changed.
// A buffer whose size is not that of the canvas is kept whole, as one tile.
class TiledBuffer {
  public:
    static constexpr int kTileSide = 64;

    // Takes `bytes` (width x height pixels of 4 bytes, or any other size, kept whole), sharing
    // equal tiles of `previous` when it has the same layout; adds the bytes of the tiles it
    // allocated to `allocatedBytes`.
    static TiledBuffer Capture(std::span<const std::uint8_t> bytes, int width, int height,
                               const TiledBuffer* previous, std::size_t& allocatedBytes);

    std::size_t ByteCount() const { return byteCount_; }
    void CopyTo(std::span<std::uint8_t> destination) const;
    bool Equals(std::span<const std::uint8_t> bytes) const;
    // The bytes of the tiles that only this buffer holds, which dropping it frees.
    std::size_t UnsharedBytes() const;

  private:
    using Tile = std::vector<std::uint8_t>;
    bool SameLayout(std::size_t byteCount, int width, int height) const;
    // Calls visit(tile index, first byte, row bytes, rows, row stride) for each tile's rows.
    template <class Visit>
    void ForEachTile(Visit&& visit) const;

    int width_ = 0;
    int height_ = 0;
    bool whole_ = true;
    std::size_t byteCount_ = 0;
    std::vector<std::shared_ptr<const Tile>> tiles_;
};

// Pictures of the replay along the undo history: checkpoint k holds the picture (and the lock
// mask, once a replayed fill may have written one) that replaying the first k steps over the
// snapshot gives, so that an undo copies the nearest checkpoint and replays only the steps after
// it, with exactly the bytes of a replay from the snapshot.
//
// Checkpoints are taken every `interval` steps while steps are replayed. Their tiles are shared
// with the checkpoint before, and the whole stays within `budgetBytes` by thinning: the
// checkpoint whose removal leaves the smallest gap for its age goes first, so recent history
// stays dense and old history sparse. They live in memory only; a history read back from a
// file gets them as its steps are replayed.
//
// A checkpoint stays valid while the steps below it and the snapshot stay as they are, and
// while what its steps read at replay (ReplayNeeds) has not changed: the lock mask the replay
// starts from, the mask layer, the threshold. Validate() drops those that no longer hold.
class UndoCheckpoints {
  public:
    // What the replay starts from.
    struct Start {
        std::span<const std::uint8_t> snapshot;
        std::span<const std::uint8_t> lockMask;
        std::span<const std::uint8_t> maskLayer;
        std::uint8_t threshold = 0;
        int width = 0;
        int height = 0;
    };

    struct Checkpoint {
        int steps = 0;
        std::uint64_t serial = 0;  // never used again for another checkpoint
        ReplayNeeds needs;         // of the steps below it
        TiledBuffer picture;
        bool hasLockMask = false;  // else the replay's lock mask is still the one it started from
        TiledBuffer lockMask;
    };

    static constexpr int kDefaultInterval = 32;
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{64} << 20;

    int interval = kDefaultInterval;
    // At least three canvases' worth, so that a big canvas keeps its snapshot and two
    // checkpoints.
    std::size_t budgetBytes = kDefaultBudgetBytes;

    // Drops every checkpoint above `stepCount` and every one that `start` no longer matches;
    // a new snapshot drops them all.
    void Validate(const Start& start, int stepCount);
    // The checkpoint with the most steps, at most `stepCount`; null when there is none.
    const Checkpoint* Nearest(int stepCount) const;
    // Whether a replay that has just painted `steps` steps should keep a checkpoint.
    bool Wants(int steps) const;
    // Of the checkpoints a replay catching up on a whole history to `newest` steps would take,
    // whether it takes the one at `steps`: every one of the last kDenseWhenCatchingUp, then
    // ever sparser towards the oldest, as thinning would leave them, since each costs a pass
    // over the canvas.
    static constexpr int kDenseWhenCatchingUp = 8;
    bool WantedWhenCatchingUp(int steps, int newest) const;
    // Keeps the picture (and lock mask) after `steps` steps of a replay from `start`; `needs`
    // are those of all those steps. Thins to the budget.
    void Add(int steps, const ReplayNeeds& needs, std::span<const std::uint8_t> picture,
             std::span<const std::uint8_t> lockMask, const Start& start);
    void Clear();

    int Count() const { return static_cast<int>(checkpoints_.size()); }
    const std::vector<Checkpoint>& Checkpoints() const { return checkpoints_; }
    // Bytes held: tiles of the snapshot copy and the checkpoints, and kept start values.
    std::size_t MemoryBytes() const;
    // Whether the lock mask the replay starts from has been kept; Add() keeps it itself, but a
    // replay that may change the live lock mask must offer it first (KeepStartLockMask).
    bool HasStartLockMask() const { return startLockKept_; }
    void KeepStartLockMask(std::span<const std::uint8_t> lockMask);

    // A picture-sized buffer to replay ahead into, kept from one replay to the next while the
    // budget has room for it beside the checkpoints (and counted in MemoryBytes), so that a
    // replay from the newest checkpoint need not allocate and copy it again. `holds` is the
    // serial of the checkpoint whose picture it still holds, or 0.
    std::vector<std::uint8_t> TakeScratch(std::size_t bytes, std::uint64_t& holds);
    void GiveBackScratch(std::vector<std::uint8_t> scratch, std::uint64_t holds);

  private:
    std::size_t CheckpointBytes() const;  // what thinning keeps within the budget
    void DropFrom(std::size_t index);
    void DropAt(std::size_t index);
    void ThinToBudget(int newestSteps);
    std::size_t Budget(std::size_t canvasBytes) const;

    std::vector<Checkpoint> checkpoints_;  // by steps, ascending
    bool hasBase_ = false;
    TiledBuffer base_;  // the snapshot the checkpoints were replayed from
    std::size_t tileBytes_ = 0;
    // What the checkpoints' steps read at replay, as it was when they were taken.
    bool startLockKept_ = false;
    std::vector<std::uint8_t> startLockMask_;
    bool maskLayerKept_ = false;
    std::vector<std::uint8_t> maskLayer_;
    bool thresholdKept_ = false;
    std::uint8_t threshold_ = 0;
    std::uint64_t nextSerial_ = 1;
    std::vector<std::uint8_t> scratch_;
    std::uint64_t scratchHolds_ = 0;
};

}  // namespace paint
