#pragma once

namespace coachline {

// The driving controls the player chose, as saved under keys::kControl.
inline constexpr int kSteeringControl = 1;
inline constexpr int kButtonControl = 2;

}  // namespace coachline
