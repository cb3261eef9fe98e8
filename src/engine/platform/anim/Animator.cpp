/*
 * Chooses a clip from named bools once a frame and poses the object with it. SetBool only stores a
 * value; the next Update walks the states in list order, restarts the clock if the choice changed,
 * and passes the clock to Clip::Apply. The loader for a state accepts it only when both of its
 * names are present and non-empty.
 */
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"
#include "platform/anim/Animation.hpp"

namespace cl {

namespace {

const Clip* FindClip(const std::vector<Clip>& clips, std::string_view name) {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

FieldResult LoadName(std::string& out, const Json& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end()) return FieldError{"", std::string("missing \"") + key + "\""};
    if (!it->is_string() || it->get<std::string>().empty())
        return FieldError{std::string("/") + key, "expected a name, found " + JsonTypeName(*it)};
    out = it->get<std::string>();
    return {};
}

}  // namespace

FieldResult FieldTraits<Animator::State>::Load(Animator::State& out, const Json& v, FieldContext&) {
    if (!v.is_object()) return FieldError{"", "expected a state {\"parameter\", \"clip\"}, found " + JsonTypeName(v)};
    // Filled in a local first, so `out` keeps its old value when either name is refused.
    Animator::State s;
    if (auto e = LoadName(s.parameter, v, "parameter")) return e;
    if (auto e = LoadName(s.clip, v, "clip")) return e;
    out = std::move(s);
    return {};
}

void Animator::SetBool(std::string_view name, bool v) {
    if (auto it = params_.find(name); it != params_.end())
        it->second = v;
    else
        params_.emplace(std::string(name), v);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second;
}

void Animator::Update() {
    std::string_view want = defaultClip;
    for (const State& s : states) {
        // The first state in list order wins: with "walk" and "run" both true and "walk" listed
        // first, the walk clip plays.
        if (GetBool(s.parameter)) {
            want = s.clip;
            break;
        }
    }
    const bool switched = want != current_;
    if (switched) {
        current_ = std::string(want);
        clipTime_ = 0.0f;
    } else {
        // The clock does not advance on the frame of a switch, so a new clip is first shown at
        // time 0.
        clipTime_ += engine().time().deltaTime;
    }
    const Clip* clip = FindClip(clips, current_);
    if (!clip) {
        // Warned about only on the frame of the switch, else the log would gain a line every
        // frame. An empty name means there is nothing to play and stays silent.
        if (switched && !current_.empty())
            engine().log().Warn("Animator on '" + gameObject().Path() + "': no clip named '" + current_ + "'");
        return;
    }
    // Keep the clock small: a walk that loops for an hour must not lose float precision.
    const float len = clip->Length();
    // With a 2 s clip, 2.5 s becomes 0.5 s when it loops and stays at 2 s when it does not. A zero
    // length is left out because fmod by zero gives NaN.
    if (len > 0.0f) clipTime_ = clip->loop ? std::fmod(clipTime_, len) : std::min(clipTime_, len);
    const ClipTrack* missing = clip->Apply(gameObject(), clipTime_);
    if (switched && missing)
        engine().log().Warn("Animator on '" + gameObject().Path() + "': clip '" + current_ + "' animates '" +
                            missing->path + "', which is not below it");
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states).Field("defaultClip", &Animator::defaultClip).Field("clips", &Animator::clips);
}

}  // namespace cl
