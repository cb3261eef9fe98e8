#pragma once
#include "platform/Component.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Spins its object about its own axes at a constant rate.
class Rotation : public cl::Component {
public:
    static constexpr const char* TypeName = "Rotation";

    bool x = false, y = false, z = false;  // spin about the object's own X, Y, Z axis
    float speed = 0.0f;  // degrees per second of scaled time

    void Update() override;
    static void Describe(cl::TypeBuilder<Rotation>& t);
};

}  // namespace coachline
