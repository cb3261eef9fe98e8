/*
 * Starts and stops sounds on a source and tells from the engine's unscaled clock, not from the
 * backend, whether one is still playing. Play and PlayOneShot pass the sound to the AudioBackend
 * service when there is one and write to the sound log either way, so timing and log work without
 * a backend. The sound from Play and the one-shots are timed separately, and isPlaying covers
 * both.
 */
#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"

namespace cl {

namespace {
// Real time adds up float frame deltas; this keeps 24 frames of 1/60 s equal to 0.4 s.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

void AudioSource::Play() {
    // A refused call changes nothing: no count, no log entry, and a sound already playing goes on.
    if (!clip || destroyed() || !isActiveAndEnabled()) return;
    playing_ = true;
    ++plays_;
    startedAt_ = engine().time().unscaledTime;
    playLength_ = clip->length;
    if (auto* backend = engine().Service<AudioBackend>()) backend->Play(*this, *clip, false, mute ? 0.0f : volume);
    engine().soundLog().push_back({startedAt_, gameObject().Path(), clip->name, false});
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c || destroyed() || !isActiveAndEnabled()) return;
    const double now = engine().time().unscaledTime;
    ++plays_;
    // One-shots may overlap, so the latest end counts: one lasting until 5.0 is not cut short by
    // another that ends at 3.2.
    oneShotUntil_ = std::max(oneShotUntil_, now + c->length);
    if (auto* backend = engine().Service<AudioBackend>())
        backend->Play(*this, *c, true, mute ? 0.0f : volume * volumeScale);
    engine().soundLog().push_back({now, gameObject().Path(), c->name, true});
}

void AudioSource::Stop() {
    // Must be asked before the fields below are cleared, or the answer would be false and the
    // backend would not be told to stop.
    const bool wasPlaying = isPlaying();
    playing_ = false;
    oneShotUntil_ = 0.0;
    if (!wasPlaying) return;
    if (auto* backend = engine().Service<AudioBackend>()) backend->Stop(*this);
}

void AudioSource::SetVolume(float v) {
    if (v == volume) return;
    volume = v;
    // When idle the new value is just kept; the next Play reads it from `volume`.
    if (!isPlaying()) return;
    if (auto* backend = engine().Service<AudioBackend>()) backend->SetVolume(*this, mute ? 0.0f : volume);
}

void AudioSource::SetPitch(float p) {
    if (p == pitch) return;
    pitch = p;
    if (!isPlaying()) return;
    if (auto* backend = engine().Service<AudioBackend>()) backend->SetPitch(*this, pitch);
}

bool AudioSource::isPlaying() const {
    const double now = engine().time().unscaledTime;
    if (now + kTimeEpsilon < oneShotUntil_) return true;
    if (!playing_) return false;
    // Nothing clears playing_ when a clip runs out, so the elapsed time decides: a 0.4 s clip
    // started at 2.0 counts as playing until 2.4.
    return loop || now - startedAt_ + kTimeEpsilon < playLength_;
}

void AudioSource::OnEnable() {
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
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace cl
