// Saving and loading a 2560 x 1600 painting through the picture file store, what a save costs
// the main thread (the copy) against a memcpy of the canvas, and the PNG encoder's settings
// against the usual ones and SDL2_image's writer. Prints the ratios at the end.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "run_time_reporter.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/png/png_codec.hpp"
#include "engine/storage/file_picture_store.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 2560;
constexpr int kHeight = 1600;

// A child's painting: a white sheet with broad strokes of flat colour and one of rainbow.
const engine::Texture& Painting() {
    // The picture is drawn on the first call and kept for the rest of the run, so later calls cost
    // nothing. No random numbers are used, so each run compresses and stores the same pixels.
    static const engine::TextureHandle texture = [] {
        auto t = engine::MakeTexture(kWidth, kHeight);
        std::span<std::uint8_t> px = t->RawData();
        std::fill(px.begin(), px.end(), std::uint8_t{255});
        // The multipliers scatter the 60 stroke centres over the sheet, wrapping at its edges:
        // stroke 7 is centred at x = 2779 % 2560 = 219 and y = 1477.
        for (int s = 0; s < 60; ++s) {
            const int cx = s * 397 % kWidth;
            const int cy = s * 211 % kHeight;
            // Strokes 0, 7, 14 and so on up to 56 are rainbow, 9 of the 60; the others keep one
            // colour throughout.
            const bool rainbow = s % 7 == 0;
            for (int step = 0; step < 800; ++step) {
                // Over 800 steps the angles run to about 8 and 10.4 radians, more than one full
                // turn each, so the stroke loops around its centre, up to 300 px sideways and 200
                // px up or down.
                const int x0 = cx + static_cast<int>(300 * std::sin(step * 0.01 + s));
                const int y0 = cy + static_cast<int>(200 * std::cos(step * 0.013 + s * 0.5));
                // In a rainbow stroke the cast keeps the low 8 bits, so each channel climbs and
                // wraps at its own rate: at step 100 red is 300 - 256 = 44. A flat stroke depends
                // on s alone: stroke 2 has red 106, green 194 and blue 46.
                const std::uint8_t r = rainbow ? static_cast<std::uint8_t>(step * 3) : s * 53 % 256;
                const std::uint8_t g = rainbow ? static_cast<std::uint8_t>(step * 5) : s * 97 % 256;
                const std::uint8_t b =
                    rainbow ? static_cast<std::uint8_t>(step * 7) : s * 151 % 256;
                for (int dy = -20; dy <= 20; ++dy) {
                    for (int dx = -20; dx <= 20; ++dx) {
                        const int x = x0 + dx;
                        const int y = y0 + dy;
                        // Keeps a round dab of radius 20 and clips it to the sheet. Strokes near
                        // an edge do leave it, and without the clip a negative x would land in the
                        // row before or ahead of the buffer.
                        if (dx * dx + dy * dy > 400 || x < 0 || y < 0 || x >= kWidth ||
                            y >= kHeight) {
                            continue;
                        }
                        // Four bytes per pixel, row after row. Only the colour bytes are written
                        // below; the fourth keeps the 255 of the white fill, so the picture stays
                        // opaque.
                        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                        p[0] = r;
                        p[1] = g;
                        p[2] = b;
                    }
                }
            }
        }
        return t;
    }();
    return *texture;
}

engine::RgbaImage Thumbnail() {
    // A tenth of the canvas on each side, which keeps its 16:10 shape.
    return {256, 160, std::vector<std::uint8_t>(256 * 160 * 4, 200)};
}

struct StoreFolder {
    StoreFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // afterwards the pattern holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "fp-bench-pictures-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~StoreFolder() { fs::remove_all(path); }
    fs::path path;
};

void BM_CanvasMemcpy(benchmark::State& state) {
    const auto source = Painting().RawData();
    // Sizing the vector also writes zeros to it, so its memory is already in use before the timing
    // starts.
    std::vector<std::uint8_t> copy(source.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
}

// What the main thread pays for a save: the copy of the canvas and the queueing.
void BM_SaveOnTheMainThread(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the folder is removed only once
    // the store is gone.
    StoreFolder folder;
    engine::Log log;
    engine::FilePictureStore store(folder.path, log);
    const std::string id = store.NewId();
    for (auto _ : state) {
        store.Save({id, engine::RgbaImage::CopyOf(Painting()), Thumbnail(), {1, 2, 3}});
        // The flush waits for the queued save with the clock stopped, so the timing holds only the
        // copy, the thumbnail and the queueing, and saves do not pile up from one iteration to the
        // next.
        state.PauseTiming();
        store.Flush();
        state.ResumeTiming();
    }
}

// A whole save: copy, encoding and writing with flushes to the disk, until it is safe.
void BM_SaveUntilOnDisk(benchmark::State& state) {
    StoreFolder folder;
    engine::Log log;
    engine::FilePictureStore store(folder.path, log);
    const std::string id = store.NewId();
    for (auto _ : state) {
        store.Save({id, engine::RgbaImage::CopyOf(Painting()), Thumbnail(), {1, 2, 3}});
        // Here the flush is inside the timing, unlike in the benchmark above, so encoding and
        // writing count too.
        if (!store.Flush()) {
            state.SkipWithError("the save failed");
        }
    }
}

void BM_LoadPicture(benchmark::State& state) {
    StoreFolder folder;
    engine::Log log;
    // The writer lives only inside this lambda, so the picture is flushed and its store destroyed
    // before the store that is timed opens the same folder.
    const std::string id = [&] {
        engine::FilePictureStore writer(folder.path, log);
        const std::string newId = writer.NewId();
        writer.Save({newId, engine::RgbaImage::CopyOf(Painting()), Thumbnail(), {1}});
        writer.Flush();
        return newId;
    }();
    engine::FilePictureStore store(folder.path, log);
    for (auto _ : state) {
        const engine::ImageLoadResult loaded = store.LoadPicture(id);
        if (!loaded.texture) {
            state.SkipWithError(loaded.error.c_str());
        }
        benchmark::DoNotOptimize(loaded.texture.get());
    }
}

void Encode(benchmark::State& state, engine::png::EncodeOptions options) {
    const auto& picture = Painting();
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        // Clearing keeps the capacity, so after the first iteration the buffer rarely has to grow.
        out.clear();
        std::string error;
        engine::png::Encode(picture.RawData().data(), kWidth, kHeight,
                            engine::png::RowOrder::BottomFirst, out, error, options);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["KB"] = static_cast<double>(out.size()) / 1024.0;
}

void BM_EncodeLevel1Up(benchmark::State& state) {
    Encode(state, {1, false});
}
void BM_EncodeLevel6Adaptive(benchmark::State& state) {
    Encode(state, {6, true});
}

void BM_EncodeSdlImage(benchmark::State& state) {
    const auto& picture = Painting();
    // The surface borrows the painting's pixels without copying them, which is why the const has
    // to be cast away; freeing the surface leaves them alone. On a little-endian machine ABGR8888
    // means bytes in the order R, G, B, A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.RawData().data()), kWidth, kHeight, 32, kWidth * 4,
        SDL_PIXELFORMAT_ABGR8888);
    // Five bytes per pixel against the four of the raw image, leaving a quarter extra for output
    // that does not compress.
    std::vector<std::uint8_t> buffer(std::size_t{kWidth} * kHeight * 5);
    Sint64 written = 0;
    for (auto _ : state) {
        SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
        // The 0 leaves the stream open after the write, so its position can still be read as the
        // file size; it is then closed by hand.
        IMG_SavePNG_RW(surface, rw, 0);
        written = SDL_RWtell(rw);
        SDL_RWclose(rw);
    }
    state.counters["KB"] = static_cast<double>(written) / 1024.0;
    SDL_FreeSurface(surface);
}

BENCHMARK(BM_CanvasMemcpy)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SaveOnTheMainThread)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SaveUntilOnDisk)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_EncodeLevel1Up)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_EncodeLevel6Adaptive)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_EncodeSdlImage)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e3);  // milliseconds
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Registered names carry a suffix such as "/repeats:5", so a name matches either exactly or up
    // to a slash. The slash stops one benchmark's name from matching a longer one. A benchmark
    // that did not run, for instance because of a filter, gives 0.
    const auto time = [&reporter](const std::string& prefix) {
        for (const auto& [name, t] : reporter.times) {
            if (name.rfind(prefix + "/", 0) == 0 || name == prefix) {
                return t;
            }
        }
        return 0.0;
    };
    const double memcpy = time("BM_CanvasMemcpy");
    const double mainThread = time("BM_SaveOnTheMainThread");
    const double ours = time("BM_EncodeLevel1Up");
    // Both are needed as a divisor or a headline figure. The save and load times below are not
    // checked, and print as 0 if those benchmarks were left out.
    if (memcpy > 0.0 && mainThread > 0.0) {
        std::printf("\n%dx%d picture, one canvas memcpy %.2f ms\n", kWidth, kHeight, memcpy);
        std::printf("main thread per save: %.2f ms = %.2f x memcpy (target < 2 ms: %s)\n",
                    mainThread, mainThread / memcpy, mainThread < 2.0 ? "met" : "NOT met");
        std::printf("whole save until on disk: %.2f ms = %.1f x memcpy; load: %.2f ms = %.1f x\n",
                    time("BM_SaveUntilOnDisk"), time("BM_SaveUntilOnDisk") / memcpy,
                    time("BM_LoadPicture"), time("BM_LoadPicture") / memcpy);
    }
    if (ours > 0.0) {
        std::printf(
            "encoders: level 1 + up %.1f ms; level 6 adaptive %.2f x slower; SDL2_image "
            "%.2f x slower\n",
            ours, time("BM_EncodeLevel6Adaptive") / ours, time("BM_EncodeSdlImage") / ours);
    }
    return 0;
}
