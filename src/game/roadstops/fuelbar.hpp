#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The bus's fuel gauge: a filled image that burns a little fuel as real time passes and opens
// the fuel panel when the tank is nearly empty. The pause menu and the drop-off save its level.
class fuelbar : public cl::Component {
public:
    static constexpr const char* TypeName = "fuelbar";
    // So much per tick of real time, whatever the frame rate or the time scale: a tank lasts as
    // long on a 30 Hz display as on a 120 Hz one, and a pause does not stretch it.
    static constexpr float kDrainPerTick = 0.009f;
    static constexpr float kTickSeconds = 1.0f / 60.0f;
    static constexpr double kLowFraction = 0.05;

    static inline float health = 0.0f;     // fuel left, 0 to 100 fuel units
    static inline float Gethealth = 0.0f;  // the fuel gauge's fill fraction, 0 to 1

    cl::Ref<cl::Image> healthBar;  // the gauge; its fill fraction shows the tank
    float maxhealth = 100.0f;      // capacity in fuel units

    void Start() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<fuelbar>& t);

private:
    bool noPanelWarned_ = false;
};

}  // namespace coachline
