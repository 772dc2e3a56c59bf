#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace paint::scale_rows {

// Row kernels of the texture scaler. Pixels are four channels in the texture's own byte order;
// every channel goes through the same float operations, so the order does not matter and RGBA and
// ARGB textures share the code. Colours in float rows are four floats per pixel, byte / 255.
// Every vector path computes the very same float operations as the scalar rule it stands for
// (no fused multiply-add, no reciprocal in place of a division), so all give the same bytes.

// Which vector unit a kernel may use: the widest this processor has, at most 256 bits, or the
// baseline one every processor of the target has (so that all can be checked against each other).
enum class VectorWidth { Widest, Wide, Baseline };

// How result bytes are written: through the caches, or streamed past them to memory (for results
// far larger than the caches, which are not read again soon; saves reading every line first).
enum class Store { Cached, Streaming };

// Bytes to colours, each channel byte / 255.
void BytesToColors(std::span<const std::uint8_t> bytes, std::span<float> colors,
                   VectorWidth width = VectorWidth::Widest);

// Horizontal pass of bilinear scaling over one source row of colours: result column x is
// row[left] + (row[left + 1] - row[left]) * weight, per channel, with left = lefts[x] and
// weight = weights[x].
void LerpColumns(std::span<const float> row, std::span<const int> lefts,
                 std::span<const float> weights, std::span<float> out,
                 VectorWidth width = VectorWidth::Widest);

// The same reading the source row's bytes directly: for results much narrower than their source,
// where converting the whole row would mostly be wasted.
void LerpColumnsFromBytes(std::span<const std::uint8_t> row, std::span<const int> lefts,
                          std::span<const float> weights, std::span<float> out);

// Vertical pass: top + (bottom - top) * weight per channel, clamped to 0..1, times 255, truncated
// toward zero, stored as bytes (a NaN gives 0).
void LerpRowsToBytes(std::span<const float> top, std::span<const float> bottom, float weight,
                     std::span<std::uint8_t> out, VectorWidth width = VectorWidth::Widest,
                     Store store = Store::Cached);

// The same for two result rows that mix the same pair of rows by their own weights (when
// enlarging, most neighbouring result rows do): the rows are read once for both.
void LerpRowsToBytes(std::span<const float> top, std::span<const float> bottom, float weight,
                     std::span<std::uint8_t> out, float secondWeight,
                     std::span<std::uint8_t> secondOut, VectorWidth width = VectorWidth::Widest,
                     Store store = Store::Cached);

// Makes streamed bytes of this thread visible to others that synchronise with it afterwards.
void FinishStreaming();

// Point scaling of one result row: pixel x copies source pixel
// min(trunc(rowStart + offsets[x]), rowLast), the sum in float; `source` is the whole source.
void GatherRow(std::span<const std::uint8_t> source, float rowStart, std::ptrdiff_t rowLast,
               std::span<const float> offsets, std::span<std::uint8_t> out,
               VectorWidth width = VectorWidth::Widest);

// True when VectorWidth::Widest is wider than the baseline on this processor.
bool HasWiderVectors();

}  // namespace paint::scale_rows
