#pragma once
#include <GLES3/gl3.h>

#include "desktop/GlGeneration.hpp"

namespace coachline {

// An offscreen colour and depth buffer: the 3D view drawn at a render scale below one, then
// stretched over the window's own buffer under the UI, or a mini-map kept between frames.
class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Makes (or resizes) the buffers to width x height; false when the driver refuses them.
    bool Prepare(int width, int height);
    GLuint framebuffer() const { return framebuffer_; }
    // Stretches what was drawn over the window's buffer of width x height, which stays bound.
    void StretchOnto(int width, int height) const;
    // Copies what was drawn, pixel for pixel, into `framebuffer` with its corner at (x, y) from
    // the bottom left; `framebuffer` is left bound.
    void CopyOnto(GLuint framebuffer, int x, int y) const;

    // Lets the buffers go; they are made again by the next Prepare.
    void Release();

private:

    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool broken_ = false;  // refused once: not tried again
    GlStamp names_;
};

}  // namespace coachline
