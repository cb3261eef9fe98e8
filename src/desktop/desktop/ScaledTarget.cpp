/*
 * Owns a framebuffer with colour and depth renderbuffers and blits its colour into another
 * framebuffer. Prepare must have returned true before StretchOnto or CopyOnto, which rely on the
 * names and size it stored. Release and Prepare ask names_ whether those names still belong to the
 * live context.
 */
#include "desktop/ScaledTarget.hpp"

namespace coachline {

ScaledTarget::~ScaledTarget() { Release(); }

void ScaledTarget::Release() {
    // Once a context is gone, the same numbers may name other objects in a new one, so they are
    // forgotten without being deleted.
    if (names_.live()) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
    names_.Renew();
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

bool ScaledTarget::Prepare(int width, int height) {
    if (broken_ || width <= 0 || height <= 0) return false;
    if (!names_.live()) Release();  // made on a context that is gone
    if (framebuffer_ && width == width_ && height == height_) return true;
    Release();
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A rebuild leaves framebuffer 0 bound, so the caller binds framebuffer() before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        // Release leaves this flag alone, so later calls fail at once, whatever the size.
        broken_ = true;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void ScaledTarget::StretchOnto(int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor box would clip the blit; the test stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScaledTarget::CopyOnto(GLuint framebuffer, int x, int y) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    // Both rectangles have the same size, so nothing is scaled: 200 x 100 placed at (10, 20) ends
    // at (210, 120).
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace coachline
