#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/audio/PlayedSound.hpp"

namespace cl {

class AudioClip : public Asset {
public:
    static constexpr const char* Kind = "clip";
    using Asset::Asset;
    std::string file;     // below content/, WAV or OGG
    float length = 1.0f;  // seconds
    bool stream = false;  // music: played from the file as it goes, on the mixer's music channel
};

class AudioSource;

// Plays what sources ask for. Headless: records it; desktop: SDL2_mixer.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(AudioSource& src, AudioClip& clip, bool oneShot, float volume) = 0;
    virtual void Stop(AudioSource& src) = 0;
    virtual void SetVolume(AudioSource& src, float volume) {}
    virtual void SetPitch(AudioSource& src, float pitch) {}
};


class AudioSource : public Component {
public:
    static constexpr const char* TypeName = "AudioSource";
    AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float pitch = 1.0f;  // playback speed: 2 an octave up, 0.5 an octave down

    void Play();
    void Stop();
    void PlayOneShot(AudioClip* c, float volumeScale = 1.0f);
    // Set `volume` and `pitch` and tell the backend, so what is playing follows at once.
    void SetVolume(float v);
    void SetPitch(float p);
    // Playing until the clip's length of real time has passed, or for ever when looping.
    bool isPlaying() const;
    // How many clips Play and PlayOneShot have started on this source.
    int plays() const { return plays_; }

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<AudioSource>& t);

private:
    bool playing_ = false;
    double startedAt_ = 0.0;
    float playLength_ = 0.0f;    // of the clip Play started, should `clip` change meanwhile
    double oneShotUntil_ = 0.0;  // real time the latest one-shot ends
    int plays_ = 0;
};

void RegisterAudioTypes(Registry& r);

class AssetLibrary;
// One line for every clip whose file is missing, does not decode, or lasts other than its
// `length` says (the game times speech by it); `where` names the assets file in the lines.
void CheckClipFiles(const AssetLibrary& assets, const std::string& where, std::vector<std::string>& errors);

}  // namespace cl
