#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"

namespace host {

// Game-wide values with their defaults, kept for the whole run. Only removeAdsOwned is read by
// the game (the home screen); the others are kept for scenes that use them.
class GlobalVariables : public engine::Component {
  public:
    static inline std::int32_t gameMod = 0;
    static inline std::int32_t currentLvl = 0;
    static inline std::int32_t numberOfStart = 0;
    static inline std::string mgDrawShaper_SavedProgres;
    static inline std::int32_t PuzzleDifficulty = 1;
    static inline std::int32_t currentCategory = 1;
    static inline std::int32_t currentEpisode = 1;
    static inline bool removeAdsOwned = false;
    static inline std::string applicationID;

    // Keeps its object across scenes, sets applicationID and draws currentLvl from 0..18.
    void OnCreate() override;
};

}  // namespace host
