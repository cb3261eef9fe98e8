#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The fuel panel's needle: starts at the tank's band when the panel opens, then after a
// refill turns to the refill's mark and closes the panel there.
class dummyfuelbar : public cl::Component {
public:
    static constexpr const char* TypeName = "dummyfuelbar";
    static constexpr float kTurnPerFrame = 0.8f;

    cl::Ref<cl::Image> healthBar;  // the needle; it turns about its screen-depth axis

    // The angle the needle starts at for a gauge fill fraction.
    static float StartAngle(float fillFraction);

    void OnEnable() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<dummyfuelbar>& t);

private:
    void Turn(float degrees);
    bool noNeedleWarned_ = false;
};

}  // namespace coachline
