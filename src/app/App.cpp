#include "game/RegisterGame.hpp"
