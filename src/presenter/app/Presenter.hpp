#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/StaticValue.hpp"

namespace cl {
class Engine;
class ProgressStore;
class LocalAdNetwork;
class EventSystem;
}  // namespace cl

namespace coachline {

// Shows each finished frame somewhere: the desktop window. Headless runs have none.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // After every frame: handle window events, draw the scene and the UI, swap.
    virtual void Present() = 0;
    // Saves the last drawn frame as PNG.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    // The player closed the window.
    virtual bool closeRequested() const { return false; }
    // The drawing context is gone, as a phone takes it from an app in the background: all
    // that was made for drawing goes with it and nothing is drawn until it is restored, which
    // makes a new context and everything again from the scene as it stands.
    virtual void ContextLost() {}
    virtual void ContextRestored() {}
};

// What a presenter may see of the running game: the engine and its services, and the
// frame loop. The app implements it; the desktop backend knows nothing else of the app.
class GameHost {
public:
    virtual ~GameHost() = default;
    virtual cl::Engine& engine() = 0;
    virtual cl::ProgressStore& store() = 0;
    virtual cl::LocalAdNetwork& ads() = 0;
    virtual cl::EventSystem& ui() = 0;
    virtual const std::filesystem::path& contentRoot() const = 0;
    // The game's static values, for the developer overlay.
    virtual const std::vector<cl::StaticValue>& statics() const = 0;
    // Seconds of real time since boot.
    virtual double realTime() const = 0;
    // Loads scene 0 and runs its first frame.
    virtual bool Start() = 0;
    // One frame, then shown by the presenter.
    virtual void Frame() = 0;
    // One frame that advances the game by `seconds` of real time, for a loop kept by the wall clock.
    virtual void Frame(float seconds) = 0;
    virtual void SetPresenter(std::unique_ptr<FramePresenter> p) = 0;
    // Hands the running level's bus to the built-in driver, or takes it back; false with
    // `error` when there is no bus to hand over.
    virtual bool Autopilot(bool on, std::string& error) = 0;

    // The device's life cycle. Going out of sight (a phone's home button, a minimised or
    // unfocused window) pauses a running level as its pause button does, silences the game
    // and writes the store out; coming back leaves the pause panel up and the sound playing
    // again; the end of the process writes the store out. Each may come more than once.
    virtual void EnterBackground() = 0;
    virtual void EnterForeground() = 0;
    virtual void Terminating() = 0;
};

// Opens a window on a running game; given to the app by the executable when it is built
// with the desktop backend, so the headless layers never link it.
using PresenterFactory = std::function<std::unique_ptr<FramePresenter>(GameHost& host, std::string& error)>;

}  // namespace coachline
