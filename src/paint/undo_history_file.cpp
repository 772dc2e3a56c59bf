/*
 * Turns a paint undo history into bytes and back: the base picture, the textures the steps use,
 * the done and undone steps, the press sizes and a page name. Writing appends to a Writer, and the
 * steps are encoded first into a buffer of their own, because that fills the texture table which
 * precedes them in the stream. Reading walks the same order through a bounds-checked Reader, and a
 * stage that fails leaves its reason in the result's problem text and ends the read. The history
 * is handed over only after the last byte is accounted for, and only for a picture whose size and
 * hash match the file's.
 */
#include "paint/undo_history_file.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/fields.hpp"
#include "engine/graphics/texture_limits.hpp"
#include "engine/storage/picture_store.hpp"
#include "paint/tiskora_enums.hpp"
#include "paint/tool_table.hpp"

namespace paint {

namespace {

// The first eight bytes of the stream, compared as a whole before anything else is read. A copy
// that rewrites line ends changes the last two and is refused at once.
constexpr std::array<char, 8> kMagic{'F', 'P', 'U', 'N', 'D', 'O', '\r', '\n'};
// The byte before the base picture tells ReadBase which of the two encodings follows, so these
// numbers are part of the format and must keep their meaning.
constexpr std::uint8_t kBaseOneColour = 0;
constexpr std::uint8_t kBaseRuns = 1;
// Positions and sizes beyond these are no picture's: a damaged file, refused before replay.
constexpr float kMostCoordinate = 1.0e7f;
// Applied to both signs: a stored brush size may lie from -16384 to 16384.
constexpr std::int32_t kMostBrushSize = 16384;
constexpr std::uint32_t kMostTextureSide = 4096;

// Stored as one byte ahead of each setting's value. The type alone tells how many bytes the value
// takes, which lets a reader step over a setting whose name it does not know; renumbering these
// would misread existing files.
enum class FieldType : std::uint8_t { Bool = 1, Int = 2, Float = 3, Colour = 4, Text = 5 };

// The name of the first entry with that number, or the number in decimal when no entry has it.
// Storing names keeps a file independent of the enumerators' numeric values.
template <class E>
std::string EnumText(E value) {
    for (const auto& [name, number] : engine::EnumNamesOf<E>().entries) {
        if (number == static_cast<std::int32_t>(value)) {
            return name;
        }
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

// The enumerator of that name; none for a name the enumeration does not have.
template <class E>
std::optional<E> EnumFromText(std::string_view text) {
    if (const auto number = engine::EnumNamesOf<E>().ValueOf(text)) {
        return static_cast<E>(*number);
    }
    return std::nullopt;
}

// Appends values to a growing buffer, whole numbers with the low byte first whatever the machine's
// own order, so that Reader can rebuild them by shifts.
class Writer {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), begin, begin + size);
    }
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) { Little(v, 2); }
    void U32(std::uint32_t v) { Little(v, 4); }
    void U64(std::uint64_t v) { Little(v, 8); }
    // Stores the exact bit pattern, so that a coordinate or strength comes back as the very same
    // float and the replay paints the same.
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Text(std::string_view text) {
        // The length goes into 16 bits, so a longer text is cut to its first 65535 bytes; length
        // and bytes are cut alike and the stream stays readable.
        const std::size_t size = std::min<std::size_t>(text.size(), 0xffff);
        U16(static_cast<std::uint16_t>(size));
        Bytes(text.data(), size);
    }
    void Colour(engine::Rgba8 c) {
        const std::array<std::uint8_t, 4> bytes{c.r, c.g, c.b, c.a};
        Bytes(bytes.data(), bytes.size());
    }
    std::size_t Size() const { return out_.size(); }
    // Overwrites four bytes already written at offset `at`, for a length known only once what
    // follows is written. The order of the bytes must match Little().
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    // Moves the buffer out, so the writer is finished after this call.
    std::vector<std::uint8_t> Take() { return std::move(out_); }

  private:
    // For example 0x1234 in two bytes becomes 34 12: i = 0 takes the low eight bits, i = 1 the
    // next eight.
    void Little(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    std::vector<std::uint8_t> out_;
};

// Every read checks what is left; after the first failure every read fails.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    // Zero after a failure, so that the checks of a count against what is left refuse any count
    // but zero.
    std::size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }
    std::size_t At() const { return at_; }

    bool Bytes(void* into, std::size_t size) {
        if (!Take(size)) {
            return false;
        }
        // Take() has already moved at_ past the bytes, hence the step back by `size`.
        std::memcpy(into, bytes_.data() + at_ - size, size);
        return true;
    }
    bool Skip(std::size_t size) { return Take(size); }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
    std::uint64_t U64() { return Little(8); }
    float F32() { return std::bit_cast<float>(U32()); }
    // A failed length read gives 0, and the sticky failure then makes Bytes() fail as well, so a
    // cut text comes back empty and Ok() is false. A text that is really empty leaves Ok() true,
    // which is how callers tell them apart.
    std::string Text() {
        const std::uint16_t size = U16();
        std::string text(size, '\0');
        if (!Bytes(text.data(), size)) {
            return {};
        }
        return text;
    }
    engine::Rgba8 Colour() {
        // Zeroed first, so that a failed read yields a defined colour; the caller finds the
        // failure through Ok().
        std::array<std::uint8_t, 4> c{};
        Bytes(c.data(), c.size());
        return {c[0], c[1], c[2], c[3]};
    }

  private:
    bool Take(std::size_t size) {
        // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + size could for a
        // huge size. A refused read leaves at_ where it was.
        if (!ok_ || bytes_.size() - at_ < size) {
            ok_ = false;
            return false;
        }
        at_ += size;
        return true;
    }
    std::uint64_t Little(int size) {
        std::array<std::uint8_t, 8> b{};
        // A failed read returns 0, which is also a valid value; callers must ask Ok() before they
        // rely on a number.
        if (!Bytes(b.data(), static_cast<std::size_t>(size))) {
            return 0;
        }
        std::uint64_t v = 0;
        // Goes from the last byte to the first, the reverse of Writer::Little: 34 12 gives 0x12,
        // then 0x1234.
        for (int i = size - 1; i >= 0; --i) {
            v = (v << 8) | b[static_cast<std::size_t>(i)];
        }
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

void WriteRuns(Writer& w, std::span<const std::uint8_t> pixels);

void WriteBase(Writer& w, std::span<const std::uint8_t> pixels) {
    // A blank page, the usual case, is one colour: found by comparing whole pixels.
    if (pixels.size() >= 4) {
        std::uint32_t first = 0;
        std::memcpy(&first, pixels.data(), 4);
        // Both halves are the same pixel, so the comparison of two pixels at once holds in either
        // byte order.
        const std::uint64_t pair = (static_cast<std::uint64_t>(first) << 32) | first;
        std::size_t at = 0;
        for (; at + 8 <= pixels.size(); at += 8) {
            std::uint64_t two = 0;
            std::memcpy(&two, pixels.data() + at, 8);
            if (two != pair) {
                break;
            }
        }
        // Takes up where the wide loop stopped: at an odd last pixel, or at a pair that differs,
        // which it then narrows down to one pixel. With three equal pixels the first loop ends at
        // 8, this one at 12.
        for (; at + 4 <= pixels.size(); at += 4) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, pixels.data() + at, 4);
            if (pixel != first) {
                break;
            }
        }
        // True only when neither loop met a different pixel. A blank page then takes five bytes:
        // the tag and one colour.
        if (at + 4 > pixels.size()) {
            w.U8(kBaseOneColour);
            w.Bytes(pixels.data(), 4);
            return;
        }
    }
    // Otherwise runs of equal pixels, which any picture fits.
    w.U8(kBaseRuns);
    WriteRuns(w, pixels);
}

// A 32-bit count of runs, each a 32-bit pixel count and an RGBA colour.
void WriteRuns(Writer& w, std::span<const std::uint8_t> pixels) {
    // Collected before writing because the count goes first. Pixels A A B become the runs (2, A)
    // and (1, B): 4 bytes of count and 8 for each run, 20 in all.
    std::vector<std::pair<std::uint32_t, engine::Rgba8>> runs;
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        const engine::Rgba8 c{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
        // A run whose 32-bit length is full is closed and the same colour starts a new one;
        // ReadRuns accepts neighbouring runs of equal colour.
        if (!runs.empty() && runs.back().second == c &&
            runs.back().first < std::numeric_limits<std::uint32_t>::max()) {
            ++runs.back().first;
        } else {
            runs.emplace_back(1, c);
        }
    }
    w.U32(static_cast<std::uint32_t>(runs.size()));
    for (const auto& [length, colour] : runs) {
        w.U32(length);
        w.Colour(colour);
    }
}

// The brush and pattern textures the steps use, each written once; steps name them by index.
class TextureTable {
  public:
    std::int32_t IndexOf(const engine::TextureHandle& texture) {
        // No texture is stored as -1, which StepReader::Apply turns back into a null handle.
        if (!texture) {
            return -1;
        }
        for (std::size_t i = 0; i < textures_.size(); ++i) {
            // Compares objects, not pixels: two textures that look alike but are separate objects
            // get an entry each.
            if (textures_[i] == texture.get()) {
                return static_cast<std::int32_t>(i);
            }
        }
        textures_.push_back(texture.get());
        return static_cast<std::int32_t>(textures_.size() - 1);
    }
    void Write(Writer& w) const {
        w.U32(static_cast<std::uint32_t>(textures_.size()));
        for (const engine::Texture* texture : textures_) {
            const engine::RgbaImage image = engine::RgbaImage::CopyOf(*texture);
            w.U32(static_cast<std::uint32_t>(image.width));
            w.U32(static_cast<std::uint32_t>(image.height));
            WriteRuns(w, image.pixels);
        }
    }

  private:
    std::vector<const engine::Texture*> textures_;
};

// Each setting is laid out as its name with a 16-bit length, a type byte and the value, the layout
// StepReader::ReadValue expects. The type byte written here must agree with the type Apply() asks
// for under that name.
void BoolField(Writer& w, std::string_view name, bool v) {
    w.Text(name);
    w.U8(static_cast<std::uint8_t>(FieldType::Bool));
    w.U8(v ? 1 : 0);
}
void IntField(Writer& w, std::string_view name, std::int32_t v) {
    w.Text(name);
    w.U8(static_cast<std::uint8_t>(FieldType::Int));
    // The cast keeps the bits, so -1 is stored as ff ff ff ff, and the reader's cast back gives -1
    // again.
    w.U32(static_cast<std::uint32_t>(v));
}
void FloatField(Writer& w, std::string_view name, float v) {
    w.Text(name);
    w.U8(static_cast<std::uint8_t>(FieldType::Float));
    w.F32(v);
}
void ColourField(Writer& w, std::string_view name, engine::Rgba8 v) {
    w.Text(name);
    w.U8(static_cast<std::uint8_t>(FieldType::Colour));
    w.Colour(v);
}
void TextField(Writer& w, std::string_view name, std::string_view v) {
    w.Text(name);
    w.U8(static_cast<std::uint8_t>(FieldType::Text));
    w.Text(v);
}

// Must equal the number of settings WriteStep writes. With one too few the reader would take the
// last setting for the count of positions; with one too many it would take that count for a
// setting's name.
constexpr std::uint16_t kFieldCount = 18;

// Writes one record: its length, the kind, the settings and the positions. The setting names are
// the keys StepReader::Apply looks up, odd spellings included, so renaming one here makes the
// reader treat it as unknown or refuse it. The textures named here join the table, so every step
// must pass through before the table is written.
void WriteStep(Writer& w, const UStep& step, TextureTable& textures) {
    // Room for the length, filled in at the end when the size of the record is known.
    const std::size_t lengthAt = w.Size();
    w.U32(0);
    // The kinds by the tool table's names: the engine's three and those of tools added to it.
    w.Text(EnumText(step.type));
    const BrushSettings& s = step.settings;
    w.U16(kFieldCount);
    TextField(w, "brushMode", EnumText(s.brushMode));
    BoolField(w, "connectBrushStokes", s.connectBrushStokes);
    ColourField(w, "paintColor", s.paintColor);
    IntField(w, "brushSize", s.brushSize);
    BoolField(w, "useAdditiveColors", s.useAdditiveColors);
    FloatField(w, "brushAlphaStrength", s.brushAlphaStrength);
    TextField(w, "drawMode", EnumText(s.drawMode));
    BoolField(w, "useLockArea", s.useLockArea);
    BoolField(w, "useMaskLayerOnly", s.useMaskLayerOnly);
    BoolField(w, "useThreshold", s.useThreshold);
    BoolField(w, "canDrawOnBlack", s.canDrawOnBlack);
    BoolField(w, "useMaskImage", s.useMaskImage);
    IntField(w, "customBrush", textures.IndexOf(s.customBrush));
    BoolField(w, "useCustomBrushAlpha", s.useCustomBrushAlpha);
    IntField(w, "pattenTexture", textures.IndexOf(s.pattenTexture));
    IntField(w, "vectorBrushIndex", step.vectorBrushIndex);
    BoolField(w, "isFloodFill", step.isFloodFill);
    BoolField(w, "treshold", step.treshold);
    w.U32(static_cast<std::uint32_t>(step.drawCoordinates.size()));
    for (const engine::Vec2 p : step.drawCoordinates) {
        w.F32(p.x);
        w.F32(p.y);
    }
    // The length leaves out its own four bytes: a record begun at offset 100 and ended at 150
    // stores 46.
    w.PatchU32(lengthAt, static_cast<std::uint32_t>(w.Size() - lengthAt - 4));
}

// One setting as read, before its name is matched. Only the member that `type` names has been
// read; the others keep their defaults, which is why Apply() checks the type first.
struct FieldValue {
    FieldType type{};
    bool flag = false;
    std::int32_t number = 0;
    float real = 0.0f;
    engine::Rgba8 colour{};
    std::string text;
};

// Decodes step records and puts problems and notes straight into the result of the whole read. It
// holds references, so the texture list must be filled before the first step is read, and both
// objects must outlive the reader.
class StepReader {
  public:
    StepReader(const std::vector<engine::TextureHandle>& textures, UndoHistoryRead& result)
        : textures_(textures), result_(result) {}

    // Reads one step record; false (with the reason in problem_) when it cannot be trusted.
    bool Read(Reader& file, UStep& step) {
        const std::uint32_t length = file.U32();
        // Compared with what is left before the record is allocated, so that a false length in a
        // small file cannot ask for gigabytes.
        if (!file.Ok() || length > file.Left()) {
            return Fail("a step runs past the end of the file");
        }
        std::vector<std::uint8_t> record(length);
        file.Bytes(record.data(), record.size());
        // A reader of its own confines the step to its record: a wrong count inside cannot run
        // into the next step. The outer reader already stands behind the record.
        Reader r(record);
        const std::string kind = r.Text();
        const std::optional<StepKind> known = EnumFromText<StepKind>(kind);
        if (known) {
            step.type = *known;
        }
        // A step cannot be replayed without its kind, so an unknown one ends the read, while an
        // unknown setting is only noted.
        if (!r.Ok() || !known) {
            return Fail("a step of an unknown kind \"" + kind + "\"");
        }
        const std::uint16_t fields = r.U16();
        for (std::uint16_t i = 0; i < fields && r.Ok(); ++i) {
            const std::string name = r.Text();
            FieldValue value;
            // A type byte outside the enumeration fails here, since the size of its value is not
            // known and nothing behind it could be found.
            if (!ReadValue(r, value)) {
                return Fail("the setting \"" + name + "\" of a step cannot be read");
            }
            if (!Apply(name, value, step)) {
                return false;
            }
        }
        const std::uint32_t count = r.U32();
        // Each position takes two floats, eight bytes. Dividing what is left avoids an overflow in
        // count * 8 and bounds the reserve below.
        if (!r.Ok() || count > r.Left() / 8) {
            return Fail("a step's positions run past its record");
        }
        step.drawCoordinates.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Braces evaluate their parts from left to right, so x is read before y, as WriteStep
            // wrote them; plain function arguments would not promise that order.
            const engine::Vec2 p{r.F32(), r.F32()};
            // The finite test is needed beside the limit, because every comparison with a NaN is
            // false and it would pass as within range.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMostCoordinate ||
                std::fabs(p.y) > kMostCoordinate) {
                return Fail("a step holds a position no picture has");
            }
            step.drawCoordinates.push_back(p);
        }
        return r.Ok() || Fail("a step record is cut short");
    }

  private:
    bool Fail(std::string why) {
        result_.problem = std::move(why);
        return false;
    }

    static bool ReadValue(Reader& r, FieldValue& v) {
        v.type = static_cast<FieldType>(r.U8());
        switch (v.type) {
            case FieldType::Bool:
                v.flag = r.U8() != 0;
                break;
            case FieldType::Int:
                v.number = static_cast<std::int32_t>(r.U32());
                break;
            case FieldType::Float:
                v.real = r.F32();
                break;
            case FieldType::Colour:
                v.colour = r.Colour();
                break;
            case FieldType::Text:
                v.text = r.Text();
                break;
            default:
                return false;
        }
        return r.Ok();
    }

    bool Expect(const std::string& name, const FieldValue& v, FieldType type) {
        if (v.type != type) {
            return Fail("the setting \"" + name + "\" has the wrong type");
        }
        return true;
    }

    // Puts one setting into the step. A known name with a wrong type or a value out of range fails
    // the whole read; settings the record lacks keep what a new UStep has, and a name given twice
    // takes its last value.
    bool Apply(const std::string& name, const FieldValue& v, UStep& step) {
        BrushSettings& s = step.settings;
        const auto flag = [&](bool& into) {
            if (!Expect(name, v, FieldType::Bool)) {
                return false;
            }
            into = v.flag;
            return true;
        };
        if (name == "brushMode" || name == "drawMode") {
            if (!Expect(name, v, FieldType::Text)) {
                return false;
            }
            if (name == "brushMode") {
                const auto mode = EnumFromText<BrushProperties>(v.text);
                if (!mode) {
                    return Fail("a step's brush mode \"" + v.text + "\" is unknown");
                }
                s.brushMode = *mode;
            } else {
                const auto mode = EnumFromText<DrawMode>(v.text);
                if (!mode) {
                    return Fail("a step's drawing mode \"" + v.text + "\" is unknown");
                }
                s.drawMode = *mode;
            }
            return true;
        }
        if (name == "paintColor") {
            if (!Expect(name, v, FieldType::Colour)) {
                return false;
            }
            s.paintColor = v.colour;
            return true;
        }
        if (name == "brushSize" || name == "vectorBrushIndex") {
            if (!Expect(name, v, FieldType::Int)) {
                return false;
            }
            if (name == "vectorBrushIndex") {
                step.vectorBrushIndex = v.number;
                return true;
            }
            if (v.number < -kMostBrushSize || v.number > kMostBrushSize) {
                return Fail("a step's brush size " + std::to_string(v.number) +
                            " is larger than any picture");
            }
            s.brushSize = v.number;
            return true;
        }
        if (name == "brushAlphaStrength") {
            if (!Expect(name, v, FieldType::Float)) {
                return false;
            }
            if (!std::isfinite(v.real)) {
                return Fail("a step's alpha strength is not a number");
            }
            s.brushAlphaStrength = v.real;
            return true;
        }
        if (name == "customBrush" || name == "pattenTexture") {
            if (!Expect(name, v, FieldType::Int)) {
                return false;
            }
            // With three textures in the file -1, 0, 1 and 2 are accepted. The -1 must be let
            // through here and caught below before it is used as an index.
            if (v.number < -1 || v.number >= static_cast<std::int32_t>(textures_.size())) {
                return Fail("a step names a texture the file does not hold");
            }
            (name == "customBrush" ? s.customBrush : s.pattenTexture) =
                v.number < 0 ? nullptr : textures_[static_cast<std::size_t>(v.number)];
            return true;
        }
        // Built for each call, since the pointers lead into the step being read. A new on/off
        // setting needs a line here, one in WriteStep and a higher kFieldCount.
        const std::pair<std::string_view, bool*> flags[] = {
            {"connectBrushStokes", &s.connectBrushStokes},
            {"useAdditiveColors", &s.useAdditiveColors},
            {"useLockArea", &s.useLockArea},
            {"useMaskLayerOnly", &s.useMaskLayerOnly},
            {"useThreshold", &s.useThreshold},
            {"canDrawOnBlack", &s.canDrawOnBlack},
            {"useMaskImage", &s.useMaskImage},
            {"useCustomBrushAlpha", &s.useCustomBrushAlpha},
            {"isFloodFill", &step.isFloodFill},
            {"treshold", &step.treshold},
        };
        for (const auto& [flagName, into] : flags) {
            if (flagName == name) {
                return flag(*into);
            }
        }
        // A setting this version does not know: its step replays with the setting's default.
        result_.notes.push_back("a step's setting \"" + name + "\" is unknown; it is left out");
        return true;
    }

    const std::vector<engine::TextureHandle>& textures_;
    UndoHistoryRead& result_;
};

// Runs that fill exactly `pixelCount` pixels into `into`.
bool ReadRuns(Reader& r, std::size_t pixelCount, std::vector<std::uint8_t>& into) {
    const std::uint32_t runs = r.U32();
    // A run takes eight bytes, so a count beyond a eighth of what is left cannot be real, and
    // neither can more runs than pixels. Both tests come before the reserve; the caller must have
    // bounded pixelCount.
    if (!r.Ok() || runs > r.Left() / 8 || runs > pixelCount) {
        return false;
    }
    into.reserve(pixelCount * 4);
    std::size_t filled = 0;
    for (std::uint32_t i = 0; i < runs; ++i) {
        const std::uint32_t length = r.U32();
        const engine::Rgba8 c = r.Colour();
        // Compared with the pixels still missing, so `filled` never passes pixelCount. For ten
        // pixels, runs of 6 and 5 fail at the second, as 5 is more than 4.
        if (!r.Ok() || length > pixelCount - filled) {
            return false;
        }
        for (std::uint32_t j = 0; j < length; ++j) {
            into.insert(into.end(), {c.r, c.g, c.b, c.a});
        }
        filled += length;
    }
    // Runs that end early are refused too: the buffer must hold the whole picture.
    return filled == pixelCount;
}

// Appends the textures in file order, so that a step's index finds the one the writer meant. On
// failure the list may already hold some of them, and the caller gives up the whole read.
bool ReadTextures(Reader& r, std::vector<engine::TextureHandle>& textures, std::string& problem) {
    const std::uint32_t count = r.U32();
    // Each takes at least its size and a count of runs.
    if (!r.Ok() || count > r.Left() / 12) {
        problem = "the file is cut short in its brushes";
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t width = r.U32();
        const std::uint32_t height = r.U32();
        // The sides are bounded before the pixels are reserved: at most 4096 x 4096 pixels, 64
        // MiB, for one texture.
        if (!r.Ok() || width < 1 || height < 1 || width > kMostTextureSide ||
            height > kMostTextureSide) {
            problem = "a brush of the file has no brush's size";
            return false;
        }
        std::vector<std::uint8_t> pixels;
        if (!ReadRuns(r, static_cast<std::size_t>(width) * height, pixels)) {
            problem = "a brush of the file does not have its size";
            return false;
        }
        auto texture = engine::MakeTexture(static_cast<int>(width), static_cast<int>(height));
        texture->LoadRawTextureData(pixels);
        texture->readable = true;
        textures.push_back(std::move(texture));
    }
    return true;
}

// Needs h.width and h.height set and checked beforehand, since the size of the buffer comes from
// them and not from this part of the file.
bool ReadBase(Reader& r, UndoHistory& h, std::string& problem) {
    const std::size_t pixelCount =
        static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
    const std::uint8_t kind = r.U8();
    if (kind == kBaseOneColour) {
        const engine::Rgba8 c = r.Colour();
        // Checked before the resize, so a cut file does not cost a picture's worth of memory.
        if (!r.Ok()) {
            problem = "the file is cut short in its first picture";
            return false;
        }
        h.basePixels.resize(pixelCount * 4);
        for (std::size_t i = 0; i < pixelCount; ++i) {
            // Copies the colour as four raw bytes, which relies on Rgba8 being r, g, b, a in that
            // order with nothing between.
            std::memcpy(h.basePixels.data() + i * 4, &c, 4);
        }
        return true;
    }
    if (kind != kBaseRuns) {
        problem = "the first picture is stored in an unknown way";
        return false;
    }
    if (!ReadRuns(r, pixelCount, h.basePixels)) {
        problem = "the first picture does not have the picture's size";
        return false;
    }
    return true;
}

}  // namespace

std::uint64_t PictureHash(std::span<const std::uint8_t> pixels) {
    // FNV-1a over eight bytes at a time in four interleaved lanes (so that the multiplications
    // do not wait on one another), folded together at the end: any changed byte shows.
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    constexpr std::uint64_t kBasis = 0xcbf29ce484222325ull;
    // Different starting values keep lanes that receive the same words, as on a blank page, from
    // ending equal. The hash is stored in files, so a change to these values or to the order of
    // mixing makes existing histories fail their check.
    std::array<std::uint64_t, 4> lanes{kBasis, kBasis ^ 1, kBasis ^ 2, kBasis ^ 3};
    std::size_t at = 0;
    for (; at + 32 <= pixels.size(); at += 32) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, pixels.data() + at + lane * 8, 8);
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
        }
    }
    // The length is mixed in, so pictures of different sizes start the folding from different
    // values.
    std::uint64_t hash = kBasis ^ pixels.size();
    for (const std::uint64_t lane : lanes) {
        hash = (hash ^ lane) * kPrime;
    }
    // The up to 31 bytes that fill no block of 32: of 70 bytes the lanes take 64 and this loop 6.
    for (; at < pixels.size(); ++at) {
        hash = (hash ^ pixels[at]) * kPrime;
    }
    return hash;
}

// The order of the writes below is the format: ReadUndoHistory reads the same parts in the same
// order, and most carry no tag that would reveal a shift.
std::vector<std::uint8_t> WriteUndoHistory(const UndoHistoryView& history) {
    // The steps first, so that the table knows the textures they use; the table goes before them.
    TextureTable textures;
    Writer steps;
    for (const UStep* step : history.steps) {
        WriteStep(steps, *step, textures);
    }
    for (const UStep* step : history.redoSteps) {
        WriteStep(steps, *step, textures);
    }
    Writer w;
    w.Bytes(kMagic.data(), kMagic.size());
    w.U32(kUndoHistoryVersion);
    w.U32(static_cast<std::uint32_t>(history.width));
    w.U32(static_cast<std::uint32_t>(history.height));
    w.U64(history.pictureHash);
    WriteBase(w, history.basePixels);
    textures.Write(w);
    w.U32(static_cast<std::uint32_t>(history.steps.size()));
    w.U32(static_cast<std::uint32_t>(history.redoSteps.size()));
    const std::vector<std::uint8_t> stepBytes = steps.Take();
    w.Bytes(stepBytes.data(), stepBytes.size());
    // First the presses of the done steps, then those of the undone ones; the reader tells the two
    // lists apart by order alone.
    for (const auto* presses : {&history.presses, &history.undonePresses}) {
        w.U32(static_cast<std::uint32_t>(presses->size()));
        for (const std::int32_t size : *presses) {
            w.U32(static_cast<std::uint32_t>(size));
        }
    }
    w.Text(history.page);
    return w.Take();
}

std::vector<std::uint8_t> WriteUndoHistory(const UndoHistory& history) {
    // The view only points into `history`, which stays unchanged until the call returns. The
    // values are given by position, so they must follow the order of UndoHistoryView's members;
    // the two empty lists are filled below.
    UndoHistoryView view{
        history.width,   history.height,        history.pictureHash, history.basePixels, {}, {},
        history.presses, history.undonePresses, history.page};
    for (const UStep& step : history.steps) {
        view.steps.push_back(&step);
    }
    for (const UStep& step : history.redoSteps) {
        view.redoSteps.push_back(&step);
    }
    return WriteUndoHistory(view);
}

// Checks go from cheap to costly: signature, version, size, hash, and only then the parts that
// allocate. On failure the result carries a problem and no history; notes tell of parts left out
// of a history that is otherwise taken.
UndoHistoryRead ReadUndoHistory(std::span<const std::uint8_t> bytes, int width, int height,
                                std::span<const std::uint8_t> pixels) {
    UndoHistoryRead result;
    Reader r(bytes);
    std::array<char, 8> magic{};
    if (!r.Bytes(magic.data(), magic.size()) || magic != kMagic) {
        result.problem = "it is not a picture history";
        return result;
    }
    const std::uint32_t version = r.U32();
    if (!r.Ok()) {
        result.problem = "the file is cut short";
        return result;
    }
    if (version < 1 || version > kUndoHistoryVersion) {
        result.problem = "it is of version " + std::to_string(version) +
                         ", and this game reads versions 1 to " +
                         std::to_string(kUndoHistoryVersion);
        return result;
    }
    UndoHistory h;
    const std::uint32_t fileWidth = r.U32();
    const std::uint32_t fileHeight = r.U32();
    h.pictureHash = r.U64();
    if (!r.Ok()) {
        result.problem = "the file is cut short";
        return result;
    }
    // Checked before anything picture-sized is made, so a damaged size costs no memory.
    if (static_cast<std::int64_t>(fileWidth) != width ||
        static_cast<std::int64_t>(fileHeight) != height) {
        result.problem = "it was made for a picture of " + std::to_string(fileWidth) + "x" +
                         std::to_string(fileHeight) + ", and the picture is " +
                         std::to_string(width) + "x" + std::to_string(height);
        return result;
    }
    // The sides are tested first, so the casts in the product never see a negative number.
    if (width < 1 || height < 1 || !engine::FitsTextureLimits(width, height) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        result.problem = "the picture's size " + std::to_string(width) + "x" +
                         std::to_string(height) + " is no picture's";
        return result;
    }
    // The steps are an account of how one particular picture came about; for any other pixels,
    // undoing them would give a picture that never was.
    if (h.pictureHash != PictureHash(pixels)) {
        result.problem = "it belongs to another state of the picture";
        return result;
    }
    h.width = width;
    h.height = height;
    if (!ReadBase(r, h, result.problem)) {
        return result;
    }
    std::vector<engine::TextureHandle> textures;
    if (!ReadTextures(r, textures, result.problem)) {
        return result;
    }
    const std::uint32_t stepCount = r.U32();
    const std::uint32_t redoCount = r.U32();
    // Each step takes at least its length, kind and counts: eight bytes or more.
    if (!r.Ok() || stepCount > r.Left() / 8 || redoCount > r.Left() / 8 - stepCount) {
        result.problem = "the file is cut short in its steps";
        return result;
    }
    StepReader stepReader(textures, result);
    for (std::uint32_t i = 0; i < stepCount + redoCount; ++i) {
        UStep step;
        if (!stepReader.Read(r, step)) {
            return result;
        }
        (i < stepCount ? h.steps : h.redoSteps).push_back(std::move(step));
    }
    // The presses: each list must add up to its steps, else every step counts as one press.
    for (int list = 0; list < 2; ++list) {
        const std::uint32_t count = r.U32();
        if (!r.Ok() || count > r.Left() / 4) {
            result.problem = "the file is cut short in its presses";
            return result;
        }
        std::vector<std::int32_t> presses;
        std::int64_t total = 0;
        bool sound = true;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t size = r.U32();
            sound = sound && size >= 1 && size <= stepCount + redoCount;
            // Summed in 64 bits, so that large false sizes cannot wrap round to the right total.
            total += size;
            presses.push_back(static_cast<std::int32_t>(size));
        }
        const std::size_t steps = list == 0 ? h.steps.size() : h.redoSteps.size();
        if (!sound || (count > 0 && total != static_cast<std::int64_t>(steps))) {
            result.notes.push_back("its presses do not add up to its steps; each step is one");
            presses.clear();
        }
        (list == 0 ? h.presses : h.undonePresses) = std::move(presses);
    }
    // Version 1 ends after the presses, so its page keeps the default. A further part would need a
    // version check like this one, placed after the page.
    if (version >= 2) {
        std::string page = r.Text();
        if (!r.Ok()) {
            result.problem = "the file is cut short in its page";
            return result;
        }
        // The name becomes part of an asset path: only a plain name is taken.
        const bool plain = std::all_of(page.begin(), page.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-';
        });
        if (plain) {
            h.page = std::move(page);
        } else {
            result.notes.push_back("its page name is not a page's; the picture is on blank paper");
        }
    }
    // Every part has been read by now, so anything left means that the counts and the content
    // disagree.
    if (r.Left() != 0) {
        result.problem = "there are bytes after its last step";
        return result;
    }
    // The only place where the history reaches the caller, after all checks, so a half-read one is
    // never seen.
    result.history = std::move(h);
    return result;
}

}  // namespace paint
