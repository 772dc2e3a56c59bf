// The replay reader's line parser on arbitrary bytes: it answers with a frame, nothing or an error,
// and whatever frame it gives is within the input limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/backends/sdl/input_recording.hpp"
#include "engine/input/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const engine::ParsedFrameLine parsed = engine::ParseFrameLine(line);
    if (parsed.frame) {
        if (!parsed.error.empty() || parsed.frame->touches.size() > engine::kMaxTouchesPerFrame) {
            std::abort();
        }
        // A frame that was read writes back as a line that reads as the same frame.
        const engine::ParsedFrameLine again =
            engine::ParseFrameLine(engine::FrameToJsonLine(*parsed.frame));
        if (!again.frame || again.frame->touches.size() != parsed.frame->touches.size()) {
            std::abort();
        }
        engine::Input input;
        input.SetFrame(*parsed.frame);
    }
    if (parsed.error.size() > 1000) {
        std::abort();  // errors quote only a short part of the line
    }
    return 0;
}
