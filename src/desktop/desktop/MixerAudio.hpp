#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace cl {
class Log;
}

namespace coachline {

// The engine's audio backend over SDL2_mixer. Music (clips marked `stream`) plays from its
// file on the mixer's music channel; every other play takes a channel of its own, so sources
// and one-shots sound together, and a source's Play replaces its own earlier Play. Looping
// effects run through a resampler, so a source's pitch (the engine's revs) bends them as
// they play. Without a sound device it plays on SDL's dummy driver, silently.
class MixerAudio : public cl::AudioBackend {
public:
    // Opens SDL audio and the mixer; null with `error` when even the silent driver fails.
    static std::shared_ptr<MixerAudio> Open(std::filesystem::path contentRoot, cl::Log& log, std::string& error);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void Play(cl::AudioSource& src, cl::AudioClip& clip, bool oneShot, float volume) override;
    void Stop(cl::AudioSource& src) override;
    void SetVolume(cl::AudioSource& src, float volume) override;
    void SetPitch(cl::AudioSource& src, float pitch) override;

    // Out of sight and back: everything holds its place.
    void PauseAll() override;
    void ResumeAll() override;
    bool silent() const { return silent_; }

    struct Resampler;  // a looping channel's read position and speed, shared with the mixer thread

private:
    struct Channel {
        const cl::AudioSource* owner = nullptr;  // compared, never followed: sources stop before they go
        bool oneShot = false;
        float scale = 1.0f;  // a one-shot's own scale over its source's heard volume
    };

    MixerAudio(std::filesystem::path contentRoot, cl::Log& log);
    Mix_Chunk* Chunk(const cl::AudioClip& clip);
    Mix_Music* Track(const cl::AudioClip& clip);
    void PlayTrack(cl::AudioSource& src, cl::AudioClip& clip, float volume);
    void StopOwn(const cl::AudioSource& src);
    void Bend(int channel, Mix_Chunk& chunk, float pitch);

    std::filesystem::path root_;
    cl::Log& log_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; null: could not be read
    std::unordered_map<std::string, Mix_Music*> tracks_;  // by file; null: could not be read
    std::unordered_map<std::string, std::string> trackBytes_;  // by file: what each track streams from
    std::vector<Channel> channels_;
    std::vector<std::unique_ptr<Resampler>> resamplers_;  // one per channel, kept for the mixer thread
    const cl::AudioSource* musicOwner_ = nullptr;
    int outputChannels_ = 0;  // 0: the output is not 16-bit, so nothing is bent
    bool silent_ = false;
    bool paused_ = false;
};

}  // namespace coachline
