#pragma once
#include <string>

// Progress store keys that more than one script reads or writes.
namespace coachline::keys {

inline constexpr const char* kCoins = "coins";
inline constexpr const char* kFuelValue = "fuelValue";  // the tank, saved at pauses and drop-offs
inline constexpr const char* kControl = "Control";      // ControlCodes.hpp; 0 before the first choice
// Volumes, 0 to 1. Each is read only when its companion is exactly 1.0: a missing float
// reads 0.0, the same as a silent volume.
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kMusicSet = "Music00";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kSoundSet = "Sound00";
// The window's drawing: the render scale in per cent (0 before the first choice: full size)
// and eco mode (1: on), restored at boot and set in the settings panel.
inline constexpr const char* kRenderScale = "RenderScale";
inline constexpr const char* kEcoMode = "EcoMode";
// The daily reward: 1.0 while a day waits for its claim, and the day last made claimable.
inline constexpr const char* kRewards = "Rewards";
inline constexpr const char* kRewardscore = "Rewardscore";

// The garage's choices, also worn by the level's bus.
inline constexpr const char* kTyreSprite = "tyreSprite";
inline constexpr const char* kRimSprite = "rimSprite";
inline constexpr const char* kLogoSprite = "logoSprite";
inline constexpr const char* kLogoFlag = "logo";      // + 1..5: logo bought
inline constexpr const char* kDesignFlag = "Design";  // + 1..5: design pack bought

// 1 once level `level` (0-based) of mode `mode` has been completed: "Finished0_3". The level's
// completion panel writes it, the menu's level buttons wear a tick for it.
inline std::string FinishedLevel(int mode, int level) {
    return "Finished" + std::to_string(mode) + "_" + std::to_string(level);
}

}  // namespace coachline::keys
