/*
 * Keeps each source's playing state and heard volume, and passes changes on to the audio backend.
 * Whether a sound still plays is worked out from real time and clip lengths, not asked of the
 * backend, so the state runs the same with no backend present. The listener and the sources share
 * one AudioMix per engine: the listener writes its position there, and sources read it when they
 * work out their volume. Each start is also added to the sound log.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"

namespace cl {

namespace {
// Real time adds up float frame deltas; this keeps 24 frames of 1/60 s equal to 0.4 s.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// The first call makes the mix and hands it to the engine; later calls find that same object.
AudioMix& AudioMix::Of(Engine& engine) {
    if (auto* mix = engine.Service<AudioMix>()) return *mix;
    auto mix = std::make_shared<AudioMix>();
    engine.Provide(mix);
    return *mix;
}

void AudioListener::OnEnable() {
    AudioMix& mix = AudioMix::Of(engine());
    mix.hasListener = true;
    mix.listener = transform().position();
}

void AudioListener::OnDisable() { AudioMix::Of(engine()).hasListener = false; }

void AudioListener::LateUpdate() { AudioMix::Of(engine()).listener = transform().position(); }

void AudioListener::Describe(TypeBuilder<AudioListener>&) {}

// Between `near` and `far` two factors multiply: with 20 and 250, a distance of 135 gives 20/135 *
// 115/230, about 0.07. The second test also catches `far` <= `near`, which would otherwise divide
// by zero or turn the taper round; such a source cuts off sharply at `near`.
float AudioSource::Falloff(float distance, float near, float far) {
    if (distance <= near) return 1.0f;
    if (distance >= far || far <= near) return 0.0f;
    return near / distance * (far - distance) / (far - near);
}

float AudioSource::Heard() {
    if (mute) return 0.0f;
    float v = volume;
    // A source that is neither `world` nor `spatial` depends on its own volume alone and never
    // touches the mix.
    if (!world && !spatial) return v;
    const AudioMix& mix = AudioMix::Of(engine());
    if (world) v *= std::clamp(mix.worldVolume, 0.0f, 1.0f);
    // With no listener there is no distance to measure, so a spatial source plays without falloff.
    if (spatial && mix.hasListener) {
        const Vec3 d = transform().position() - mix.listener;
        v *= Falloff(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), minDistance, maxDistance);
    }
    return v;
}

void AudioSource::LateUpdate() {
    const float now = Heard();
    if (now == heard) return;
    // Kept up to date even while nothing plays; only the call to the backend depends on that.
    heard = now;
    if (!isPlaying()) return;
    if (auto* backend = engine().Service<AudioBackend>()) backend->SetVolume(*this, heard);
}

void AudioSource::Play() {
    if (!clip || destroyed() || !isActiveAndEnabled()) return;
    playing_ = true;
    ++plays_;
    // Unscaled time, so slowing or stopping game time does not stretch how long a sound counts as
    // playing.
    startedAt_ = engine().time().unscaledTime;
    playLength_ = clip->length;
    heard = Heard();
    if (auto* backend = engine().Service<AudioBackend>()) backend->Play(*this, *clip, false, heard);
    cl::SoundLogOf(engine()).push_back({startedAt_, gameObject().Path(), clip->name, false, heard});
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c || destroyed() || !isActiveAndEnabled()) return;
    const double now = engine().time().unscaledTime;
    ++plays_;
    // A shorter one-shot must not cut a longer one off: 3 s started at 10 ends at 13, and 1 s
    // started at 11 leaves it at 13.
    oneShotUntil_ = std::max(oneShotUntil_, now + c->length);
    // `heard` stays the source's own volume; the one-shot's scale goes only to the backend and the
    // log.
    heard = Heard();
    if (auto* backend = engine().Service<AudioBackend>()) backend->Play(*this, *c, true, heard * volumeScale);
    cl::SoundLogOf(engine()).push_back({now, gameObject().Path(), c->name, true, heard * volumeScale});
}

void AudioSource::Stop() {
    // Asked before the fields below are cleared, because isPlaying reads them. Once the sound has
    // run out, the backend is not called.
    const bool wasPlaying = isPlaying();
    playing_ = false;
    oneShotUntil_ = 0.0;
    if (!wasPlaying) return;
    if (auto* backend = engine().Service<AudioBackend>()) backend->Stop(*this);
}

void AudioSource::SetVolume(float v) {
    if (v == volume) return;
    volume = v;
    heard = Heard();
    if (!isPlaying()) return;
    if (auto* backend = engine().Service<AudioBackend>()) backend->SetVolume(*this, heard);
}

void AudioSource::SetPitch(float p) {
    if (p == pitch) return;
    pitch = p;
    if (!isPlaying()) return;
    if (auto* backend = engine().Service<AudioBackend>()) backend->SetPitch(*this, pitch);
}

// One-shots are tested first, as they count even when Play was never called or its clip is over. A
// looping source then plays until Stop.
bool AudioSource::isPlaying() const {
    const double now = engine().time().unscaledTime;
    if (now + kTimeEpsilon < oneShotUntil_) return true;
    if (!playing_) return false;
    return loop || now - startedAt_ + kTimeEpsilon < playLength_;
}

void AudioSource::OnEnable() {
    // Runs on each enabling, so a source switched off and on again starts its clip from the
    // beginning.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("pitch", &AudioSource::pitch)
        .Field("world", &AudioSource::world)
        .Field("spatial", &AudioSource::spatial)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("heard", &AudioSource::heard)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace cl
