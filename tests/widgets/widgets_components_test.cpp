/*
 * Registers the widgets in a fresh registry, then looks up three components by name and checks
 * that the listed fields and operations can be found on them.
 */
#include "widgets/widgets_components.hpp"

#include <gtest/gtest.h>

#include "engine/core/component_registry.hpp"

namespace {

TEST(WidgetComponents, SceneFilesCanNameTheWidgets) {
    engine::ComponentRegistry registry;
    widgets::RegisterWidgetComponents(registry);
    const auto* carousel = registry.Find("ScrollSnapController");
    // ASSERT ends the test when the component is missing, so the lookups below do not dereference
    // null.
    ASSERT_NE(carousel, nullptr);
    for (const char* field :
         {"cellSizeX", "cellSizeY", "spacing", "lerpingSpeed", "focusedElementScale",
          "unfocusedElementsScale", "horizontalList", "backwardButton", "forwardButton"}) {
        // Streaming the name shows which field of the loop failed.
        EXPECT_NE(carousel->fields->Find(field), nullptr) << field;
    }
    EXPECT_NE(carousel->operations->Find("ForwardButtonPressed"), nullptr);
    const auto* sizer = registry.Find("DynamicContentSize");
    ASSERT_NE(sizer, nullptr);
    EXPECT_NE(sizer->operations->Find("SetSizeAndChildern"), nullptr);
    EXPECT_NE(sizer->fields->Find("itemSpacing"), nullptr);
    const auto* fps = registry.Find("FPS_Counter");
    ASSERT_NE(fps, nullptr);
    EXPECT_NE(fps->fields->Find("updateInterval"), nullptr);
}

}  // namespace
