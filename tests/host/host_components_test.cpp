/*
 * Fills an empty registry with the host components and looks them up by name, together with some
 * of their fields and operations.
 */
#include "host/host_components.hpp"

#include <gtest/gtest.h>

#include "engine/core/component_registry.hpp"

namespace {

TEST(HostComponents, SceneFilesCanNameTheHostTypes) {
    engine::ComponentRegistry registry;
    host::RegisterHostComponents(registry);
    const auto* ads = registry.Find("AdsManager");
    // Asserted rather than expected, because the next lines dereference the pointer.
    ASSERT_NE(ads, nullptr);
    EXPECT_NE(ads->fields->Find("privacyPolicyLink"), nullptr);
    EXPECT_NE(ads->fields->Find("videoAdsVideoPlacementId"), nullptr);
    ASSERT_NE(registry.Find("GlobalVariables"), nullptr);
    const auto* tool = registry.Find("AndroidTool");
    ASSERT_NE(tool, nullptr);
    EXPECT_NE(tool->operations->Find("AdSuccessCallBack"), nullptr);
    const auto* corner = registry.Find("SAHNGXAIN");
    ASSERT_NE(corner, nullptr);
    // Button bindings name these operations as strings, so renaming one breaks the binding without
    // a compile error.
    for (const char* operation : {"GnegDuo", "Quit1", "YINSI", "GGG"}) {
        EXPECT_NE(corner->operations->Find(operation), nullptr) << operation;
    }
}

}  // namespace
