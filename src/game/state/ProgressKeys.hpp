#pragma once

// Progress store keys that more than one script reads or writes.
namespace coachline::keys {

inline constexpr const char* kCoins = "coins";
inline constexpr const char* kFuelValue = "fuelValue";  // the tank, saved at pauses and drop-offs
inline constexpr const char* kControl = "Control";      // ControlCodes.hpp; 0 before the first choice

}  // namespace coachline::keys
