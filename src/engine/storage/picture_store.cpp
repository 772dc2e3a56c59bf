/*
 * Provides what picture stores share: pixel copies in RGBA order and the making and checking of
 * ids. An id is a UTC time in milliseconds written at fixed width, so comparing ids as text
 * compares their times. NoteId() and NewId() share the newest id seen, so a store has to note the
 * ids it already holds before new ones are sure to sort after them.
 */
#include "engine/storage/picture_store.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

RgbaImage RgbaImage::CopyOf(const Texture& texture) {
    RgbaImage image;
    image.width = texture.Width();
    image.height = texture.Height();
    const std::span<const std::uint8_t> raw = texture.RawData();
    image.pixels.assign(raw.begin(), raw.end());
    // Rotating each group of four bytes left by one moves alpha to the end: 255, 10, 20, 30
    // becomes 10, 20, 30, 255. Other formats are copied unchanged.
    if (texture.Format() == TextureFormat::ARGB32) {
        for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
            std::rotate(image.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                        image.pixels.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        image.pixels.begin() + static_cast<std::ptrdiff_t>(i + 4));
        }
    }
    return image;
}

bool PictureStore::IsValidId(std::string_view id) {
    // "YYYYMMDD-HHMMSS-mmm"
    constexpr std::string_view kForm = "dddddddd-dddddd-ddd";
    if (id.size() != kForm.size()) {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i) {
        const bool digit = id[i] >= '0' && id[i] <= '9';
        // A 'd' in the form accepts any digit and other characters must match exactly. Only the
        // form is checked, not whether the date exists.
        if (kForm[i] == 'd' ? !digit : id[i] != kForm[i]) {
            return false;
        }
    }
    return true;
}

void PictureStore::NoteId(std::string_view id) {
    if (IsValidId(id) && id > newest_) {
        newest_ = std::string(id);
    }
}

namespace {

std::string IdOfMilliseconds(std::int64_t millis) {
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    // For example, 1500 milliseconds gives "19700101-000001-500".
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis % 1000));
    return text;
}

// The time an id names, in milliseconds since 1970 (the id is valid).
std::int64_t MillisecondsOfId(std::string_view id) {
    const auto number = [&](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            value = value * 10 + (id[i] - '0');
        }
        return value;
    };
    // The offsets below skip the dashes at positions 8 and 15.
    std::tm utc{};
    utc.tm_year = number(0, 4) - 1900;
    utc.tm_mon = number(4, 2) - 1;
    utc.tm_mday = number(6, 2);
    utc.tm_hour = number(9, 2);
    utc.tm_min = number(11, 2);
    utc.tm_sec = number(13, 2);
    // timegm() reads the fields as UTC, matching gmtime_r() above; a local time conversion would
    // shift the id by the time zone.
    return static_cast<std::int64_t>(timegm(&utc)) * 1000 + number(16, 3);
}

}  // namespace

std::string PictureStore::NewId() {
    std::int64_t millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    std::string id = IdOfMilliseconds(millis);
    // Adding one to the time rather than to the text carries correctly: after
    // "20240131-235959-999" comes "20240201-000000-000".
    if (id <= newest_) {
        // Two ids within a millisecond, or a clock that went back: one past the newest.
        id = IdOfMilliseconds(MillisecondsOfId(newest_) + 1);
    }
    // Noted even before a save, so the next call gives a later id whether or not this one is used.
    newest_ = id;
    return id;
}

}  // namespace engine
