#pragma once

#include <cstdint>
#include <map>
#include <memory>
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
class SdlSceneRenderer {
  public:
    // `text` may be null: texts are then not drawn.
    SdlSceneRenderer(SDL_Renderer* renderer, SdlTextRenderer* text);
    ~SdlSceneRenderer();
    SdlSceneRenderer(const SdlSceneRenderer&) = delete;
    SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

    // Clears to the background colour and draws the frame into a width × height target.
    void Draw(World& world, int width, int height);

    Rgba8 background{255, 244, 214, 255};

    // Uploads of textures to the device so far.
    int UploadCount() const { return uploads_; }

  private:
    struct CachedTexture {
        std::weak_ptr<Texture> source;
        SDL_Texture* device = nullptr;
        int width = 0;
        int height = 0;
        TextureFormat format = TextureFormat::RGBA32;
        std::uint64_t version = 0;
        bool seen = false;
    };
    struct Vertex {
        Vec2 position;  // target pixels, origin top-left
        Vec2 uv;        // texture coordinates, t = 0 at the texture's row 0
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
    void ApplyClip();

    SDL_Renderer* renderer_;
    SdlTextRenderer* text_;
    std::map<const Texture*, CachedTexture> textures_;
    std::vector<std::unique_ptr<SDL_Rect>> clipStack_;
    int width_ = 0;
    int height_ = 0;
    int uploads_ = 0;
};

// Reads the renderer's target back and writes it as a PNG; false with `error` set on failure.
bool SaveRendererScreenshot(SDL_Renderer* renderer, int width, int height, const std::string& path,
                            std::string& error);

}  // namespace engine
