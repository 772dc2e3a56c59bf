#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The game's process-wide values, all in one record: the switches, flags, counters and lists that
// live for the whole run and outlive every scene. The components keep their own names for them
// (`SoundManager::soundOn`, `MenuManager::activeMenu`, `AdsManager::bVideoRewardReady`, ...), each
// a reference into this record, so scenes, the host and the code read them as before; a World
// reaches the record through `World::Values()`, and `Reset()` gives a fresh start of the run in
// one call (tests start every case from it).
struct ProcessValues {
    // The sound manager's switches: effects and music play only while theirs equals 1.
    struct Sound {
        std::int32_t soundOn = 1;
        std::int32_t musicOn = 1;
    };
    // The popup manager, the rate prompt's counters and the back button's stack (bottom first).
    struct Frame {
        std::string activeMenu;
        bool bFirstLoadMainScene = true;
        bool bPopUpVisible = false;
        std::int32_t alreadyRated = 0;
        std::int32_t appStartedNumber = 0;
        std::vector<std::string> backButtonEntries;
    };
    // The game-wide values and the advert flags.
    struct Host {
        std::int32_t gameMod = 0;
        std::int32_t currentLvl = 0;
        std::int32_t numberOfStart = 0;
        std::string mgDrawShaper_SavedProgres;
        std::int32_t PuzzleDifficulty = 1;
        std::int32_t currentCategory = 1;
        std::int32_t currentEpisode = 1;
        bool removeAdsOwned = false;
        std::string applicationID;
        bool bVideoRewardReady = false;
        bool bPlayVideoReward = false;
        bool startInterstitialShown = false;
        bool unlockingInProgress = false;
        bool rewardPlayer = false;
    };
    // The painting screen: the finger ids of touches that began over a button.
    struct Painting {
        std::vector<std::int32_t> AktivniNadDugmetom;
    };

    Sound sound;
    Frame frame;
    Host host;
    Painting painting;

    // The one record of the process.
    static ProcessValues& Shared() {
        static ProcessValues values;
        return values;
    }
    // Every value back to what a new run starts with.
    static void Reset() { Shared() = ProcessValues{}; }
};

}  // namespace engine
