#pragma once
#include "app/App.hpp"

namespace coachline {

// The headless demo: the game plays a level by itself and the log tells what happens,
// then a summary. Runs on a scratch save unless a data directory is given.
int RunDemo(AppOptions options, int level, int mode);

}  // namespace coachline
