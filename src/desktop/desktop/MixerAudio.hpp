#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.hpp"

struct Mix_Chunk;

namespace cl {
class Log;
}

namespace coachline {

// The engine's audio backend over SDL2_mixer: each play takes a mixer channel, so sources
// and one-shots sound together; a source's Play replaces its own earlier Play. Without a
// sound device it plays on SDL's dummy driver, so the game runs the same, silently.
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

    // Focus loss and return: everything holds its place.
    void PauseAll();
    void ResumeAll();
    bool silent() const { return silent_; }

private:
    struct Channel {
        const cl::AudioSource* owner = nullptr;  // compared, never followed: sources stop before they go
        bool oneShot = false;
    };

    MixerAudio(std::filesystem::path contentRoot, cl::Log& log) : root_(std::move(contentRoot)), log_(log) {}
    Mix_Chunk* Chunk(const cl::AudioClip& clip);

    std::filesystem::path root_;
    cl::Log& log_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; null: could not be read
    std::vector<Channel> channels_;
    bool silent_ = false;
    bool paused_ = false;
};

}  // namespace coachline
