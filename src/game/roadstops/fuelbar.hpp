#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The bus's fuel gauge: a filled image that burns a little fuel every frame and opens the
// fuel panel when the tank is nearly empty. The pause menu and the drop-off save its level.
class fuelbar : public cl::Component {
public:
    static constexpr const char* TypeName = "fuelbar";
    // Per frame, not per second: the tank empties at the same pace at any frame time or time scale.
    static constexpr float kDrainPerFrame = 0.009f;
    static constexpr double kLowFraction = 0.05;

    static inline float health = 0.0f;
    static inline float Gethealth = 0.0f;

    cl::Ref<cl::Image> healthBar;
    float maxhealth = 100.0f;

    void Start() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<fuelbar>& t);

private:
    bool noPanelWarned_ = false;
};

}  // namespace coachline
