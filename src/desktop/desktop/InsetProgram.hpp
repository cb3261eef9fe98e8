#pragma once
#include <GLES3/gl3.h>

#include <string>

#include "desktop/GlProgram.hpp"
#include "platform/Math.hpp"

namespace coachline {

// The plain program of the cameras drawn into part of the screen, such as the mini-map: each
// object's colour lit by the sun and the ambient once a vertex, textured or not; no shadow,
// highlight, lamps, fog or procedural detail, which a small map would not show anyway.
class InsetProgram {
public:
    bool Build(std::string& error);
    // Makes the textured or the plain variant current, with the frame's light set once a pass.
    void Use(bool textured, const cl::Mat4& viewProj, const cl::Vec3& toSun, const cl::Vec3& sunColor,
             const cl::Vec3& ambient, unsigned stamp);
    // Shade on the faces that look up or down (roofs seen from above): 1 keeps the colour.
    void SetRoofShade(float shade) const;

private:
    struct Variant {
        GlProgram program;
        GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, roofShade = -1, tex = -1;
        unsigned stamp = 0;
    };
    Variant variants_[2];
    Variant* current_ = nullptr;
};

}  // namespace coachline
