#include "platform/store/DataDir.hpp"

#include <cstdlib>

namespace cl {

std::filesystem::path DefaultDataDir() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "coachline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "coachline";
    return std::filesystem::path("./coachline-data");
}

}  // namespace cl
