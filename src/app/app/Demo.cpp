/*
 * Plays one level from boot to its completion panel without a window, printing the game's log
 * along the way. RunDemo starts the menu, loads the level scene, then hands the bus to the
 * DrivingHooks service or, if that refuses, walks through a fixed series of Gameplay calls.
 * LogTail remembers its place in the engine's log between prints. The result is 0 for a completed
 * level, 1 for an unfinished one and 2 when the app or a scene does not start.
 */
#include "app/Demo.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/scenario/DrivingHooks.hpp"
#include "level/Gameplay.hpp"
#include "menu/MainMenu.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

namespace {

// A level the built-in driver has not finished by then is reported as stuck.
constexpr double kLevelLimitSeconds = 900.0;

std::filesystem::path ScratchDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("coachline-demo-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Prints the game's log lines as they come, stamped with the real time of the run.
class LogTail {
public:
    explicit LogTail(App& app) : app_(app) {}
    void Print() {
        const cl::Log& log = app_.engine().log();
        const auto& lines = log.Lines();
        // Written() counts every line ever logged, while Lines() holds the newest. With 1200
        // written and 1000 held, first is 200, so a next_ of 150 skips to 200 and reads lines[0].
        const std::size_t first = log.Written() - lines.size();  // lines before it were let go
        for (next_ = std::max(next_, first); next_ < log.Written(); ++next_)
            std::printf("[%7.2f s] %s\n", app_.realTime(), lines[next_ - first].c_str());
        std::fflush(stdout);
    }
    void Say(const std::string& line) {
        // Pending log lines go out first, which keeps the output in order.
        Print();
        std::printf("[%7.2f s] %s\n", app_.realTime(), line.c_str());
        std::fflush(stdout);
    }

private:
    App& app_;
    std::size_t next_ = 0;
};

}  // namespace

int RunDemo(AppOptions options, int level, int mode) {
    std::filesystem::path scratch;
    // scratch stays empty when the caller names a directory, and that keeps the removal at the end
    // away from a player's save.
    if (options.dataDir.empty()) options.dataDir = scratch = ScratchDir();
    int status = 0;
    {
        // The inner block destroys the app, and with it the open store, before the scratch folder
        // is removed.
        App app(options);
        std::string error;
        if (!app.Boot(error)) {
            std::fprintf(stderr, "coachline: %s\n", error.c_str());
            return 2;
        }
        // LogTail prints the log from here on; an echo left on would show new lines twice.
        app.engine().log().SetEcho(nullptr);
        LogTail log(app);
        if (!app.Start()) {
            log.Print();
            std::fprintf(stderr, "coachline: the menu scene cannot be loaded\n");
            return 2;
        }
        const int coinsBefore = app.store().GetInt(keys::kCoins);
        log.Say("menu: " + std::to_string(coinsBefore) + " coins; level " + std::to_string(level) + ", mode " +
                std::to_string(mode));
        MainMenu::mode = mode;
        MainMenu::LevelNumber = level;
        // The load takes effect in a later frame, hence the wait. Its limit of 10 s counts from
        // boot.
        app.engine().LoadScene(1);
        while (app.engine().sceneIndex() != 1 && app.realTime() < 10) app.Frame();
        app.Frame();
        Gameplay* gp = Gameplay::Instance.get();
        if (!gp) {
            log.Print();
            std::fprintf(stderr, "coachline: the level scene did not start\n");
            return 2;
        }
        auto* driver = app.engine().Service<scenario::DrivingHooks>();
        const double started = app.realTime();
        if (driver && driver->Autopilot(true, error)) {
            log.Say("the built-in driver takes the wheel");
            // The limit is in simulated time: 900 s is about 54000 frames of 1/60 s, however fast
            // they run.
            while (!(gp->CompletePanel && gp->CompletePanel->activeInHierarchy()) &&
                   app.realTime() - started < kLevelLimitSeconds) {
                app.Frame();
                log.Print();
            }
        } else {
            log.Say("no built-in driver: " + error + "; showing the level frame only");
            gp->Engine();
            gp->EngineOn();
            // Two seconds of driving view, then one second paused and one resumed.
            app.Frames(120);
            gp->Pause();
            app.Frames(60);
            gp->Resume();
            app.Frames(60);
            gp->LevelComplete();
            app.Frame();
        }
        const bool complete = gp->CompletePanel && gp->CompletePanel->activeInHierarchy();
        log.Say(complete ? "level complete: the completion panel is shown" : "the level did not finish in time");
        if (!complete) status = 1;
        std::printf("summary: level %d, mode %d, %s, coins %d -> %d, %.1f s of game time, %llu frames\n", level, mode,
                    complete ? "complete" : "not complete", coinsBefore, app.store().GetInt(keys::kCoins),
                    app.realTime() - started, static_cast<unsigned long long>(app.engine().time().frameCount));
    }
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    return status;
}

}  // namespace coachline
