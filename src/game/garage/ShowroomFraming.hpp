#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

// Sits on the garage camera and shifts its lens so the showroom coach shows in the part of the
// screen the garage's open panels leave free, on any shape of screen; the orbit is untouched.
class ShowroomFraming : public cl::Component {
public:
    static constexpr const char* TypeName = "ShowroomFraming";

    // The coach the picture is of.
    cl::Ref<cl::GameObject> showpiece;
    // Panels that may stand beside the coach: each one shown takes its side of the screen.
    std::vector<cl::Ref<cl::GameObject>> panels;
    float margin = 16.0f;      // kept clear beside a panel, in the canvas's 720 lines
    float followRate = 8.0f;   // how fast the picture slides to its place, per second

    void LateUpdate() override;

    // The lens shift that centres the coach between the shown panels.
    float Goal(const cl::Camera& camera) const;

    static void Describe(cl::TypeBuilder<ShowroomFraming>& t);
};

}  // namespace coachline
