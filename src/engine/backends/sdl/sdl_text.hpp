#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where DejaVu Sans (Debian's fonts-dejavu-core) lives: $FP_FONT_FILE when set, else the usual
// font folders. None when it cannot be found.
std::optional<std::filesystem::path> FindDejaVuSans();

// Text lines drawn with SDL2_ttf: fonts per pixel size and the rendered lines, kept while they
// are used and dropped a while after.
class SdlTextRenderer {
  public:
    // Null with `error` set when the font is missing or cannot be opened.
    static std::unique_ptr<SdlTextRenderer> Create(SDL_Renderer* renderer, std::string& error);
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    struct Line {
        SDL_Texture* texture = nullptr;  // white glyphs on transparent; null for an empty line
        int width = 0;
        int height = 0;
    };
    // The rendered line at a font size in pixels.
    Line Render(std::string_view text, int pixelSize);
    // Width of the line in pixels.
    int Measure(std::string_view text, int pixelSize);
    // Forgets lines not used for a while; call once per frame.
    void EndFrame();

    // Use Create; this one does not check the font.
    SdlTextRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile);

  private:
    TTF_Font* FontOf(int pixelSize);

    struct CachedLine {
        Line line;
        long lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<int, std::string>, CachedLine, std::less<>> lines_;
    long frame_ = 0;
};

}  // namespace engine
