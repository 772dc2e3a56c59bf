#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/process_values.hpp"

namespace host {

// Game-wide values with their defaults, kept for the whole run (in engine::ProcessValues). Only
// removeAdsOwned is read by the game (the home screen); the others are kept for scenes that use
// them.
class GlobalVariables : public engine::Component {
  public:
    static inline std::int32_t& gameMod = engine::ProcessValues::Shared().host.gameMod;
    static inline std::int32_t& currentLvl = engine::ProcessValues::Shared().host.currentLvl;
    static inline std::int32_t& numberOfStart = engine::ProcessValues::Shared().host.numberOfStart;
    static inline std::string& mgDrawShaper_SavedProgres =
        engine::ProcessValues::Shared().host.mgDrawShaper_SavedProgres;
    static inline std::int32_t& PuzzleDifficulty =
        engine::ProcessValues::Shared().host.PuzzleDifficulty;
    static inline std::int32_t& currentCategory =
        engine::ProcessValues::Shared().host.currentCategory;
    static inline std::int32_t& currentEpisode =
        engine::ProcessValues::Shared().host.currentEpisode;
    static inline bool& removeAdsOwned = engine::ProcessValues::Shared().host.removeAdsOwned;
    static inline std::string& applicationID = engine::ProcessValues::Shared().host.applicationID;

    // Keeps its object across scenes, sets applicationID and draws currentLvl from 0..18.
    void OnCreate() override;
};

}  // namespace host
