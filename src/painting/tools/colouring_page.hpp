#pragma once

#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"

namespace painting::tools {

// The drawing surface of a colouring page: `art` (dark outlines on a light ground) scaled to fit
// a width × height canvas, kept in proportion and centred, on `paper`. Every pixel comes out
// either pure opaque black (outline) or the paper colour, with nothing in between, so each area
// between the outlines is one flat colour: the fills and the lock areas find it exactly, and
// the brushes that spare black never cover an outline. The same surface serves as the mask.
engine::TextureHandle ColouringPageSurface(const engine::Texture& art, int width, int height,
                                           engine::Rgba8 paper);

}  // namespace painting::tools
