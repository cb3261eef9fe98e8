#pragma once
#include <filesystem>

namespace cl {

// Where the saved game lives unless --data-dir says otherwise:
// $XDG_DATA_HOME/coachline, else $HOME/.local/share/coachline, else ./coachline-data.
std::filesystem::path DefaultDataDir();

}  // namespace cl
