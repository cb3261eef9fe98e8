#pragma once

namespace coachline {

// The game's scenes, by their index in content/scenes/scenes.json.
inline constexpr int kMenuScene = 0;
inline constexpr int kLevelScene = 1;

}  // namespace coachline
