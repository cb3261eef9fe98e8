/*
 * Turns SDL keyboard and controller events into named button states, and the controller's axes
 * into a driving input. Add and remove events decide which single controller is held open; button
 * events are matched against it, and Fill polls its axes afresh, so only the handle is kept
 * between frames.
 */
#include "desktop/DrivingControls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/DrivingInput.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"

namespace coachline {

namespace {

constexpr float kDeadZone = 0.15f;

// The raw range is uneven: -32768 / 32767 falls just below -1, hence the max. Past the dead zone
// the value is rescaled to start from 0 instead of jumping to 0.15: 0.575 gives (0.575 - 0.15) /
// 0.85 = 0.5.
float Stick(Sint16 raw) {
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    if (std::abs(v) < kDeadZone) return 0.0f;
    return (v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone);
}

}  // namespace

DrivingControls::~DrivingControls() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void DrivingControls::DeviceAdded(int deviceIndex) {
    if (pad_ || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
}

void DrivingControls::DeviceRemoved(SDL_JoystickID id) {
    // Removal events carry an instance id, not the device index used for opening, so the open
    // pad's own id is looked up.
    if (!pad_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) != id) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
}

void DrivingControls::Key(cl::Keyboard& keys, SDL_Scancode key, bool down) {
    const char* name = SDL_GetScancodeName(key);
    if (name && *name) keys.Set(name, down);
}

void DrivingControls::Button(cl::Gamepad& pad, const SDL_ControllerButtonEvent& e, bool down) const {
    if (!pad_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) != e.which) return;
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.button));
    if (name && *name) pad.Set(name, down);
}

void DrivingControls::Fill(cl::DrivingInput& in) const {
    in = cl::DrivingInput{};
    if (pad_) {
        in.steer += Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
        in.throttle += Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        // Both triggers fully pressed cancel out to 0.
        in.throttle -= Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    }
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
}

}  // namespace coachline
