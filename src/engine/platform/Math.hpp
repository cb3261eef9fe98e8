#pragma once
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <cstdint>

namespace cl {

using Vec3 = glm::vec3;
using Vec2 = glm::vec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colours are four 8-bit channels; renderers and materials see each divided by 255.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    glm::vec4 ToFloat() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

// Y is up, Z is forward. Euler angles in degrees, applied Z, then X, then Y.
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);
// Rotation about the vertical axis of q's forward direction, in degrees.
float YawOf(const Quat& q);

}  // namespace cl
