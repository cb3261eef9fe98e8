// The engine layer may not reach a game script: this include must not resolve.
#include "level/Gameplay.hpp"
