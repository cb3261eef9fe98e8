#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Presenter.hpp"
#include "platform/Engine.hpp"

namespace coachline {

// How long one file may run before the runner stops it (`--timeout S`), and the most S may be.
inline constexpr double kDefaultTimeoutSeconds = 300.0;
inline constexpr double kMaxTimeoutSeconds = 86400.0;

struct ScenarioOptions {
    std::filesystem::path contentRoot;
    std::optional<std::filesystem::path> dataDir;  // else a fresh temporary one per file
    bool inMemoryStore = false;                    // tests: no store file at all
    std::uint64_t seed = 1;
    bool quiet = false;   // the game's own log is not echoed
    bool window = false;  // the desktop backend
    int screenWidth = 1280;  // the screen the game lays itself out on, and the window's size
    int screenHeight = 720;
    cl::Screen::Insets safeArea;  // --safe-area L,T,R,B
    bool touchOnly = false;       // --touch-only: the window takes fingers alone
    PresenterFactory windows;  // opens the window of --window; none in a build without the desktop backend
    double timeoutSeconds = kDefaultTimeoutSeconds;  // a file still running after this is stopped
};

// Runs each file in a fresh child process and prints its lines to `out`, then the summary
// `N passed, N failed`. Returns 0 when nothing failed, 1 when a check failed, 2 on a script
// error.
int RunScenarioFiles(const ScenarioOptions& options, const std::vector<std::filesystem::path>& files, std::FILE* out);

// The words after `coachline scenario`: [--window] [--screen WxH] [--safe-area L,T,R,B] [--touch-only] [--data-dir DIR] [--seed N] [--quiet] FILE...
// Usage errors go to `err` with status 2.
int RunScenarioCommand(const std::vector<std::string>& args, const std::filesystem::path& contentRoot, std::FILE* out,
                       std::FILE* err, PresenterFactory windows = {});

}  // namespace coachline
