#pragma once
#include <SDL.h>

namespace cl {
struct DrivingInput;
class Gamepad;
class Keyboard;
}  // namespace cl

namespace coachline {

// The first game controller: its left stick steers, right trigger drives and left trigger
// reverses, into the frame's DrivingInput; its buttons go by name to the engine's Gamepad and
// the window's keys to its Keyboard, where cl::DrivingKeys binds both as it does for a
// scenario's `keyboard` and `pad`.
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
    // SDL_CONTROLLERBUTTONDOWN / UP of the open controller.
    void Button(cl::Gamepad& pad, const SDL_ControllerButtonEvent& e, bool down) const;

private:
    SDL_GameController* pad_ = nullptr;
};

}  // namespace coachline
