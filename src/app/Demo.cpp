/*
 * Plays a fixed script through one level and prints each stage with the simulated time. RunDemo
 * boots an App, shows the menu, loads the level and then calls the Gameplay methods directly,
 * running frames in between so that each step has time to act. It returns 0 after a full run and 2
 * when the boot, the menu or the level fails.
 */
#include "app/Demo.hpp"

#include <cstdio>
#include <filesystem>
#include <random>

#include "level/Gameplay.hpp"
#include "menu/MainMenu.hpp"
#include "platform/store/ProgressStore.hpp"

namespace coachline {

namespace {

std::filesystem::path ScratchDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("coachline-demo-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

void Say(App& app, const char* fmt, auto... args) {
    char line[256];
    // Longer text is cut to 255 characters, never written past the buffer.
    std::snprintf(line, sizeof line, fmt, args...);
    std::printf("[%7.2f s] %s\n", app.realTime(), line);
    std::fflush(stdout);
}

}  // namespace

int RunDemo(AppOptions options, int level, int mode) {
    std::filesystem::path scratch;
    // scratch stays empty when the caller names a data folder, so the removal at the end only ever
    // deletes a folder made here.
    if (options.dataDir.empty()) options.dataDir = scratch = ScratchDir();
    int status = 0;
    {
        // The App lives in an inner block so that its store is closed before the scratch folder is
        // removed.
        App app(options);
        std::string error;
        if (!app.Boot(error)) {
            std::fprintf(stderr, "coachline: %s\n", error.c_str());
            return 2;
        }
        app.engine().log().SetEcho(nullptr);
        if (!app.Start()) {
            std::fprintf(stderr, "coachline: the menu scene cannot be loaded (see the log above)\n");
            return 2;
        }
        Say(app, "menu: %d coins", app.store().GetInt("coins"));
        // Both are set after Boot, which resets the game's statics.
        MainMenu::mode = mode;
        MainMenu::LevelNumber = level;
        // The change of scene happens in a later frame. The wait ends at 10 simulated seconds
        // since boot, about 600 frames, so a level that never loads cannot hang the demo.
        app.engine().LoadScene(1);
        while (app.engine().sceneIndex() != 1 && app.realTime() < 10) app.Frame();
        app.Frame();
        Gameplay* gp = Gameplay::Instance.get();
        if (!gp) {
            std::fprintf(stderr, "coachline: the level scene did not start\n");
            return 2;
        }
        const cl::Vec3 p = gp->Bus->transform().position();
        Say(app, "level %d: the bus waits at its start (%.1f, %.1f, %.1f)", level, p.x, p.y, p.z);
        gp->Engine();
        gp->EngineOn();
        Say(app, "engine started: the bus is released");
        app.Frames(120);
        gp->Pause();
        Say(app, "paused: the level runs on at a tenth of its speed");
        // One second of real time, which at a tenth of the speed is about 0.1 s for the level.
        app.Frames(60);
        gp->Resume();
        Say(app, "resumed");
        app.Frames(60);
        gp->LevelComplete();
        app.Frame();
        Say(app, "level complete: the completion panel is shown");
        std::printf("summary: level %d, mode %d, %d coins, %.1f s of real time, %llu frames\n", level, mode,
                    app.store().GetInt("coins"), app.realTime(),
                    static_cast<unsigned long long>(app.engine().time().frameCount));
    }
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return status;
}

}  // namespace coachline
