#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Registry.hpp"

namespace cl {

// A small keyframed clip: local position, rotation (Euler degrees) and scale of the
// object (or of a child, by path) over time.
struct Keyframe {
    float time = 0.0f;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};
    Vec3 scale{1.0f};
};
struct ClipTrack {
    std::string path;  // child path below the animated object; "" is the object itself
    bool animatePosition = false, animateRotation = false, animateScale = false;
    std::vector<Keyframe> keys;
};
struct Clip {
    std::string name;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    float Length() const;
    // Poses `root` and the children its tracks name `elapsed` seconds in, wrapping when
    // the clip loops, else holding its last key; the first track naming no child, or null.
    const ClipTrack* Apply(GameObject& root, float elapsed) const;
};
template <>
struct FieldTraits<Clip> {
    static constexpr FieldKind kind = FieldKind::Object;
    // {"name", "loop", "tracks": [{"path", "position": [[t, x, y, z], ...], "rotation", "scale"}]}
    static FieldResult Load(Clip& out, const Json& v, FieldContext& ctx);
};

// Named bool parameters drive which clip plays: each state names a bool and the clip
// that plays while it is true; the default clip plays while no state's bool is.
class Animator : public Component {
public:
    static constexpr const char* TypeName = "Animator";
    struct State {
        std::string parameter;
        std::string clip;
    };
    std::vector<State> states;
    std::string defaultClip;
    std::vector<Clip> clips;

    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    const std::map<std::string, bool, std::less<>>& parameters() const { return params_; }
    // The clip playing now and how far into it.
    const std::string& currentClip() const { return current_; }
    float currentTime() const { return clipTime_; }

    void Update() override;
    static void Describe(TypeBuilder<Animator>& t);

private:
    std::map<std::string, bool, std::less<>> params_;
    std::string current_;
    float clipTime_ = 0.0f;
};

// Legacy clips played by name.
class Animation : public Component {
public:
    static constexpr const char* TypeName = "Animation";
    std::vector<Clip> clips;
    bool playAutomatically = false;
    void Play(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return !playing_.empty(); }
    void Update() override;
    void Start() override;
    static void Describe(TypeBuilder<Animation>& t);

private:
    std::string playing_;
    float time_ = 0.0f;
};

template <>
struct FieldTraits<Animator::State> {
    static constexpr FieldKind kind = FieldKind::Object;
    // {"parameter": "walk", "clip": "Walk"}
    static FieldResult Load(Animator::State& out, const Json& v, FieldContext& ctx);
};

void RegisterAnimationTypes(Registry& r);

}  // namespace cl
