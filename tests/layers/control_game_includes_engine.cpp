// A game script includes the engine layer: this one must build, or the probes prove nothing.
#include "platform/Engine.hpp"
#include "level/Gameplay.hpp"
