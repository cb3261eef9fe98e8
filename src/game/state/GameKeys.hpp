#pragma once
#include "platform/input/KeyTable.hpp"

namespace coachline {

// The help pages of the game's key table: the level's, and the menu's (the menu and the garage).
inline constexpr unsigned kLevelKeysPage = 1;
inline constexpr unsigned kMenuKeysPage = 2;

// The game's default key and pad bindings, which the app hands the engine at boot. A binding
// changed later (KeyTable::Rebind on the engine's service) is put back by handing this again.
cl::KeyTable GameKeys();

}  // namespace coachline
