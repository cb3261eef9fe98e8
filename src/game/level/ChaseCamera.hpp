#pragma once
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Keeps a camera that rides on the bus out of the world's solids: every frame, after the bus
// has moved, a sphere the size of the lens is swept from `pivot` (a point of the parent, above
// the bus) to the camera's place as the scene set it; where something stands between, the
// camera comes in to where the sphere stopped, at once, and goes back out at `returnSpeed`
// once the way is clear.
class ChaseCamera : public cl::Component {
public:
    static constexpr const char* TypeName = "ChaseCamera";

    cl::Vec3 pivot{0.0f, 3.4f, 0.0f};  // in the parent's frame
    float radius = 0.5f;               // metres kept between the lens and a solid
    float returnSpeed = 6.0f;          // metres a second

    void Awake() override;
    void LateUpdate() override;

    // How far from the pivot the camera stands now, and where the scene set it.
    float distance() const { return distance_; }
    float wantedDistance() const { return glm::length(wanted_ - pivot); }

    static void Describe(cl::TypeBuilder<ChaseCamera>& t);

private:
    cl::Vec3 wanted_{0.0f};
    float distance_ = -1.0f;  // below 0 until the first frame places it
};

}  // namespace coachline
