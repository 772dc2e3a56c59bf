#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class Camera;
class ParticleEmitter;
class SceneObject;
class SdlTextRenderer;
class World;

// Draws a World with an SDL_Renderer: first every mesh renderer with its material's main texture
// ("_MainTex"), farthest first, through the main camera; then the widget trees of the root
// canvases (lowest sorting order first, each in hierarchy order): images with tint, alpha and fill
// amount, raw images, texts and particles, clipped by rect masks. A texture goes to the device only
// when its version changed since its last upload.
//
// A frame is first collected as a list of triangle batches; when the list, the target size and
// the textures are what they were in the frame drawn last, nothing is drawn and Draw says so, so
// that an unchanging screen costs no rasterising and no present.
class SdlSceneRenderer {
  public:
    // `text` may be null: texts are then not drawn.
    SdlSceneRenderer(SDL_Renderer* renderer, SdlTextRenderer* text);
    ~SdlSceneRenderer();
    SdlSceneRenderer(const SdlSceneRenderer&) = delete;
    SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

    // Clears to the background colour and draws the frame into a width × height target, unless
    // it would look exactly like the frame drawn last; true when it drew.
    bool Draw(World& world, int width, int height);
    // The next Draw draws even if nothing changed (the window was exposed, a screenshot is due).
    void ForceRedraw() { forceRedraw_ = true; }

    Rgba8 background{255, 244, 214, 255};

    // Uploads of textures to the device so far.
    int UploadCount() const { return uploads_; }

    // Whether the target keeps its picture from one frame to the next (the software renderer
    // on a window's surface). Then a frame whose batches are those drawn last and whose only
    // change is part of a texture (the painting) redraws only the screen rectangles that part
    // covers, and Damage() names them for the present.
    void SetTargetKeepsPicture(bool keeps) { targetKeepsPicture_ = keeps; }
    // The rectangles the last drawn frame redrew (target pixels, origin top-left); empty when it
    // redrew everything.
    const std::vector<TexelRect>& Damage() const { return damage_; }

  private:
    struct CachedTexture {
        std::weak_ptr<Texture> source;
        SDL_Texture* device = nullptr;
        int width = 0;
        int height = 0;
        TextureFormat format = TextureFormat::RGBA32;
        std::uint64_t version = 0;
        bool seen = false;
        bool filterSet = false;
        bool linear = false;
        // What the last upload sent, and in which frame: all of it, or these rectangles (device
        // rows, top first).
        long sentFrame = -1;
        bool sentWhole = false;
        std::vector<TexelRect> sentRects;
    };
    struct Vertex {
        Vec2 position;  // target pixels, origin top-left
        Vec2 uv;        // device texture coordinates, t = 0 at its first row (DeviceUv)
    };
    struct ClipRect {
        int x = 0, y = 0, w = 0, h = 0;
        friend bool operator==(const ClipRect&, const ClipRect&) = default;
    };
    // One SDL_RenderGeometry call: a texture (or none), its clip and its vertices, each as
    // x, y, u, v and the tint.
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::optional<ClipRect> clip;
        // x, y, u, v per vertex; for a rectangle the top-left and the bottom-right corner only
        std::vector<float> coordinates;
        // An upright rectangle whose texture is not rotated: blitted (or filled) rather than
        // rasterised as triangles, which the software renderer does many times faster.
        bool rectangle = false;
        Rgba8 tint{};
        friend bool operator==(const Batch&, const Batch&) = default;
    };

    SDL_Texture* DeviceTexture(const TextureHandle& texture);
    void DropUnusedTextures();
    void DrawMeshes(World& world);
    void DrawWidgets(World& world);
    void DrawWidgetTree(const SceneObject& object);
    void DrawGraphics(const SceneObject& object);
    void DrawParticles(const ParticleEmitter& emitter);
    void DrawQuad(SDL_Texture* texture, Vec2 worldMin, Vec2 worldMax, Vec2 uvMin, Vec2 uvMax,
                  ColorF color);
    void DrawTriangles(SDL_Texture* texture, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices, ColorF color);
    Vec2 WorldToTarget(Vec2 world) const;
    void Submit(const Batch& batch, const SDL_Rect* within = nullptr);
    // The screen rectangles that the textures sent in part this frame cover, or false when the
    // whole frame is to be drawn.
    bool CollectDamage();
    // True, with the corners as a rectangle batch holds them, when two triangles over four
    // vertices make an upright rectangle with an unrotated texture mapping.
    static bool AsUprightRectangle(const std::vector<Vertex>& vertices,
                                   const std::vector<int>& indices, std::vector<float>& corners);

    SDL_Renderer* renderer_;
    SdlTextRenderer* text_;
    std::map<const Texture*, CachedTexture> textures_;
    std::vector<std::unique_ptr<SDL_Rect>> clipStack_;
    int width_ = 0;
    int height_ = 0;
    int uploads_ = 0;
    long deviceChanges_ = 0;        // uploads and filter changes: what the device shows changed
    std::vector<Batch> batches_;    // the frame being collected
    std::vector<Batch> drawnLast_;  // the frame drawn last
    int drawnWidth_ = -1;
    int drawnHeight_ = -1;
    Rgba8 drawnBackground_{};
    bool forceRedraw_ = true;
    bool targetKeepsPicture_ = false;
    long frame_ = 0;
    long filterChanges_ = 0;
    std::vector<TexelRect> damage_;
};

// Reads the renderer's target back and writes it as a PNG; false with `error` set on failure.
bool SaveRendererScreenshot(SDL_Renderer* renderer, int width, int height, const std::string& path,
                            std::string& error);

}  // namespace engine
