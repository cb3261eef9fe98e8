#include "desktop/Desktop.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/DesktopWindow.hpp"
#include "platform/Engine.hpp"
#include "desktop/FramePacer.hpp"
#include "platform/Engine.hpp"

namespace coachline {

namespace {

constexpr double kFrameCap = 60.0;
constexpr int kStatsWarmupFrames = 30;
constexpr int kStatsScene = 1;

// COACHLINE_FRAME_STATS=N: 0 when unset; -1 (with a message) when it is not a positive count.
int FrameStatsRequest() {
    const char* v = std::getenv("COACHLINE_FRAME_STATS");
    if (!v || !*v) return 0;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (*end != '\0' || n <= 0 || n > 1000000) {
        std::fprintf(stderr, "coachline: COACHLINE_FRAME_STATS must be a frame count from 1 to 1000000, not '%s'\n", v);
        return -1;
    }
    return static_cast<int>(n);
}

int RunFrameStats(GameHost& app, int frames) {
    cl::Engine& engine = app.engine();
    if (!engine.LoadSceneNow(kStatsScene)) {
        std::fprintf(stderr, "coachline: frame stats: scene %d cannot be loaded\n", kStatsScene);
        return 1;
    }
    for (int i = 0; i < kStatsWarmupFrames; ++i) app.Frame();
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        app.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2.0;
    // Nearest rank: the smallest time at or above 99 % of the frames.
    const std::size_t rank =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n))));
    std::printf("frame stats: %zu frames of scene %d at %dx%d: median %.2f ms, 99th percentile %.2f ms\n", n,
                kStatsScene, engine.screen.width, engine.screen.height, median, ms[rank - 1]);
    return 0;
}

}  // namespace

PresenterFactory DesktopPresenterFactory() {
    return [](GameHost& app, std::string& error) -> std::unique_ptr<FramePresenter> {
        DesktopWindow::Options o;
        // Scenarios run as fast as they can and keep their scripted driving and ad results.
        o.vsync = false;
        o.player = false;
        // The window is the screen the scenario lays the game out on (--screen).
        o.width = app.engine().screen.width;
        o.height = app.engine().screen.height;
        return DesktopWindow::Open(app, o, error);
    };
}

bool DesktopAvailable() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int RunDesktop(GameHost& app) {
    const int statsFrames = FrameStatsRequest();
    if (statsFrames < 0) return 2;
    std::string error;
    DesktopWindow::Options o;
    if (statsFrames > 0) {
        o.resizable = false;
        o.vsync = false;
        o.player = false;
    }
    auto window = DesktopWindow::Open(app, o, error);
    if (!window) {
        std::fprintf(stderr, "coachline: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    DesktopWindow& shown = *window;
    app.SetPresenter(std::move(window));
    if (!app.Start()) {
        std::fprintf(stderr, "coachline: scene 0 cannot be started\n");
        return 1;
    }
    if (statsFrames > 0) return RunFrameStats(app, statsFrames);
    FramePacer pacer(kFrameCap);
    while (!shown.closeRequested() && !app.engine().quitRequested()) {
        app.Frame();
        pacer.Wait();
    }
    return 0;
}

}  // namespace coachline
