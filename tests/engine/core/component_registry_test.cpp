/*
 * Registers component types under a name and checks that using the name again throws
 * std::logic_error, for another type and for the same type alike, and that the first entry remains
 * the only one.
 */
#include "engine/core/component_registry.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/graphics/camera.hpp"
#include "engine/physics/mesh_collider.hpp"

namespace {

TEST(ComponentRegistry, ANameRegisteredTwiceIsAnErrorAndTheFirstStays) {
    engine::ComponentRegistry registry;
    registry.Register<engine::Camera>("Camera");
    EXPECT_THROW(registry.Register<engine::MeshCollider>("Camera"), std::logic_error);
    EXPECT_THROW(registry.Register<engine::Camera>("Camera"), std::logic_error);
    ASSERT_EQ(registry.Entries().size(), 1u);
    EXPECT_EQ(registry.Find("Camera")->type, std::type_index(typeid(engine::Camera)));
}

}  // namespace
