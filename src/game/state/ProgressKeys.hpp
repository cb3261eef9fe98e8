#pragma once

// Progress store keys that more than one script reads or writes.
namespace coachline::keys {

inline constexpr const char* kCoins = "coins";
inline constexpr const char* kFuelValue = "fuelValue";  // the tank, saved at pauses and drop-offs
inline constexpr const char* kControl = "Control";      // ControlCodes.hpp; 0 before the first choice

// The garage's choices, also worn by the level's bus.
inline constexpr const char* kTyreSprite = "tyreSprite";
inline constexpr const char* kRimSprite = "rimSprite";
inline constexpr const char* kLogoSprite = "logoSprite";
inline constexpr const char* kLogoFlag = "logo";      // + 1..5: logo bought
inline constexpr const char* kDesignFlag = "Design";  // + 1..5: design pack bought

}  // namespace coachline::keys
