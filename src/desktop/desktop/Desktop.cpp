#include "desktop/Desktop.hpp"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/DesktopWindow.hpp"
#include "desktop/FramePacer.hpp"
#include "platform/Engine.hpp"
#include "platform/render/DisplayOptions.hpp"

namespace coachline {

namespace {

constexpr double kFrameCap = 60.0;
// The game's clock follows the wall's, so a renderer that falls behind drops frames instead of
// slowing the game; a stall longer than this (a window dragged, a laptop lid) is not caught up.
constexpr double kLongestFrame = 0.1;
// No frame advances the game by nothing: scripts divide by the frame's time.
constexpr double kShortestFrame = 0.001;
constexpr int kStatsWarmupFrames = 30;

// What a frame-stats run shows: COACHLINE_FRAME_STATS_SCENE names it.
struct StatsScene {
    std::string_view name;
    int index;
    bool autopilot;  // the built-in driver drives, so the view moves through the level
};
constexpr StatsScene kStatsScenes[] = {
    {"level", 1, true},
    {"menu", 0, false},
};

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

// COACHLINE_FRAME_STATS_PASSES=1: frame stats time each whole pass as well; false with a
// message for anything but 1, 0 or nothing.
bool PassTimesRequest(bool& on) {
    const char* v = std::getenv("COACHLINE_FRAME_STATS_PASSES");
    const std::string_view s = v ? v : "";
    on = s == "1";
    if (on || s.empty() || s == "0") return true;
    std::fprintf(stderr, "coachline: COACHLINE_FRAME_STATS_PASSES must be 1 or 0, not '%s'\n", v);
    return false;
}

const StatsScene* StatsSceneRequest() {
    const char* v = std::getenv("COACHLINE_FRAME_STATS_SCENE");
    const std::string_view name = v && *v ? v : kStatsScenes[0].name;
    for (const StatsScene& s : kStatsScenes)
        if (s.name == name) return &s;
    std::fprintf(stderr, "coachline: COACHLINE_FRAME_STATS_SCENE must be level or menu, not '%s'\n", v);
    return nullptr;
}

// Processor time of every thread of the process so far: on a shared machine it shows the work
// a frame takes even when waiting for a core stretches its wall time.
double ProcessorMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

int RunFrameStats(GameHost& app, DesktopWindow& window, int frames, const StatsScene& scene) {
    cl::Engine& engine = app.engine();
    if (scene.index != engine.sceneIndex() && !engine.LoadSceneNow(scene.index)) {
        std::fprintf(stderr, "coachline: frame stats: scene %d cannot be loaded\n", scene.index);
        return 1;
    }
    app.Frame();
    if (std::string error; scene.autopilot && !app.Autopilot(true, error))
        std::fprintf(stderr, "coachline: frame stats: no built-in driver (%s); the view stands still\n", error.c_str());
    for (int i = 0; i < kStatsWarmupFrames; ++i) app.Frame();
    window.passClock().Reset();
    std::vector<double> ms, draws, triangles;
    ms.reserve(static_cast<std::size_t>(frames));
    draws.reserve(static_cast<std::size_t>(frames));
    triangles.reserve(static_cast<std::size_t>(frames));
    const double processorStart = ProcessorMs();
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        app.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        draws.push_back(static_cast<double>(window.lastDrawCalls()));
        triangles.push_back(static_cast<double>(window.lastTriangles()));
    }
    const double processor = (ProcessorMs() - processorStart) / frames;
    const double median = Median(ms);
    std::sort(ms.begin(), ms.end());
    // Nearest rank: the smallest time at or above 99 % of the frames.
    const std::size_t rank =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))));
    std::printf(
        "frame stats: %zu frames of the %.*s (scene %d) at %dx%d, render scale %.0f %%%s: median %.2f ms, "
        "99th percentile %.2f ms, "
        "median %.0f draw calls and %.0f triangles a frame, %.2f ms of processor time a frame\n",
        ms.size(), static_cast<int>(scene.name.size()), scene.name.data(), scene.index, engine.screen.width,
        engine.screen.height, cl::DisplayOptions::UsableScale(cl::DisplayOf(engine).renderScale) * 100.0f,
        cl::DisplayOf(engine).eco ? ", eco mode" : "", median, ms[rank - 1], Median(draws), Median(triangles),
        processor);
    if (window.passClock().enabled()) std::printf("%s\n", window.passClock().Report().c_str());
    return 0;
}

// COACHLINE_RENDER_OFF: parts of the frame left out, to measure what each costs.
bool PassesRequest(RenderPasses& passes) {
    const char* v = std::getenv("COACHLINE_RENDER_OFF");
    std::string error;
    if (RenderPasses::Parse(v ? v : "", passes, error)) return true;
    std::fprintf(stderr, "coachline: COACHLINE_RENDER_OFF: %s\n", error.c_str());
    return false;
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

std::filesystem::path DesktopSaveFolder() {
    char* path = SDL_GetPrefPath("CoachlineGames", "Coachline");
    if (!path) return {};
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

int RunDesktop(GameHost& app) {
    const int statsFrames = FrameStatsRequest();
    if (statsFrames < 0) return 2;
    const StatsScene* statsScene = statsFrames > 0 ? StatsSceneRequest() : nullptr;
    if (statsFrames > 0 && !statsScene) return 2;
    std::string error;
    DesktopWindow::Options o;
    if (!PassesRequest(o.passes)) return 2;
    if (statsFrames > 0) {
        if (!PassTimesRequest(o.passTimes)) return 2;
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
    if (statsFrames > 0) return RunFrameStats(app, shown, statsFrames, *statsScene);
    FramePacer pacer(kFrameCap);
    auto last = std::chrono::steady_clock::now();
    while (!shown.closeRequested() && !app.engine().quitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        app.Frame(static_cast<float>(std::clamp(seconds, kShortestFrame, kLongestFrame)));
        pacer.Wait();
    }
    return 0;
}

}  // namespace coachline
