/*
 * Plays one clip at a time on a game object, by advancing a clock and applying the clip's pose at
 * that time. Play selects and rewinds, Start may select the first clip, and Update moves on until
 * a non-looping clip ends. An empty playing_ means stopped.
 */
#include "platform/anim/Animation.hpp"

#include <cmath>

#include "platform/Engine.hpp"

namespace cl {

namespace {

constexpr float kTimeEpsilon = 1e-5f;

const Clip* FindClip(const std::vector<Clip>& clips, std::string_view name) {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

void Animation::Play(std::string_view name) {
    const Clip* clip = FindClip(clips, name);
    if (!clip) {
        engine().log().Warn("Animation on '" + gameObject().Path() + "': no clip named '" + std::string(name) + "'");
        return;
    }
    // The name is kept, not a pointer, so changes to the clips list cannot leave a dangling one;
    // Update looks it up again and stops if it is gone.
    playing_ = std::string(name);
    time_ = 0.0f;
    // An inactive component keeps the selection but leaves the pose untouched.
    if (!isActiveAndEnabled()) return;
    if (const ClipTrack* missing = clip->Apply(gameObject(), 0.0f))
        engine().log().Warn("Animation on '" + gameObject().Path() + "': clip '" + playing_ + "' animates '" +
                            missing->path + "', which is not below it");
}

bool Animation::IsPlaying(std::string_view name) const { return !playing_.empty() && playing_ == name; }

void Animation::Start() {
    // A clip chosen by an earlier Play wins over the automatic one.
    if (playAutomatically && !clips.empty() && playing_.empty()) Play(clips.front().name);
}

void Animation::Update() {
    if (playing_.empty()) return;
    const Clip* clip = FindClip(clips, playing_);
    if (!clip) {
        playing_.clear();
        return;
    }
    time_ += engine().time().deltaTime;
    const float len = clip->Length();
    // Keeps the overshoot: length 2 and time 2.3 continue at 0.3. The length test avoids fmod by
    // zero, which gives NaN.
    if (clip->loop && len > 0.0f) time_ = std::fmod(time_, len);
    clip->Apply(gameObject(), time_);
    // Checked after Apply, so the last pose is set before stopping. The epsilon lets a time just
    // short of the end, by rounding, count as finished.
    if (!clip->loop && time_ + kTimeEpsilon >= len) playing_.clear();
}

void Animation::Describe(TypeBuilder<Animation>& t) {
    t.Field("clips", &Animation::clips).Field("playAutomatically", &Animation::playAutomatically);
}

void RegisterAnimationTypes(Registry& r) {
    r.Register<Animator>();
    r.Register<Animation>();
}

}  // namespace cl
