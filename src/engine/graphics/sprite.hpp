#pragma once

#include "engine/graphics/texture.hpp"

namespace engine {

// A rectangle of a texture in pixels: column x, row y (from the bottom), width and height.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// An image cut out of a texture: the texture and the rectangle of it that the image shows.
struct Sprite {
    TextureHandle texture;
    PixelRect rect;
};

}  // namespace engine
