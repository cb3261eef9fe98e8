#pragma once
#include <filesystem>
#include <string>

namespace cl {
class Engine;
class ProgressStore;
class EventSystem;
class LocalAdNetwork;
class DeviceClock;
class Keyboard;
class Gamepad;
class RecordingImagePicker;
class RecordingShareSheet;
class UrlOpener;
}  // namespace cl

namespace coachline::scenario {

class DrivingHooks;

// The running game as a scenario drives it: the headless app, or a windowed one.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;

    // Loads scene 0 and runs its first frame; false with `error` when it cannot.
    virtual bool Start(std::string& error) = 0;
    // One fixed frame of real time.
    virtual void Frame() = 0;
    virtual double frameSeconds() const = 0;
    // Seconds of real time since boot.
    virtual double realTime() const = 0;

    virtual cl::Engine& engine() = 0;
    virtual cl::ProgressStore& store() = 0;
    virtual cl::EventSystem& ui() = 0;
    virtual cl::LocalAdNetwork& ads() = 0;
    virtual cl::DeviceClock& clock() = 0;
    virtual cl::Keyboard& keyboard() = 0;
    virtual cl::Gamepad& gamepad() = 0;
    virtual cl::RecordingImagePicker& imagePicker() = 0;
    virtual cl::RecordingShareSheet& shareSheet() = 0;
    virtual cl::UrlOpener& urls() = 0;
    // The vehicle kit's hooks: the engine's DrivingHooks service, which the app always has.
    virtual DrivingHooks& driving() = 0;

    // Saves the frame last drawn; false with `error` where nothing is drawn.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    // The window's GL context lost, or made again; nothing where there is no window.
    virtual void GlContext(bool lose) = 0;
};

}  // namespace coachline::scenario
