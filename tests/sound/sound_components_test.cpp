/*
 * Fills an empty registry with the sound components and looks them up by the names scene files
 * use, checking field types through the descriptions alone, with no world or live manager.
 */
#include "sound/sound_components.hpp"

#include <gtest/gtest.h>

#include "engine/core/component_registry.hpp"
#include "sound/sound_manager.hpp"

namespace {

TEST(SoundComponents, SceneFilesCanNameTheManagerAndTheSettingsButtons) {
    engine::ComponentRegistry registry;
    sound::RegisterSoundComponents(registry);
    const auto* manager = registry.Find("SoundManager");
    // Stops the test here, because the field checks below dereference the entry.
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(registry.Find("SoundSettings"), nullptr);

    // The sources are references to sound sources on the manager's children.
    const engine::Field* music = manager->fields->Find("gameplayMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->type.kind, engine::FieldKind::ComponentRef);
    EXPECT_EQ(music->type.componentType, std::type_index(typeid(engine::SoundSource)));
    const engine::Field* drawing = manager->fields->Find("DrawingSounds");
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->type.kind, engine::FieldKind::Array);
    // The array kind says nothing of its contents, so the element type is checked separately.
    EXPECT_EQ(drawing->type.element->kind, engine::FieldKind::ComponentRef);
    EXPECT_NE(registry.Find("SoundSettings")->operations->Find("MusicOnOff"), nullptr);
}

}  // namespace
