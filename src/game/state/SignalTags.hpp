#pragma once

// The tags of a traffic signal's two trigger volumes across the lane: the bus that enters the
// red one while it is shown runs the light; the other one is shown while the light is not red.
namespace coachline::signals {

inline constexpr const char* kRedTag = "red";
inline constexpr const char* kNotRedTag = "notred";

}  // namespace coachline::signals
