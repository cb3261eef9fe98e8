#pragma once
#include <GLES3/gl3.h>

#include <string>

#include "desktop/GlGeneration.hpp"
#include "desktop/GlProgram.hpp"
#include "desktop/SkyClip.hpp"
#include "platform/Math.hpp"

namespace coachline {

// The sky behind a perspective camera: the horizon-to-zenith and ground colours, drifting
// clouds read from a tileable noise texture made once at start, the sun's disc and glow, stars
// at night and fog along the horizon. Drawn at the far plane after the opaque objects, so only
// the sky that shows is shaded, and only over the part of the screen above the ground.
class SkyPass {
public:
    // What the sky shows this frame, from the scene's sun, sky material and fog.
    struct Look {
        cl::Vec3 zenith{0.0f}, horizon{0.0f}, ground{0.0f};
        cl::Vec3 toSun{0.0f, 1.0f, 0.0f};
        cl::Vec3 sunColor{1.0f};
        cl::Vec3 fogColor{0.5f};
        float exposure = 1.0f;
        float night = 0.0f;
        bool fog = false;
        double time = 0.0;  // seconds of unscaled time: the clouds' drift
    };

    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Compiles the program and makes the cloud texture; false with the reason.
    bool Init(std::string& error);
    // Draws over the part `shown` of the bound framebuffer's viewport (within the scissor
    // box); depth is tested, not written. False, drawing nothing, when none of it is on screen.
    bool Draw(const Look& look, const cl::Mat4& viewProj, const SkyClip::Polygon& shown) const;

private:
    GlProgram program_;
    GLint invViewProj_ = -1, zenith_ = -1, horizon_ = -1, ground_ = -1, sunDir_ = -1, sunColor_ = -1;
    GLint exposure_ = -1, night_ = -1, fog_ = -1, fogColor_ = -1, drift_ = -1, cloudColour_ = -1, clouds_ = -1;
    GLuint vao_ = 0;
    GLuint cloudTexture_ = 0;
    GlStamp names_;
};

}  // namespace coachline
