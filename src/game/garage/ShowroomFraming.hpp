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
    float margin = 16.0f;     // kept clear beside a panel, in the canvas's 720 lines
    float followRate = 8.0f;  // how fast the picture slides to its place, per second

    // Close-ups, element k one each: while focusPanels[k] and focusShown[k] are both shown, the
    // camera leaves the orbit for focusPoints[k], seen along the orbit's direction from
    // focusDistance[k] metres and raised focusLift[k] metres (the wheels for the tyre tab, the
    // roof while its design pack is on). The orbit itself runs on underneath.
    std::vector<cl::Ref<cl::GameObject>> focusPanels;
    std::vector<cl::Ref<cl::GameObject>> focusShown;
    std::vector<cl::Ref<cl::GameObject>> focusPoints;
    std::vector<float> focusDistance;
    std::vector<float> focusLift;
    float focusRate = 3.0f;  // how fast the camera goes to a close-up and back, per second

    void LateUpdate() override;

    // The lens shift that centres the coach (or the close-up's subject) between the shown panels.
    float Goal(const cl::Camera& camera) const;
    // The close-up that applies now; -1 for none.
    int ActiveFocus() const;
    // What the picture is of: the close-up's subject once the camera is mostly there, else the coach.
    const cl::GameObject* Subject() const;

    static void Describe(cl::TypeBuilder<ShowroomFraming>& t);

private:
    void Focus(float dt);

    int focus_ = -1;        // the close-up last gone to, kept while the camera comes back
    float closeUp_ = 0.0f;  // 0 on the orbit, 1 at the close-up
};

}  // namespace coachline
