/*
 * Times passes by calling glFinish at both ends and reading a steady clock, then adds the span to
 * a total kept per name. Start and Stop share one start time, so spans must not nest: an inner
 * Start would overwrite the outer one's. EndFrame moves the frame number on, which tells Stop
 * whether a pass was already counted this frame.
 */
#include "desktop/PassClock.hpp"

#include <GLES3/gl3.h>

#include <cstdio>

namespace coachline {

void PassClock::Start() {
    if (!enabled_) return;
    glFinish();
    start_ = std::chrono::steady_clock::now();
}

void PassClock::Stop(std::string_view name) {
    if (!enabled_) return;
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    Pass* pass = nullptr;
    for (Pass& p : passes_)
        if (p.name == name) pass = &p;
    if (!pass) pass = &passes_.emplace_back(Pass{std::string(name)});
    pass->totalMs += ms;
    // A pass that runs twice in a frame (two cameras of one name) counts that frame once.
    if (pass->lastFrame != frame_) {
        pass->lastFrame = frame_;
        ++pass->frames;
    }
}

void PassClock::EndFrame() {
    if (enabled_) ++frame_;
}

void PassClock::Reset() {
    passes_.clear();
    frame_ = 0;
}

std::string PassClock::Report() const {
    std::string out = "pass times over " + std::to_string(frame_) + " frames:";
    char buf[160];
    for (std::size_t i = 0; i < passes_.size(); ++i) {
        const Pass& p = passes_[i];
        // The division is sound because Stop counts a frame for a pass as soon as it adds it. An
        // entry is cut at 159 characters.
        std::snprintf(buf, sizeof buf, "%s %s %.2f ms (in %d frames)", i ? "," : "", p.name.c_str(),
                      p.totalMs / p.frames, p.frames);
        out += buf;
    }
    if (passes_.empty()) out += " none ran";
    return out;
}

}  // namespace coachline
