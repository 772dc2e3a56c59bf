// The game's process-wide values are one record: the components' names read and write it, a
// World reaches it, and one call gives a fresh run.
#include "engine/core/process_values.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "frame/escape_button_manager.hpp"
#include "frame/menu_manager.hpp"
#include "frame/rate.hpp"
#include "host/ads_manager.hpp"
#include "host/global_variables.hpp"
#include "painting/gameplay.hpp"
#include "sound/sound_manager.hpp"

namespace {

// Gives each value something other than what the test later expects after the reset, for instance
// PuzzleDifficulty 4 against 1 and soundOn 0 against 1. A value set here to its own default would
// pass the reset check even if the reset skipped it, so a new value needs a differing entry here.
void ChangeEveryValue() {
    sound::SoundManager::soundOn = 0;
    sound::SoundManager::musicOn = 0;
    frame::MenuManager::activeMenu = "PopUpShop";
    frame::MenuManager::bFirstLoadMainScene = false;
    frame::MenuManager::bPopUpVisible = true;
    frame::Rate::alreadyRated = 1;
    frame::Rate::appStartedNumber = 9;
    // Goes through the method rather than an assignment, so the test also covers how an entry
    // lands in the record's backButtonEntries.
    frame::EscapeButtonManager::AddEscapeButonFunction("ExitGame");
    host::GlobalVariables::gameMod = 2;
    host::GlobalVariables::currentLvl = 18;
    host::GlobalVariables::numberOfStart = 3;
    host::GlobalVariables::mgDrawShaper_SavedProgres = "saved";
    host::GlobalVariables::PuzzleDifficulty = 4;
    host::GlobalVariables::currentCategory = 5;
    host::GlobalVariables::currentEpisode = 6;
    host::GlobalVariables::removeAdsOwned = true;
    host::GlobalVariables::applicationID = "org.example";
    host::AdsManager::bVideoRewardReady = true;
    host::AdsManager::bPlayVideoReward = true;
    host::AdsManager::startInterstitialShown = true;
    host::AdsManager::unlockingInProgress = true;
    host::AdsManager::rewardPlayer = true;
    painting::Gameplay::AktivniNadDugmetom.push_back(7);
}

// The world is made before the values change, so a World that copied them at construction would
// still show the defaults and fail. The checks are EXPECT, not ASSERT, so a mismatch does not stop
// the reset from running.
TEST(ProcessValues, TheComponentsNamesAreTheRecordsValuesAndOneCallResetsThemAll) {
    engine::World world;
    ChangeEveryValue();
    const engine::ProcessValues& values = world.Values();
    EXPECT_EQ(values.sound.soundOn, 0);
    EXPECT_EQ(values.frame.activeMenu, "PopUpShop");
    // Comparing with a one-element list also requires that the stack was empty before; an entry
    // left by an earlier test in the process would show here.
    EXPECT_EQ(values.frame.backButtonEntries, std::vector<std::string>{"ExitGame"});
    EXPECT_EQ(values.host.currentLvl, 18);
    EXPECT_TRUE(values.host.rewardPlayer);
    EXPECT_EQ(values.painting.AktivniNadDugmetom, std::vector<std::int32_t>{7});

    // Called without the world, which is still alive, and the results are read back through the
    // components' names rather than through `values`.
    engine::ProcessValues::Reset();
    EXPECT_EQ(sound::SoundManager::soundOn, 1);
    EXPECT_EQ(sound::SoundManager::musicOn, 1);
    EXPECT_EQ(frame::MenuManager::activeMenu, "");
    EXPECT_TRUE(frame::MenuManager::bFirstLoadMainScene);
    EXPECT_FALSE(frame::MenuManager::bPopUpVisible);
    EXPECT_EQ(frame::Rate::alreadyRated, 0);
    EXPECT_EQ(frame::Rate::appStartedNumber, 0);
    EXPECT_TRUE(frame::EscapeButtonManager::EscapeButonFunctionStack.Empty());
    EXPECT_EQ(host::GlobalVariables::gameMod, 0);
    EXPECT_EQ(host::GlobalVariables::currentLvl, 0);
    EXPECT_EQ(host::GlobalVariables::numberOfStart, 0);
    EXPECT_EQ(host::GlobalVariables::mgDrawShaper_SavedProgres, "");
    // Some defaults are not zero: the difficulty, category and episode start at 1, as do the sound
    // and music switches, so clearing the record to zeros would not be a reset.
    EXPECT_EQ(host::GlobalVariables::PuzzleDifficulty, 1);
    EXPECT_EQ(host::GlobalVariables::currentCategory, 1);
    EXPECT_EQ(host::GlobalVariables::currentEpisode, 1);
    EXPECT_FALSE(host::GlobalVariables::removeAdsOwned);
    EXPECT_EQ(host::GlobalVariables::applicationID, "");
    EXPECT_FALSE(host::AdsManager::bVideoRewardReady);
    EXPECT_FALSE(host::AdsManager::bPlayVideoReward);
    EXPECT_FALSE(host::AdsManager::startInterstitialShown);
    EXPECT_FALSE(host::AdsManager::unlockingInProgress);
    EXPECT_FALSE(host::AdsManager::rewardPlayer);
    EXPECT_TRUE(painting::Gameplay::AktivniNadDugmetom.empty());
}

}  // namespace
