#pragma once

#include <string>
#include <vector>

#include "engine/graphics/material.hpp"
#include "engine/graphics/texture.hpp"

namespace engine {
class Camera;
class SceneObject;
class World;
}  // namespace engine

namespace paint {

class Tiskora;

// A minimal painting scene for headless runs (tests, tiskora-run): a main camera whose view
// exactly covers a width × height screen, and a canvas object whose quad covers the same
// rectangle, so that screen pixel (x, y) lies over canvas pixel (x, y) (aim at pixel centres,
// x + 0.5, to be safe from rounding at pixel edges).
struct CanvasSceneOptions {
    int width = 64;
    int height = 48;
    // Give the engine a width × height `tex` (the usual source of the canvas size).
    bool textureOnCanvas = true;
    // A picture already in the material under "_MainTex" (none by default).
    engine::TextureHandle materialPicture;
    std::string materialName = "CanvasMaterial";
    std::vector<std::string> shaderProperties{"_MainTex", "_MaskTex"};
    int canvasLayer = 8;
    // Let the engine build the quad at start-up from a widget rectangle (and show the picture
    // through a raw image) instead of giving the canvas a ready-made quad and collider.
    bool createCanvasMesh = false;
};

struct CanvasScene {
    engine::SceneObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::SceneObject* canvas = nullptr;
    Tiskora* tiskora = nullptr;
    engine::MaterialHandle material;
};

// Builds the scene in `world`. The engine's start-up runs 0.1 s of game time later, so the
// caller may still set the engine's scene values (and add an undo manager) before it.
CanvasScene BuildCanvasScene(engine::World& world, const CanvasSceneOptions& options);

}  // namespace paint
