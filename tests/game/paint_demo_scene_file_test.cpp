// The demo screen's scene file builds the screen the code builder builds: the same objects in
// the same order, with the same rectangles, pictures, bindings and paint engine set-up.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/graphics/image_file.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_rect.hpp"
#include "game/demo_assets.hpp"
#include "game/game_components.hpp"
#include "game/paint_demo_scene.hpp"
#include "paint/paint_demo_controller.hpp"
#include "paint/tiskora.hpp"
#include "support/world_fixture.hpp"

namespace {

// One line per object: path, tag, layer, position, components and their widget values.
std::string Describe(engine::World& world) {
    // The text holds names, paths and values but no addresses, so two separate worlds can be
    // compared as strings and a failure shows the lines that differ.
    std::ostringstream out;
    // Objects and their components are written in the order the world keeps them, so a different
    // order counts as a difference even if the set is the same.
    for (engine::SceneObject* o : world.Objects()) {
        out << o->Path() << " tag=" << o->tag << " layer=" << o->layer
            << " active=" << o->ActiveSelf() << " pos=" << o->localPosition.x << ","
            << o->localPosition.y << "," << o->localPosition.z << " |";
        for (const auto& c : o->Components()) {
            out << ' ' << c->TypeName();
        }
        // Widget values are added only for the components an object has, so a plain object's line
        // ends after its component names.
        if (const auto* r = o->GetComponent<engine::WidgetRect>()) {
            out << " rect=" << r->AnchorMin().x << "," << r->AnchorMin().y << ","
                << r->AnchorMax().x << "," << r->AnchorMax().y << "," << r->SizeDelta().x << ","
                << r->SizeDelta().y << "," << r->AnchoredPosition().x << ","
                << r->AnchoredPosition().y;
        }
        if (const auto* i = o->GetComponent<engine::Image>()) {
            out << " image=" << i->color.r << "," << i->color.g << "," << i->color.b;
        }
        if (const auto* t = o->GetComponent<engine::Text>()) {
            out << " text=" << t->text << "," << t->fontSize << ","
                << static_cast<int>(t->alignment) << "," << t->raycastTarget;
        }
        if (const auto* b = o->GetComponent<engine::Button>()) {
            for (const auto& binding : b->onClick) {
                // A binding is told by its target's path and operation, since the targets
                // themselves are different objects in each world. The target is used without a
                // null check, so each binding here needs one that resolves.
                out << " click=" << binding.target.Get()->Path() << "." << binding.operation;
            }
        }
        out << '\n';
    }
    return out.str();
}

TEST(PaintDemoSceneFile, BuildsTheScreenTheCodeBuilderBuilds) {
    const auto folder = std::filesystem::path(FP_SOURCE_DIR) / "assets";
    std::string error;
    const auto assets = game::LoadDemoAssets(folder, error);
    ASSERT_TRUE(assets) << error;

    engine::World built;
    built.SetLogToStderr(false);
    // The builder holds the assets by reference. They are declared before this world and so
    // outlive it.
    built.RegisterScene("Built", [&](engine::World& w) { game::BuildPaintDemoScene(w, *assets); });
    ASSERT_TRUE(built.LoadScene("Built"));

    engine::World fromFile;
    fromFile.SetLogToStderr(false);
    // This world has to learn the component types, asset folder and PNG loader before it can load
    // the file; the one built in code gets its assets from the builder.
    game::RegisterGameComponents(fromFile.Components());
    fromFile.Assets().SetRoot(folder);
    fromFile.Assets().SetImageLoader(&engine::LoadPng);
    const auto loaded = fromFile.LoadScene(game::kPaintDemoSceneName);
    ASSERT_TRUE(loaded) << loaded.error;

    // Compared straight after loading, before any frame runs, so this is the screen as it was set
    // up and not what the controllers make of it later.
    EXPECT_EQ(Describe(fromFile), Describe(built));

    engine::HeadlessRunner builtRunner(built);
    engine::HeadlessRunner fileRunner(fromFile);
    // Both worlds take the same number of steps, which lets their start hooks run and the demo
    // controller install its page before the engines are compared.
    builtRunner.StepFrames(30);
    fileRunner.StepFrames(30);
    const auto* a = built.FindObject("DrawingCanvas")->GetComponent<paint::Tiskora>();
    const auto* b = fromFile.FindObject("DrawingCanvas")->GetComponent<paint::Tiskora>();
    ASSERT_TRUE(a->IsInitialized() && b->IsInitialized());
    // The description leaves out the fields of the paint engine and the demo controller, so those
    // that matter are compared one by one from here on.
    EXPECT_EQ(a->brushSize, b->brushSize);
    EXPECT_EQ(a->drawMode, b->drawMode);
    EXPECT_EQ(a->paintLayerMask.bits, b->paintLayerMask.bits);
    EXPECT_TRUE(a->pixels == b->pixels) << "the page installed by the demo controller";
    const auto* ca = built.FindObject("DemoController")->GetComponent<paint::PaintDemoController>();
    const auto* cb =
        fromFile.FindObject("DemoController")->GetComponent<paint::PaintDemoController>();
    // Sprites are compared by where they lie in their picture, which tells whether both worlds cut
    // out the same pattern.
    EXPECT_EQ(ca->patternSprite.rect.x, cb->patternSprite.rect.x);
    EXPECT_EQ(ca->patternSprite.rect.width, cb->patternSprite.rect.width);
    EXPECT_EQ(ca->patternSprite2.rect.x, cb->patternSprite2.rect.x);
    EXPECT_TRUE(ca->Enabled() && cb->Enabled());
}

}  // namespace
