#pragma once

namespace cl {

class Engine;

// Which on-screen driving controls the vehicle kit shows (`ControlLayoutOf(engine)`). A setting
// of the running engine, not a saved choice: a new run shows the default until a layout
// button is pressed.
enum class ControlLayout { Buttons, SteeringWheel };

inline constexpr ControlLayout kDefaultControlLayout = ControlLayout::Buttons;

// The engine's service that holds it; every engine starts with one, at the default.
struct ControlLayoutChoice {
    ControlLayout layout = kDefaultControlLayout;
};
ControlLayout& ControlLayoutOf(Engine& engine);
ControlLayout ControlLayoutOf(const Engine& engine);

}  // namespace cl
