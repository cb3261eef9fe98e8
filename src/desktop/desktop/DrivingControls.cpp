#include "desktop/DrivingControls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/DrivingInput.hpp"

namespace coachline {

namespace {

struct AxisKey {
    SDL_Scancode key;
    float throttle;
    float steer;
};

constexpr AxisKey kAxisKeys[] = {
    {SDL_SCANCODE_UP, 1, 0},    {SDL_SCANCODE_W, 1, 0},  {SDL_SCANCODE_DOWN, -1, 0}, {SDL_SCANCODE_S, -1, 0},
    {SDL_SCANCODE_LEFT, 0, -1}, {SDL_SCANCODE_A, 0, -1}, {SDL_SCANCODE_RIGHT, 0, 1}, {SDL_SCANCODE_D, 0, 1},
};

struct ActionKey {
    SDL_Scancode key;
    SDL_GameControllerButton button;
    bool cl::DrivingInput::*flag;
};

constexpr ActionKey kActions[] = {
    {SDL_SCANCODE_SPACE, SDL_CONTROLLER_BUTTON_A, &cl::DrivingInput::brake},
    {SDL_SCANCODE_H, SDL_CONTROLLER_BUTTON_X, &cl::DrivingInput::horn},
    {SDL_SCANCODE_E, SDL_CONTROLLER_BUTTON_Y, &cl::DrivingInput::engine},
};

constexpr float kDeadZone = 0.15f;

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
    if (!pad_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) != id) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
}

void DrivingControls::Key(SDL_Scancode key, bool down) {
    if (key >= 0 && key < SDL_NUM_SCANCODES) held_[static_cast<std::size_t>(key)] = down;
}

void DrivingControls::Fill(cl::DrivingInput& in, bool keyboard) const {
    in = cl::DrivingInput{};
    if (keyboard) {
        for (const AxisKey& k : kAxisKeys)
            if (held_[k.key]) {
                in.throttle += k.throttle;
                in.steer += k.steer;
            }
        for (const ActionKey& a : kActions)
            if (held_[a.key]) in.*a.flag = true;
    }
    if (pad_) {
        in.steer += Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX));
        in.throttle += Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        in.throttle -= Stick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        for (const ActionKey& a : kActions)
            if (SDL_GameControllerGetButton(pad_, a.button)) in.*a.flag = true;
    }
    in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
    in.steer = std::clamp(in.steer, -1.0f, 1.0f);
}

}  // namespace coachline
