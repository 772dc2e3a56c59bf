// The orthographic main camera and ray casts against mesh colliders.
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/graphics/material.hpp"
#include "engine/graphics/mesh.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/raycast.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

// googletest builds the fixture anew for each test, so a test starts with an empty world and its
// rays cannot meet colliders left by another test.
class RaycastTest : public ::testing::Test {
  protected:
    RaycastTest() { world.SetLogToStderr(false); }

    // A quad from (0, 0) to (w, h) in the object's space at depth z, with the canvas layout of
    // texture coordinates (0, 0) at the bottom-left.
    engine::MeshCollider& Quad(const char* name, float w, float h, float z, int layer = 0) {
        engine::SceneObject& object = world.CreateObject(name);
        object.layer = layer;
        object.localPosition = {0.0f, 0.0f, z};
        auto mesh = engine::MakeMesh();
        mesh->vertices = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Both triangles share the diagonal from (0, 0) to (w, h). The index order runs clockwise
        // when seen from negative z, the side the test rays come from.
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        return object.AddComponent<engine::MeshCollider>(mesh);
    }

    engine::World world;
};

TEST_F(RaycastTest, TheMainCameraMapsScreenPixelsToTheWorldAndBack) {
    engine::SceneObject& eye = world.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.localPosition = {100.0f, 50.0f, -10.0f};
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographicSize = 25.0f;  // 50 world units over 200 pixels
    world.SetScreen({400, 200});
    // The second camera has no tag. It must not be chosen while the tagged one is enabled, nor
    // take its place once that one is disabled at the end of the test.
    world.CreateObject("Other").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(world), &camera);

    // One pixel is 50 / 200 = 0.25 units, and the screen centre (200, 100) maps to the camera's
    // own position. Pixel (0, 0) is therefore 50 units left and 25 down, at (50, 25). The z of a
    // screen point is the depth in front of the camera, so depth 10 from z = -10 gives z = 0.
    EXPECT_EQ(camera.ScreenToWorldPoint({200, 100, 0}), (Vec3{100, 50, -10}));
    EXPECT_EQ(camera.ScreenToWorldPoint({0, 0, 10}), (Vec3{50, 25, 0}));
    EXPECT_EQ(camera.WorldToScreenPoint({150, 75, 0}), (Vec3{400, 200, 10}));
    const engine::Ray ray = camera.ScreenPointToRay({300, 20});
    EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
    // Pixel 300 is 100 pixels right of the centre, so x is 100 + 100 * 0.25 = 125. Pixel 20 is 80
    // below it, so y is 50 - 80 * 0.25 = 30.
    EXPECT_FLOAT_EQ(ray.origin.x, 125.0f);
    EXPECT_FLOAT_EQ(ray.origin.y, 30.0f);

    camera.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(world), nullptr);
}

TEST_F(RaycastTest, TheHitCarriesTheInterpolatedTextureCoordinate) {
    engine::MeshCollider& quad = Quad("Quad", 64.0f, 32.0f, 0.0f);
    engine::RaycastHit hit;
    struct Case {
        Vec2 at;
        Vec2 uv;
    };
    // (16, 8), (48, 24) and the far corner (64, 32) lie on the diagonal that both triangles share,
    // so a gap at the seam or an excluded edge would show as a miss. (10.5, 30.5) lies inside the
    // upper left triangle.
    for (const Case c : {Case{{16, 8}, {0.25f, 0.25f}}, Case{{48, 24}, {0.75f, 0.75f}},
                         Case{{10.5f, 30.5f}, {10.5f / 64, 30.5f / 32}}, Case{{64, 32}, {1, 1}}}) {
        SCOPED_TRACE(c.at.x);
        ASSERT_TRUE(engine::Raycast(world, {{c.at.x, c.at.y, -5.0f}, {0, 0, 1}}, hit));
        EXPECT_EQ(hit.collider.Get(), &quad);
        EXPECT_FLOAT_EQ(hit.textureCoord.x, c.uv.x);
        EXPECT_FLOAT_EQ(hit.textureCoord.y, c.uv.y);
        EXPECT_FLOAT_EQ(hit.distance, 5.0f);
    }
    // Every pixel centre lands in its own pixel.
    for (int x = 0; x < 64; ++x) {
        // The row at y = 3.5 crosses the diagonal at x = 7, so the loop reads from both triangles.
        // At x = 7 the coordinate is 7.5 / 64, which scales back to 7.5 and truncates to 7.
        ASSERT_TRUE(engine::Raycast(world, {{x + 0.5f, 3.5f, -1.0f}, {0, 0, 1}}, hit));
        EXPECT_EQ(static_cast<int>(hit.textureCoord.x * 64.0f), x);
    }
}

TEST_F(RaycastTest, ScaledObjectsAndTrianglesWithTheirOwnCoordinates) {
    engine::SceneObject& object = world.CreateObject("Triangle");
    object.localPosition = {10.0f, 10.0f, 0.0f};
    object.localScale = {2.0f, 2.0f, 1.0f};
    auto mesh = engine::MakeMesh();
    mesh->vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    mesh->uv = {{0.2f, 0.4f}, {0.6f, 0.4f}, {0.2f, 0.8f}};
    // These corners run counter-clockwise seen from the ray's side, opposite to the quads, and the
    // ray must still hit.
    mesh->triangles = {0, 1, 2};
    object.AddComponent<engine::MeshCollider>(mesh);
    engine::RaycastHit hit;
    // World (20, 15) is local (5, 2.5): weights 0.25 / 0.5 / 0.25.
    ASSERT_TRUE(engine::Raycast(world, {{20.0f, 15.0f, -3.0f}, {0, 0, 1}}, hit));
    // The weights give u = 0.25 * 0.2 + 0.5 * 0.6 + 0.25 * 0.2 = 0.4 and v = 0.25 * 0.4 + 0.5 *
    // 0.4 + 0.25 * 0.8 = 0.5.
    EXPECT_FLOAT_EQ(hit.textureCoord.x, 0.4f);
    EXPECT_FLOAT_EQ(hit.textureCoord.y, 0.5f);
    EXPECT_FALSE(engine::Raycast(world, {{31.0f, 31.0f, -3.0f}, {0, 0, 1}}, hit))
        << "outside the triangle";
    // The earlier hit filled this same struct, so a miss has to clear the collider and not leave
    // the old one behind.
    EXPECT_FALSE(hit.collider);
}

TEST_F(RaycastTest, TheNearestHitOnTheMaskWins) {
    // The farther quad is created first, so returning the first collider found would fail. From z
    // = -10 the front quad is 11 units away and the back one 15, which is also why a length of 10
    // reaches neither.
    engine::MeshCollider& back = Quad("Back", 10, 10, 5.0f, 3);
    engine::MeshCollider& front = Quad("Front", 10, 10, 1.0f, 4);
    engine::RaycastHit hit;
    const engine::Ray ray{{5, 5, -10}, {0, 0, 1}};
    ASSERT_TRUE(engine::Raycast(world, ray, hit));
    EXPECT_EQ(hit.collider.Get(), &front);
    ASSERT_TRUE(engine::Raycast(world, ray, hit, engine::kUnlimitedDistance,
                                engine::LayerMask::OfLayer(3)));
    EXPECT_EQ(hit.collider.Get(), &back);
    EXPECT_FALSE(engine::Raycast(world, ray, hit, 10.0f, engine::LayerMask::OfLayer(3)))
        << "beyond the length";
    EXPECT_FALSE(engine::Raycast(world, ray, hit, engine::kUnlimitedDistance, {0}));

    front.SetEnabled(false);
    ASSERT_TRUE(engine::Raycast(world, ray, hit));
    EXPECT_EQ(hit.collider.Get(), &back);
    back.Object().SetActive(false);
    EXPECT_FALSE(engine::Raycast(world, ray, hit));
    EXPECT_FALSE(engine::Raycast(world, {{5, 5, 10}, {0, 0, 1}}, hit)) << "behind the origin";
}

TEST(MeshTest, NormalsFaceTheCameraAndClearEmptiesEverything) {
    engine::Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}};
    // The last triangle names vertex 9 of a mesh with four vertices. It must be passed over
    // without spoiling the normals that the two valid triangles give.
    mesh.triangles = {0, 1, 2, 0, 2, 3, 0, 1, 9};
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 4u);
    for (const Vec3& n : mesh.normals) {
        EXPECT_EQ(n, (Vec3{0, 0, -1}));
    }
    mesh.Clear();
    EXPECT_TRUE(mesh.vertices.empty() && mesh.normals.empty() && mesh.triangles.empty());
}

TEST(MaterialTest, PropertiesComeFromTheShader) {
    engine::Material material("CanvasDefault", {"_MainTex"});
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    EXPECT_FALSE(material.HasProperty("_MaskTex"));
    // A property that the shader declares but that has no texture yet reads as empty.
    EXPECT_FALSE(material.GetTexture("_MainTex"));
    auto texture = engine::MakeTexture(2, 2);
    material.SetTexture("_MainTex", texture);
    EXPECT_EQ(material.GetTexture("_MainTex"), texture);
}

}  // namespace
