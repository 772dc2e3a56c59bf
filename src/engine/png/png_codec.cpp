/*
 * Converts PNG data to and from rows of four bytes per pixel (RGBA, 8 bits each) through libpng.
 * Decode and DecodeFile differ only in their source and meet in DecodeFrom, which owns the libpng
 * structs, while DecodeWith reads the header, asks the caller's target for memory and fills it.
 * Encode does the same job around EncodeWith. One Session per call carries the error text and the
 * input or output to the callbacks; a libpng error jumps back to the setjmp in the With function,
 * which returns false.
 */
#include "engine/png/png_codec.hpp"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

namespace engine::png {

namespace {

// What the libpng calls share. It lives in the caller's frame, outside the functions that
// setjmp, so that nothing changed between a setjmp and its longjmp is read afterwards.
struct Session {
    std::string error;
    std::span<const std::uint8_t> input;
    // Never exceeds input.size(), so the subtraction in ReadFromMemory cannot wrap.
    std::size_t position = 0;
    // Row i of the file is written where rows[i] points, inside the caller's memory.
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t>* output = nullptr;
};

// libpng requires that its error handler does not return, so the message is stored first and the
// jump then ends the call.
void OnError(png_structp png, png_const_charp message) {
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    session->error = message != nullptr ? message : "unknown error";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {
    // Warnings are about ancillary chunks that decoding skips; the picture is still right.
}

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    // Compares with what remains instead of adding to the position, so a huge length cannot
    // overflow the sum. png_error does not return, hence the copy runs only when enough bytes are
    // left.
    if (session->input.size() - session->position < length) {
        png_error(png, "the file ends early");
    }
    std::memcpy(data, session->input.data() + session->position, length);
    session->position += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    // An exception must not unwind through libpng's C frames, so a failed allocation is reported
    // as a libpng error instead.
    try {
        session->output->insert(session->output->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp) {}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads the header, asks for the target and decodes into it. No object with a destructor is
// made here between setjmp and the end: everything lives in `session`.
bool DecodeWith(png_structp png, png_infop info, Session& session, RowOrder order,
                const PixelTarget& target) {
    // Returns 0 when first called; a later libpng error arrives here a second time with 1, and
    // session.error already holds the reason.
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool transparentColor = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    // The conversions bring every colour type to 8-bit RGBA. A 2-bit grey picture is widened to 8
    // bits, spread to RGB and given a filler byte; a palette picture with a tRNS chunk becomes RGB
    // plus alpha from that chunk and needs no filler. Palette types carry the colour bit, so they
    // skip the grey steps.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (transparentColor) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_scale_16(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    // Only pictures without any transparency get the constant 255, which makes them opaque; with a
    // tRNS chunk the fourth byte already comes from there.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColor) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Makes the requested conversions take effect in the info struct, so the row size checked next
    // is that of the converted rows.
    png_read_update_info(png, info);
    // Guards the target's memory, which is laid out for exactly four bytes per pixel: a width of
    // 100 must give rows of 400 bytes.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4u) {
        session.error = "unexpected pixel layout after conversion";
        return false;
    }
    // Asked after the header and before any pixel, so the target can refuse by size alone: it
    // returns null and may put its reason in session.error. Otherwise it has to provide width *
    // height * 4 bytes.
    std::uint8_t* pixels = target(static_cast<int>(width), static_cast<int>(height), session.error);
    if (pixels == nullptr) {
        return false;
    }
    session.rows.resize(height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    for (png_uint_32 y = 0; y < height; ++y) {
        // For bottom-first order and a height of 3, file rows 0, 1, 2 go to slots 2, 1, 0.
        const png_uint_32 slot = order == RowOrder::TopFirst ? y : height - 1 - y;
        session.rows[y] = pixels + static_cast<std::size_t>(slot) * rowBytes;
    }
    // Needs the pointers of all rows at once, since an interlaced picture visits the rows in
    // several passes.
    png_read_image(png, session.rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels still fails, although the
    // target has been filled by then.
    png_read_end(png, nullptr);
    return true;
}

// A null file selects session.input as the source. The error is written only on failure.
bool DecodeFrom(std::FILE* file, Session& session, RowOrder order, const PixelTarget& target,
                std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, &OnError, &OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers both failures, because info is also null when png could not be made.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    // Pictures are limited by the caller's target; libpng's own limits would refuse valid ones.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    if (file != nullptr) {
        png_init_io(png, file);
    } else {
        png_set_read_fn(png, &session, &ReadFromMemory);
    }
    bool decoded = false;
    // The target or the row table may throw; catching it here lets the structs be destroyed below
    // and turns the exception into an error text.
    try {
        decoded = DecodeWith(png, info, session, order, target);
    } catch (const std::exception& e) {
        session.error = e.what();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        error = session.error;
    }
    return decoded;
}

bool EncodeWith(png_structp png, png_infop info, Session& session, const std::uint8_t* rgba,
                int width, int height, RowOrder order, EncodeOptions options) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &session, &WriteToMemory, &FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, options.compressionLevel);
    // Adaptive mode lets libpng choose among all filters for each row, at the cost of trying them;
    // otherwise each row is stored as its difference from the row above.
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   options.adaptiveFilters ? PNG_ALL_FILTERS : PNG_FILTER_UP);
    // Writes the header, so the size, compression level and filters have to be set before it, and
    // the rows come after.
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4u;
    for (int y = 0; y < height; ++y) {
        const int slot = order == RowOrder::TopFirst ? y : height - 1 - y;
        png_write_row(png, rgba + static_cast<std::size_t>(slot) * rowBytes);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool Decode(std::span<const std::uint8_t> file, RowOrder order, const PixelTarget& target,
            std::string& error) {
    Session session;
    session.input = file;
    return DecodeFrom(nullptr, session, order, target, error);
}

// The file is closed on every return by its unique_ptr, which skips the closer when the open
// failed.
bool DecodeFile(const std::string& path, RowOrder order, const PixelTarget& target,
                std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    Session session;
    return DecodeFrom(file.get(), session, order, target, error);
}

bool Encode(const std::uint8_t* rgba, int width, int height, RowOrder order,
            std::vector<std::uint8_t>& out, std::string& error, EncodeOptions options) {
    // PNG does not allow a side of 0, and a negative one would turn into a huge value in the
    // unsigned casts of EncodeWith.
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        error = "an empty picture";
        return false;
    }
    Session session;
    // The encoded bytes are appended, so whatever the vector already holds stays in front of them.
    session.output = &out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, &OnError, &OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    const bool encoded = EncodeWith(png, info, session, rgba, width, height, order, options);
    // Runs after success and failure alike, since EncodeWith returns normally even when libpng has
    // jumped.
    png_destroy_write_struct(&png, &info);
    if (!encoded) {
        error = session.error;
    }
    return encoded;
}

}  // namespace engine::png
