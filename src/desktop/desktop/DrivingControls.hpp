#pragma once
#include <SDL.h>

namespace cl {
struct DrivingInput;
class Keyboard;
}  // namespace cl

namespace coachline {

// The first game controller (left stick steers, right trigger drives, left trigger
// reverses, A brakes, X sounds the horn, Y works the engine), turned into the frame's
// DrivingInput; and the window's keys, handed to the engine's Keyboard, where
// cl::DrivingKeys binds them as it does for a scenario's `keyboard`.
class DrivingControls {
public:
    DrivingControls() = default;
    ~DrivingControls();
    DrivingControls(const DrivingControls&) = delete;
    DrivingControls& operator=(const DrivingControls&) = delete;

    // A key press as the window's events report it, by the scancode's SDL name.
    static void Key(cl::Keyboard& keys, SDL_Scancode key, bool down);
    // SDL_CONTROLLERDEVICEADDED / REMOVED.
    void DeviceAdded(int deviceIndex);
    void DeviceRemoved(SDL_JoystickID id);
    void Fill(cl::DrivingInput& input) const;

private:
    SDL_GameController* pad_ = nullptr;
};

}  // namespace coachline
