#pragma once
#include <SDL.h>

#include <array>

namespace cl {
struct DrivingInput;
}

namespace coachline {

// Arrow keys or WASD, space (brake), H (horn) and E (engine), and the first game
// controller (left stick steers, right trigger drives, left trigger reverses, A brakes,
// X sounds the horn, Y works the engine), turned into the frame's DrivingInput.
class DrivingControls {
public:
    DrivingControls() = default;
    ~DrivingControls();
    DrivingControls(const DrivingControls&) = delete;
    DrivingControls& operator=(const DrivingControls&) = delete;

    // Key presses as the window's events report them; Release forgets every key (focus lost).
    void Key(SDL_Scancode key, bool down);
    void Release() { held_.fill(false); }
    // SDL_CONTROLLERDEVICEADDED / REMOVED.
    void DeviceAdded(int deviceIndex);
    void DeviceRemoved(SDL_JoystickID id);
    // The keyboard counts only when nothing else is taking keys (a text field, the overlay).
    void Fill(cl::DrivingInput& input, bool keyboard) const;

private:
    SDL_GameController* pad_ = nullptr;
    std::array<bool, SDL_NUM_SCANCODES> held_{};
};

}  // namespace coachline
