#pragma once

#include "engine/graphics/texture.hpp"

namespace paint::literal {

// The texture scaler written out step by step on one thread: read all pixels, compute every
// result row in one range, resize, write, upload. Sizes must be within the scaler's limits
// (result at least 1 x 1, bilinear source at least 2 x 2); outside them it does nothing.
void TextureScaleLiteral(engine::Texture& tex, int newWidth, int newHeight, bool useBilinear);

}  // namespace paint::literal
