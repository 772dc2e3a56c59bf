/*
 * Checks the settings store that keeps its saved state in memory. Save() takes over the current
 * values as the saved ones, which SavedValues() shows, and adds one to SaveCount().
 */
#include "engine/settings/memory_settings_store.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MemorySettingsStoreTest, CountsSavesAndKeepsWhatWasSaved) {
    MemorySettingsStore store;
    store.SetInt("alreadyRated", 1);
    EXPECT_EQ(store.SaveCount(), 0);
    EXPECT_FALSE(store.SavedValues().HasKey("alreadyRated"));

    EXPECT_TRUE(store.Save());
    // Set after the save, so the current value, 0, and the saved one, 1, now differ.
    store.SetInt("alreadyRated", 0);
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(store.SavedValues().GetInt("alreadyRated", -1), 1) << "the later set is not saved";
    EXPECT_EQ(store.GetInt("alreadyRated", -1), 0);

    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 3) << "every explicit save counts, changed or not";
}

TEST(MemorySettingsStoreTest, SaveIfChangedSavesOnlyChanges) {
    MemorySettingsStore store;
    // With nothing changed the call succeeds without counting as a save.
    EXPECT_TRUE(store.SaveIfChanged());
    EXPECT_EQ(store.SaveCount(), 0);

    store.SetString("name", "x");
    EXPECT_TRUE(store.SaveIfChanged());
    // The call before it already saved the change, so this one adds nothing and the count stays at
    // 1.
    EXPECT_TRUE(store.SaveIfChanged());
    EXPECT_EQ(store.SaveCount(), 1);
}

TEST(MemorySettingsStoreTest, StartsFromSavedValues) {
    // Values given at construction count as already saved, so they are in both sets from the start
    // and leave nothing to save.
    MemorySettingsStore store(SettingsValues({{"appStartedNumber", 5}, {"name", "Ana"}}));
    EXPECT_EQ(store.GetInt("appStartedNumber", 0), 5);
    EXPECT_EQ(store.GetString("name", ""), "Ana");
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(store.SaveCount(), 0);
    EXPECT_EQ(store.SavedValues().GetInt("appStartedNumber", 0), 5);
}

}  // namespace
}  // namespace engine
