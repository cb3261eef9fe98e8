#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Presenter.hpp"
#include "platform/Engine.hpp"

namespace cl {
class ProgressStore;
class LocalAdNetwork;
class EventSystem;
class DeviceClock;
class SimulatedClock;
class UrlOpener;
class Keyboard;
class Gamepad;
class RecordingImagePicker;
class RecordingShareSheet;
}  // namespace cl

namespace coachline {

struct AppOptions {
    std::filesystem::path contentRoot;  // folder with scenes/, prefabs/, assets.json, config/
    std::filesystem::path dataDir;      // where the progress store lives
    std::filesystem::path oldDataDir;   // where an older game kept it: a save there is moved to dataDir at boot
    bool inMemoryStore = false;         // tests: no file at all
    std::uint64_t seed = 1;
    bool quiet = false;                 // no log echo
    bool systemClock = false;           // the device's real clock (play); else a fixed start that runs with the frames
    cl::Screen::Insets safeArea;        // a notched phone's insets, in pixels (--safe-area)
    bool touchOnly = false;             // fingers alone: the window reads no keys or pad, and clicks as touches
};

// One run of the game: the engine with its store, physics, scenes and services, on the
// headless backend (fixed 1/60 s frames of real time, a simulated clock).
class App : public GameHost {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit App(AppOptions options);
    ~App();

    // Registers every type, puts the game's statics back to their initial values, loads the
    // shared assets, opens the store, sets up services (the ad config among them) and the
    // scene source. False with `error` when the content cannot be used.
    bool Boot(std::string& error);
    // Loads scene 0 and runs its first frame.
    bool Start() override;
    // One frame of kFrameSeconds real time (then shown, when a window presents it).
    void Frame() override { Frame(kFrameSeconds); }
    void Frame(float seconds) override;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    cl::Engine& engine() override { return *engine_; }
    cl::ProgressStore& store() override { return *store_; }
    cl::LocalAdNetwork& ads() override { return *ads_; }
    cl::EventSystem& ui() override { return *ui_; }
    cl::DeviceClock& clock() { return *clock_; }
    cl::UrlOpener& urls() { return *urls_; }
    // Boot provides the recording opener; the desktop game hands over the real one.
    void SetUrlOpener(std::shared_ptr<cl::UrlOpener> urls);
    cl::Keyboard& keyboard() { return *keyboard_; }
    cl::Gamepad& gamepad() { return *gamepad_; }
    cl::RecordingImagePicker& imagePicker() { return *picker_; }
    cl::RecordingShareSheet& shareSheet() { return *share_; }
    const AppOptions& options() const { return options_; }
    const std::filesystem::path& contentRoot() const override { return options_.contentRoot; }
    const std::vector<cl::StaticValue>& statics() const override;
    // A window that shows every frame; none in headless runs.
    void SetPresenter(std::unique_ptr<FramePresenter> p) override { presenter_ = std::move(p); }
    FramePresenter* presenter() { return presenter_.get(); }
    bool Autopilot(bool on, std::string& error) override;
    void EnterBackground() override;
    void EnterForeground() override;
    void Terminating() override;
    // The window's GL context is lost, or made again with everything drawn from it; a headless
    // run has none.
    void ContextLost();
    void ContextRestored();
    bool inBackground() const { return inBackground_; }
    // Seconds of real time since boot.
    double realTime() const override { return engine_->time().unscaledTime; }

private:
    AppOptions options_;
    std::unique_ptr<cl::Engine> engine_;
    std::unique_ptr<cl::ProgressStore> store_;
    std::shared_ptr<cl::LocalAdNetwork> ads_;
    std::shared_ptr<cl::EventSystem> ui_;
    std::shared_ptr<cl::DeviceClock> clock_;
    std::shared_ptr<cl::SimulatedClock> simulatedClock_;  // headless runs; none on the device's own clock
    std::shared_ptr<cl::UrlOpener> urls_;
    std::shared_ptr<cl::Keyboard> keyboard_;
    std::shared_ptr<cl::Gamepad> gamepad_;
    std::shared_ptr<cl::RecordingImagePicker> picker_;
    std::shared_ptr<cl::RecordingShareSheet> share_;
    std::unique_ptr<FramePresenter> presenter_;
    bool inBackground_ = false;
};

// The content folder: --content, else $COACHLINE_CONTENT, else next to the executable,
// else the source tree's.
std::filesystem::path FindContentRoot(const std::filesystem::path& exe);

}  // namespace coachline
