#pragma once

namespace cl {

// Which on-screen driving controls the vehicle kit shows. A process-wide setting of the
// kit, not a saved choice: after a restart the kit shows its default until a layout
// button is pressed.
enum class ControlLayout { Buttons, SteeringWheel };

inline constexpr ControlLayout kDefaultControlLayout = ControlLayout::Buttons;

void SetControlLayout(ControlLayout layout);
ControlLayout CurrentControlLayout();

}  // namespace cl
