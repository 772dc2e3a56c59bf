/*
 * Finds a font file, opens it once per pixel size and turns lines of text into textures cached by
 * size and text. Render stamps an entry with the current frame number, and EndFrame advances that
 * number and destroys entries left unstamped for too long. Textures stay owned by the cache, so a
 * caller only borrows them. The renderer has to outlive this object, whose destructor still
 * destroys textures made with it.
 */
#include "engine/backends/sdl/sdl_text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace engine {

namespace {

constexpr long kFramesToKeepUnusedLines = 120;

}  // namespace

std::optional<std::filesystem::path> FindDejaVuSans() {
    std::error_code ec;
    // A variable that is empty or names no regular file is passed over, and the search goes on
    // with the fixed folders.
    if (const char* chosen = std::getenv("FP_FONT_FILE"); chosen != nullptr && *chosen != '\0') {
        if (std::filesystem::is_regular_file(chosen, ec)) {
            return std::filesystem::path(chosen);
        }
    }
    for (const char* candidate :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/local/share/fonts/DejaVuSans.ttf"}) {
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return std::filesystem::path(candidate);
        }
    }
    return std::nullopt;
}

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {}

std::unique_ptr<SdlTextRenderer> SdlTextRenderer::Create(SDL_Renderer* renderer,
                                                         std::string& error) {
    const auto font = FindDejaVuSans();
    if (!font) {
        error =
            "cannot find the font DejaVu Sans (DejaVuSans.ttf); install the Debian package "
            "fonts-dejavu-core, or name the file in FP_FONT_FILE";
        return nullptr;
    }
    // The library is started only if it is not running yet; the destructor shuts it down.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
        return nullptr;
    }
    auto text = std::make_unique<SdlTextRenderer>(renderer, *font);
    // Opening one size proves that the file is a usable font. The result stays in the font cache,
    // so size 16 is not opened again.
    if (text->FontOf(16) == nullptr) {
        error = "cannot open the font '" + font->string() + "': " + TTF_GetError();
        return nullptr;
    }
    return text;
}

SdlTextRenderer::~SdlTextRenderer() {
    for (auto& [key, cached] : lines_) {
        if (cached.line.texture != nullptr) {
            SDL_DestroyTexture(cached.line.texture);
        }
    }
    // Fonts have to be closed before TTF_Quit, which tears down the library they depend on.
    for (auto& [size, font] : fonts_) {
        TTF_CloseFont(font);
    }
    if (TTF_WasInit() != 0) {
        TTF_Quit();
    }
}

TTF_Font* SdlTextRenderer::FontOf(int pixelSize) {
    // Sizes are clamped to 1 through 512: 0 opens size 1, and 600 shares the font of 512.
    pixelSize = pixelSize < 1 ? 1 : (pixelSize > 512 ? 512 : pixelSize);
    if (const auto it = fonts_.find(pixelSize); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    // A failed open is not stored, so the next request for that size tries again.
    if (font != nullptr) {
        fonts_[pixelSize] = font;
    }
    return font;
}

int SdlTextRenderer::Measure(std::string_view text, int pixelSize) {
    TTF_Font* font = FontOf(pixelSize);
    if (font == nullptr || text.empty()) {
        return 0;
    }
    int width = 0;
    int height = 0;
    // A string_view need not end in a null character, which SDL2_ttf relies on, hence the copy.
    const std::string line(text);
    return TTF_SizeUTF8(font, line.c_str(), &width, &height) == 0 ? width : 0;
}

SdlTextRenderer::Line SdlTextRenderer::Render(std::string_view text, int pixelSize) {
    const auto key = std::make_pair(pixelSize, std::string(text));
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = frame_;
        return it->second.line;
    }
    Line line;
    TTF_Font* font = FontOf(pixelSize);
    if (font != nullptr && !text.empty()) {
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, key.second.c_str(), {255, 255, 255, 255});
        if (surface != nullptr) {
            line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            line.width = surface->w;
            line.height = surface->h;
            SDL_FreeSurface(surface);
            if (line.texture != nullptr) {
                SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
            }
        }
    }
    // Lines without a texture are stored too, so an empty text is answered from the cache next
    // time.
    lines_[key] = CachedLine{line, frame_};
    return line;
}

void SdlTextRenderer::EndFrame() {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // With a limit of 120, a line last used in frame 10 survives while the counter is at 130
        // and goes when it reaches 131.
        if (frame_ - it->second.lastUsed > kFramesToKeepUnusedLines) {
            if (it->second.line.texture != nullptr) {
                SDL_DestroyTexture(it->second.line.texture);
            }
            // Erasing invalidates the iterator, so the loop continues from the one that erase
            // returns.
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
