/*
 * Turns clip JSON into tracks of merged keyframes, and poses objects from them. Each track's
 * position, rotation and scale lists are read and checked separately, then merged into one key
 * list holding all three values at each time. Apply wraps or clamps the time, finds each track's
 * target, samples the list and writes just the channels the track animates. Sampling has no checks
 * of its own: it relies on lists that are non-empty and strictly increasing in time, which loading
 * ensures for clips read from JSON.
 */
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/GameObject.hpp"
#include "platform/anim/Animation.hpp"

namespace cl {

namespace {

using ChannelKeys = std::vector<std::pair<float, Vec3>>;

FieldResult LoadChannel(ChannelKeys& out, const Json& v) {
    if (!v.is_array() || v.empty())
        return FieldError{"", "expected keys [[t, x, y, z], ...], found " + JsonTypeName(v)};
    ChannelKeys keys;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Json& k = v[i];
        // Errors carry a path that grows on the way out: "/2/0" here becomes "/position/2/0" in
        // LoadTrack and "/tracks/1/position/2/0" in the clip's loader.
        const std::string at = "/" + std::to_string(i);
        if (!k.is_array() || k.size() != 4)
            return FieldError{at, "expected a key [t, x, y, z], found " + JsonTypeName(k)};
        for (std::size_t j = 0; j < 4; ++j)
            if (!k[j].is_number()) return FieldError{at + "/" + std::to_string(j), "expected a number"};
        const float t = k[0].get<float>();
        if (t < 0.0f) return FieldError{at + "/0", "a key's time cannot be negative"};
        // Equal times are refused too, as two neighbouring keys at one time would make the
        // samplers divide by zero. The comparison is made after rounding to float, so times that
        // differ only beyond float precision also count as equal.
        if (!keys.empty() && t <= keys.back().first) return FieldError{at + "/0", "key times must increase"};
        keys.push_back({t, Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
    }
    out = std::move(keys);
    return {};
}

// Linear between keys, held flat before the first and after the last. With x keyed 0 at 1 s and 10
// at 3 s, t = 1.5 gives f = 0.25 and x = 2.5. `keys` must not be empty.
Vec3 SampleChannel(const ChannelKeys& keys, float t) {
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // The first key later than t. The two returns above leave t strictly inside the range, so `hi`
    // is neither begin nor end, and `hi - 1` is valid.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const auto& k) { return x < k.first; });
    auto lo = hi - 1;
    const float f = (t - lo->first) / (hi->first - lo->first);
    return glm::mix(lo->second, hi->second, f);
}

// The channels may key different times; one key list at every time any of them keys
// keeps each channel's straight segments exactly.
std::vector<Keyframe> MergeChannels(const ChannelKeys* pos, const ChannelKeys* rot, const ChannelKeys* scale) {
    std::vector<float> times;
    for (const ChannelKeys* c : {pos, rot, scale})
        if (c)
            for (const auto& k : *c) times.push_back(k.first);
    std::sort(times.begin(), times.end());
    // `unique` drops only neighbouring equals, so it needs the sort before it.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    std::vector<Keyframe> keys;
    keys.reserve(times.size());
    // With position keyed at 0 and 2 s and rotation at 1 s, the merged times are 0, 1 and 2; the
    // key at 1 s gets the position halfway along its segment. A channel that is null keeps the
    // Keyframe defaults.
    for (float t : times) {
        Keyframe k;
        k.time = t;
        if (pos) k.position = SampleChannel(*pos, t);
        if (rot) k.rotation = SampleChannel(*rot, t);
        if (scale) k.scale = SampleChannel(*scale, t);
        keys.push_back(k);
    }
    return keys;
}

FieldResult LoadTrack(ClipTrack& out, const Json& v) {
    if (!v.is_object())
        return FieldError{"", "expected a track {\"path\", \"position\", ...}, found " + JsonTypeName(v)};
    ClipTrack track;
    if (auto it = v.find("path"); it != v.end()) {
        if (!it->is_string()) return FieldError{"/path", "expected a child path, found " + JsonTypeName(*it)};
        track.path = it->get<std::string>();
    }
    struct Channel {
        const char* key;
        // Pointing at the flag to set lets one loop handle all three channels.
        bool ClipTrack::*flag;
        ChannelKeys keys;
    };
    Channel channels[] = {{"position", &ClipTrack::animatePosition, {}},
                          {"rotation", &ClipTrack::animateRotation, {}},
                          {"scale", &ClipTrack::animateScale, {}}};
    for (Channel& c : channels) {
        auto it = v.find(c.key);
        if (it == v.end()) continue;
        if (auto e = LoadChannel(c.keys, *it)) return FieldError{std::string("/") + c.key + e->path, e->reason};
        track.*c.flag = true;
    }
    if (!track.animatePosition && !track.animateRotation && !track.animateScale)
        return FieldError{"", "a track needs \"position\", \"rotation\" or \"scale\" keys"};
    // The indices follow the order of the `channels` table above; reordering one without the other
    // would swap the channels.
    track.keys = MergeChannels(track.animatePosition ? &channels[0].keys : nullptr,
                               track.animateRotation ? &channels[1].keys : nullptr,
                               track.animateScale ? &channels[2].keys : nullptr);
    out = std::move(track);
    return {};
}

// The same lookup as SampleChannel, on merged keys and all three values at once. It also needs at
// least one key, so Apply skips empty tracks before calling it.
Keyframe SampleTrack(const std::vector<Keyframe>& keys, float t) {
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    auto lo = hi - 1;
    const float f = (t - lo->time) / (hi->time - lo->time);
    Keyframe k;
    k.time = t;
    k.position = glm::mix(lo->position, hi->position, f);
    // Angles are blended number by number, with no shortest way round: from 350 to 10 degrees the
    // halfway value is 180, not 0. A turn across 360 has to be keyed as 350 to 370.
    k.rotation = glm::mix(lo->rotation, hi->rotation, f);
    k.scale = glm::mix(lo->scale, hi->scale, f);
    return k;
}

}  // namespace

// The latest last key among the tracks, which relies on keys being in time order. A clip with no
// keys has length 0.
float Clip::Length() const {
    float len = 0.0f;
    for (const auto& track : tracks)
        if (!track.keys.empty()) len = std::max(len, track.keys.back().time);
    return len;
}

const ClipTrack* Clip::Apply(GameObject& root, float elapsed) const {
    const float len = Length();
    float t = std::max(elapsed, 0.0f);
    // For a 2 s clip, 5 s in becomes 1 s when looping and 2 s otherwise. A looping clip at exactly
    // its length is back at 0, so its last key's pose is reached only in approach.
    t = loop && len > 0.0f ? std::fmod(t, len) : std::min(t, len);
    const ClipTrack* missing = nullptr;
    for (const auto& track : tracks) {
        if (track.keys.empty()) continue;
        GameObject* target = root.FindPath(track.path);
        if (!target) {
            // One missing child does not stop the others from being posed. The pointer returned
            // leads into `tracks`, so it is good only while that vector is unchanged.
            if (!missing) missing = &track;
            continue;
        }
        const Keyframe k = SampleTrack(track.keys, t);
        Transform& tr = target->transform();
        // A channel without keys holds only default values in `k`; writing it would reset that
        // part of the child's transform.
        if (track.animatePosition) tr.SetLocalPosition(k.position);
        if (track.animateRotation) tr.SetLocalEulerAngles(k.rotation);
        if (track.animateScale) tr.SetLocalScale(k.scale);
    }
    return missing;
}

FieldResult FieldTraits<Clip>::Load(Clip& out, const Json& v, FieldContext&) {
    if (!v.is_object())
        return FieldError{"", "expected a clip {\"name\", \"loop\", \"tracks\"}, found " + JsonTypeName(v)};
    Clip clip;
    auto name = v.find("name");
    if (name == v.end() || !name->is_string() || name->get<std::string>().empty())
        return FieldError{name == v.end() ? "" : "/name", "a clip needs a \"name\""};
    clip.name = name->get<std::string>();
    if (auto it = v.find("loop"); it != v.end()) {
        if (!it->is_boolean()) return FieldError{"/loop", "expected true or false, found " + JsonTypeName(*it)};
        clip.loop = it->get<bool>();
    }
    // Tracks are optional, and a clip without them loads with length 0. One bad track refuses the
    // whole clip, and `out` is then untouched.
    if (auto it = v.find("tracks"); it != v.end()) {
        if (!it->is_array()) return FieldError{"/tracks", "expected an array, found " + JsonTypeName(*it)};
        clip.tracks.resize(it->size());
        for (std::size_t i = 0; i < it->size(); ++i)
            if (auto e = LoadTrack(clip.tracks[i], (*it)[i]))
                return FieldError{"/tracks/" + std::to_string(i) + e->path, e->reason};
    }
    out = std::move(clip);
    return {};
}

}  // namespace cl
