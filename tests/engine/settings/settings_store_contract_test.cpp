// The behaviour every settings store shares, checked for each implementation.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/settings/json_settings_store.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "temp_folder.hpp"

namespace engine {
namespace {

struct MemoryStoreMaker {
    std::unique_ptr<SettingsStore> Make() { return std::make_unique<MemorySettingsStore>(); }
};

struct JsonStoreMaker {
    // The folder and the log are members, not locals of Make, so they outlast the call that builds
    // the store on them.
    testing_support::TempFolder folder;
    Log log;
    std::unique_ptr<SettingsStore> Make() {
        return std::make_unique<JsonSettingsStore>(folder.Path() / "settings.json", log);
    }
};

// GoogleTest builds a new fixture for each test and each maker, so a test starts with a store that
// holds no keys and leaves nothing to the next one.
template <typename Maker>
class SettingsStoreContractTest : public ::testing::Test {
  protected:
    Maker maker_;
    // Declared after maker_, which must exist before this initializer calls it. Members are
    // destroyed in reverse order, so the store goes first, while its folder and log still exist.
    std::unique_ptr<SettingsStore> store_ = maker_.Make();
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, JsonStoreMaker>;
TYPED_TEST_SUITE(SettingsStoreContractTest, StoreMakers);

TYPED_TEST(SettingsStoreContractTest, AbsentKeyGivesTheDefault) {
    // The base class depends on the template parameter, so the inherited member has to be reached
    // through this->.
    SettingsStore& store = *this->store_;
    EXPECT_FALSE(store.HasKey("SoundOn"));
    EXPECT_EQ(store.GetInt("SoundOn", 1), 1);
    // A different default gives a different answer, which shows that the first read did not store
    // its 1.
    EXPECT_EQ(store.GetInt("SoundOn", -7), -7);
    EXPECT_EQ(store.GetString("name", "fallback"), "fallback");
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TYPED_TEST(SettingsStoreContractTest, StoredValuesWinOverTheDefault) {
    SettingsStore& store = *this->store_;
    store.SetInt("SoundOn", 0);
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetString("empty", "");

    EXPECT_TRUE(store.HasKey("SoundOn"));
    // The stored 0 must beat the default 1: a zero may not pass for an absent key.
    EXPECT_EQ(store.GetInt("SoundOn", 1), 0);
    EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<std::int32_t>::min());
    // An empty text is a value, not an absent key.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "fallback"), "");
    EXPECT_FALSE(store.HasKey("soundon")) << "keys are case-sensitive";
}

TYPED_TEST(SettingsStoreContractTest, SettingOneKindReplacesTheOther) {
    SettingsStore& store = *this->store_;
    store.SetInt("key", 5);
    // A key holds one value of one kind, so after the integer 5 a text read gets the default, not
    // "5".
    EXPECT_EQ(store.GetString("key", "default"), "default");

    store.SetString("key", "5");
    EXPECT_TRUE(store.HasKey("key"));
    EXPECT_EQ(store.GetString("key", "default"), "5");
    EXPECT_EQ(store.GetInt("key", -1), -1) << "a text is not read as an integer";

    store.SetInt("key", 6);
    EXPECT_EQ(store.GetInt("key", -1), 6);
    EXPECT_EQ(store.GetString("key", "default"), "default");
}

TYPED_TEST(SettingsStoreContractTest, TracksUnsavedChanges) {
    SettingsStore& store = *this->store_;
    store.SetInt("appStartedNumber", 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());

    store.SetInt("appStartedNumber", 1);
    EXPECT_FALSE(store.HasUnsavedChanges()) << "storing the same value changes nothing";
    // The key goes from the integer 1 to the text "1", so the comparison must look at the kind as
    // well as the content.
    store.SetString("appStartedNumber", "1");
    EXPECT_TRUE(store.HasUnsavedChanges()) << "a text differs from an integer";

    EXPECT_TRUE(store.SaveIfChanged());
    EXPECT_FALSE(store.HasUnsavedChanges());
    // The save just before cleared the flag, so this call finds no change to write.
    EXPECT_TRUE(store.SaveIfChanged()) << "nothing to save is a success";
}

}  // namespace
}  // namespace engine
