/*
 * Vets a fill's buffers and start position in a fixed order and stops at the first problem, so a
 * rejected call logs one warning.
 */
#include "paint/kernels/fill_buffers.hpp"

#include <string>

namespace paint::kernels {
namespace {

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

bool CheckFillInput(const FillBuffers& buffers, int x, int y, std::string_view logName,
                    FillSource source, bool usesLockMask, engine::Log& log) {
    const int width = buffers.canvas.width;
    const int height = buffers.canvas.height;
    const std::string prefix = "TKR: " + std::string(logName) + ": ";
    if (width <= 0 || height <= 0) {
        log.Warning(prefix + "the canvas is empty (" + SizeText(width, height) + ")");
        return false;
    }
    // Worked out once both sides are known to be positive; at four bytes a pixel a 3x2 canvas
    // needs 24.
    const std::size_t needed = buffers.canvas.RequiredBytes();
    const std::string needs =
        " bytes, the " + SizeText(width, height) + " canvas needs " + std::to_string(needed);
    // A longer buffer is refused just like a shorter one.
    if (buffers.canvas.pixels.size() != needed) {
        log.Warning(prefix + "the picture holds " + std::to_string(buffers.canvas.pixels.size()) +
                    needs);
        return false;
    }
    if (source == FillSource::Mask) {
        // Tested ahead of the size, so that an unloaded mask gets its own message instead of
        // "holds 0 bytes".
        if (buffers.maskPixels.empty()) {
            log.Warning(prefix + "no mask layer is loaded");
            return false;
        }
        if (buffers.maskPixels.size() != needed) {
            log.Warning(prefix + "the mask layer holds " +
                        std::to_string(buffers.maskPixels.size()) + needs);
            return false;
        }
    }
    // An empty lock mask fails here too, but only for fills that use it.
    if (usesLockMask && buffers.lockMaskPixels.size() != needed) {
        log.Warning(prefix + "the lock mask holds " +
                    std::to_string(buffers.lockMaskPixels.size()) + needs);
        return false;
    }
    // On a 3x2 canvas (2, 1) passes and (3, 0) is refused, which keeps the start pixel's index
    // inside the buffers checked above.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        log.Warning(prefix + "position (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") is outside the " + SizeText(width, height) + " canvas");
        return false;
    }
    return true;
}

}  // namespace paint::kernels
