/*
 * Adds a small turn to the local rotation each frame for every axis switched on.
 */
#include "atmosphere/Rotation.hpp"

#include "platform/Engine.hpp"

namespace coachline {

void Rotation::Update() {
    const float degrees = speed * engine().time().deltaTime;
    const struct {
        bool on;
        cl::Vec3 axis;
    } turns[] = {{x, {1, 0, 0}}, {y, {0, 1, 0}}, {z, {0, 0, 1}}};
    for (const auto& turn : turns)
        if (turn.on) {
            cl::Transform& t = transform();
            // Multiplying on the right turns about the object's own axis; speed 90 over 0.02
            // seconds adds 1.8 degrees.
            t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), turn.axis));
        }
}

void Rotation::Describe(cl::TypeBuilder<Rotation>& t) {
    t.Field("x", &Rotation::x).Field("y", &Rotation::y).Field("z", &Rotation::z).Field("speed", &Rotation::speed);
}

}  // namespace coachline
