#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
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
    // `volume` is what the player hears: one-shots come with their own scale in it.
    virtual void Play(AudioSource& src, AudioClip& clip, bool oneShot, float volume) = 0;
    virtual void Stop(AudioSource& src) = 0;
    // The source's heard volume now; its one-shots keep their own scale on top.
    virtual void SetVolume(AudioSource& src, float volume) {}
    virtual void SetPitch(AudioSource& src, float pitch) {}
    // The game out of sight and back: whatever plays holds its place, then goes on.
    virtual void PauseAll() {}
    virtual void ResumeAll() {}
};


// Where the world's sounds are heard from and how loud the player wants them: one for the
// engine, made on first use, so it outlives scene loads as the player's volume does.
struct AudioMix {
    float worldVolume = 1.0f;  // the player's sound-effects volume, 0 to 1
    bool hasListener = false;
    Vec3 listener{0.0f, 0.0f, 0.0f};

    static AudioMix& Of(Engine& engine);
};

// The ears of the scene: the world's positional sounds fall off with their distance from it.
// The last one enabled is heard from.
class AudioListener : public Component {
public:
    static constexpr const char* TypeName = "AudioListener";
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    static void Describe(TypeBuilder<AudioListener>& t);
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
    // A sound of the world (weather, trains, crossings): scaled by the mix's world volume.
    bool world = false;
    // Heard from where it stands: full up to `minDistance` from the listener, silent from
    // `maxDistance` on. Needs `world`'s volume too only when `world` is set.
    bool spatial = false;
    float minDistance = 20.0f;
    float maxDistance = 250.0f;
    // What the player hears of it now (volume, mute, world volume and distance): written by
    // the engine every frame, read-only to everyone else.
    float heard = 1.0f;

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
    // Follows the listener and the world volume; a playing sound takes the change at once.
    void LateUpdate() override;
    static void Describe(TypeBuilder<AudioSource>& t);

    // The gain of a positional sound at `distance` metres: 1 up to `near`, falling as near/d
    // and tapering to 0 at `far`.
    static float Falloff(float distance, float near, float far);

private:
    float Heard();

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
