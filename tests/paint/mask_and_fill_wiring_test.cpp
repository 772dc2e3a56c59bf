// The engine's fills and lock areas hand the right buffers, settings and flags to the fill
// kernels: each is compared with the literal transcription on the engine's own fields, on small
// random canvases and masks.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "literal/paint/fill_literal.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using engine::LogLevel;
using engine::Rgba8;

// Collects the text of the Info entries from index `from` onward. A sink keeps growing over the
// whole test, so the caller notes its size before a call and passes that in to get only what the
// call logged. Entries of other levels are dropped and so take no part in the comparison.
std::vector<std::string> InfoLines(const engine::CapturingLogSink& sink, std::size_t from) {
    std::vector<std::string> lines;
    const auto& entries = sink.Entries();
    for (std::size_t i = from; i < entries.size(); ++i) {
        if (entries[i].level == LogLevel::Info) {
            lines.push_back(entries[i].message);
        }
    }
    return lines;
}

TEST_F(TiskoraTest, EngineFillsAndLockAreasMatchTheLiteralOnes) {
    // The 4 × 4 canvas only brings an engine into being; the trials resize it themselves through
    // SetNewDrawingTexture.
    Build(Sized(4, 4));
    struct Operation {
        const char* name;
        void (paint::Tiskora::*engineFill)(int, int);
        void (*literalFill)(paint::literal::FillFields&, int, int, engine::Log&);
    };
    namespace literal = paint::literal;
    using paint::Tiskora;
    // Pairs a member of the engine with the free function that must behave alike. The name serves
    // the failure trace only, so its spelling has no effect on what is run.
    const std::vector<Operation> operations{
        {"FloodFill", &Tiskora::FloodFill, &literal::FloodFill},
        {"FloodFillWithTreshold", &Tiskora::FloodFillWithThreshold,
         &literal::FloodFillWithTreshold},
        {"FloodFillMaskOnly", &Tiskora::FloodFillMaskOnly, &literal::FloodFillMaskOnly},
        {"FloodFillMaskOnlyWithThreshold", &Tiskora::FloodFillMaskOnlyWithThreshold,
         &literal::FloodFillMaskOnlyWithThreshold},
        {"CreateAreaLockMask", &Tiskora::CreateAreaLockMask, &literal::CreateAreaLockMask},
        {"LockAreaFill", &Tiskora::LockAreaFill, &literal::LockAreaFill},
        {"LockAreaFillMaskOnly", &Tiskora::LockAreaFillMaskOnly, &literal::LockAreaFillMaskOnly},
        {"LockMaskFillWithThreshold", &Tiskora::LockMaskFillWithThreshold,
         &literal::LockMaskFillWithThreshold},
        {"LockAreaFillWithThresholdMaskOnly", &Tiskora::LockAreaFillWithThresholdMaskOnly,
         &literal::LockAreaFillWithThresholdMaskOnly},
    };

    // The fixed seed makes a failing trial repeat exactly. Adding, removing or reordering a draw
    // shifts all the draws after it, and with them the later canvases.
    engine::Random random(2024);
    const auto byte = [&random] { return static_cast<std::uint8_t>(random.Range(0, 256)); };
    engine::Log literalLog;
    engine::CapturingLogSink literalSink;
    literalLog.AddSink(literalSink);

    for (int trial = 0; trial < 900; ++trial) {
        // Taking the operations in turn gives the nine pairs 100 trials apiece out of the 900.
        const Operation& operation =
            operations[static_cast<std::size_t>(trial) % operations.size()];
        SCOPED_TRACE(std::string(operation.name) + " trial " + std::to_string(trial));
        const int width = random.Range(1, 10);
        const int height = random.Range(1, 8);
        ASSERT_TRUE(T().SetNewDrawingTexture(width, height));

        // Few colours, so that regions form; the paint colour and opaque black among them.
        const Rgba8 paint{byte(), byte(), byte(),
                          random.Range(0, 2) == 0 ? std::uint8_t{255} : byte()};
        // The last entry is a near miss of the paint colour: flipping the two low bits of red
        // moves it by 1 or 3 (100 becomes 103, 101 becomes 102). An exact comparison must tell the
        // two apart, while a small threshold may join them.
        const std::vector<Rgba8> palette{
            {255, 255, 255, 255},
            {0, 0, 0, 255},
            {0, 0, 0, 0},
            paint,
            {byte(), byte(), byte(), 255},
            {static_cast<std::uint8_t>(paint.r ^ 3), paint.g, paint.b, paint.a}};
        const auto pick = [&] { return palette[static_cast<std::size_t>(random.Range(0, 6))]; };
        const std::size_t count = static_cast<std::size_t>(width) * height;
        std::vector<std::uint8_t> mask(count * 4);
        const int colours = random.Range(1, 4);  // colours in use, for big or small regions
        std::vector<Rgba8> used;
        for (int i = 0; i < colours; ++i) {
            used.push_back(pick());
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Picture and mask are drawn independently from the same few colours, so their regions
            // usually differ and a fill that reads the wrong buffer gives a different result.
            const Rgba8 p = used[static_cast<std::size_t>(random.Range(0, colours))];
            const Rgba8 m = used[static_cast<std::size_t>(random.Range(0, colours))];
            const std::uint8_t picture[4] = {p.r, p.g, p.b, p.a};
            const std::uint8_t layer[4] = {m.r, m.g, m.b, m.a};
            for (int c = 0; c < 4; ++c) {
                T().pixels[i * 4 + c] = picture[c];
                mask[i * 4 + c] = layer[c];
            }
        }
        // About one trial in eight runs with an empty mask buffer instead of one of count * 4
        // bytes.
        if (random.Range(0, 8) == 0) {
            mask.clear();  // no mask layer loaded
        }
        T().maskPixels = mask;
        // Some earlier lock mask of this size, which refused starts must keep.
        T().canDrawOnBlack = true;
        // The colour for this preparing lock is only temporary. The settings of the trial proper
        // are put in place after it, so they must stay below this call.
        T().paintColor = pick();
        T().LockAreaFill(random.Range(0, width), random.Range(0, height));

        T().paintColor = paint;
        const int thresholdKind = random.Range(0, 4);
        // The two extremes, 0 and 255, get about a quarter of the trials each; a plain random byte
        // would rarely hit them.
        T().paintThreshold = thresholdKind == 0   ? std::uint8_t{0}
                             : thresholdKind == 1 ? std::uint8_t{255}
                                                  : byte();
        T().canDrawOnBlack = random.Range(0, 2) == 0;
        T().useThreshold = random.Range(0, 2) == 0;
        T().useMaskLayerOnly = random.Range(0, 2) == 0;
        int x = random.Range(0, width);
        int y = random.Range(0, height);
        // About one start in twenty lies one column outside the canvas, at -1 or at width, while y
        // stays in range. Both sides must then treat the start alike.
        if (random.Range(0, 20) == 0) {
            x = random.Range(0, 2) == 0 ? -1 : width;
        }

        literal::FillFields fields;
        // The fields are copied after the preparation and before the engine runs, because the
        // engine's call changes its own buffers. Copied later, they would give the literal fill
        // the engine's result as its input.
        fields.pixels = T().pixels;
        fields.maskPixels = T().maskPixels;
        fields.lockMaskPixels.assign(T().LockMaskPixels().begin(), T().LockMaskPixels().end());
        fields.texWidth = width;
        fields.texHeight = height;
        fields.paintColor = T().paintColor;
        fields.paintThreshold = T().paintThreshold;
        fields.canDrawOnBlack = T().canDrawOnBlack;
        fields.useThreshold = T().useThreshold;
        fields.useMaskLayerOnly = T().useMaskLayerOnly;

        // These marks come after the preparing LockAreaFill, so whatever that logged is not
        // counted against the literal side, which never ran it.
        const std::size_t engineFrom = log.Entries().size();
        const std::size_t literalFrom = literalSink.Entries().size();
        (T().*operation.engineFill)(x, y);
        operation.literalFill(fields, x, y, literalLog);

        // Comparing inside ASSERT_TRUE keeps whole byte buffers out of the failure output, and the
        // first mismatch ends the test with its trial named by the trace.
        ASSERT_TRUE(T().pixels == fields.pixels);
        // The form with both end iterators also fails when the two masks differ in length.
        ASSERT_TRUE(std::equal(fields.lockMaskPixels.begin(), fields.lockMaskPixels.end(),
                               T().LockMaskPixels().begin(), T().LockMaskPixels().end()));
        ASSERT_EQ(InfoLines(log, engineFrom), InfoLines(literalSink, literalFrom));
    }
    literalLog.RemoveSink(literalSink);
}

}  // namespace
}  // namespace fp::test
