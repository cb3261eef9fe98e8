#pragma once

namespace cl {

// Which on-screen driving controls the vehicle kit shows (`Engine::controlLayout`). A setting
// of the running engine, not a saved choice: a new run shows the default until a layout
// button is pressed.
enum class ControlLayout { Buttons, SteeringWheel };

inline constexpr ControlLayout kDefaultControlLayout = ControlLayout::Buttons;

}  // namespace cl
