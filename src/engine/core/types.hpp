#pragma once

#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2, Vec2) = default;
    constexpr float SqrMagnitude() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vec3, Vec3) = default;
    // Component-by-component product, as scales combine.
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    friend constexpr bool operator==(Vec4, Vec4) = default;
};

// A colour of four bytes, in memory order r, g, b, a.
struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend constexpr bool operator==(Rgba8, Rgba8) = default;
};

// A colour of four floats, nominally 0..1.
struct ColorF {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    friend constexpr bool operator==(ColorF, ColorF) = default;
};

// Clamp to 0..1, scale by 255 in float, truncate toward zero: 0.5 gives 127.
// NaN counts as 0, so no input can make the cast undefined.
constexpr std::uint8_t ChannelToByte(float c) {
    if (!(c > 0.0f)) {
        return 0;
    }
    if (c >= 1.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(c * 255.0f);
}

constexpr float ByteToChannel(std::uint8_t b) {
    return static_cast<float>(b) / 255.0f;
}

constexpr Rgba8 ToRgba8(ColorF c) {
    return {ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), ChannelToByte(c.a)};
}

constexpr ColorF ToColorF(Rgba8 c) {
    return {ByteToChannel(c.r), ByteToChannel(c.g), ByteToChannel(c.b), ByteToChannel(c.a)};
}

}  // namespace engine
