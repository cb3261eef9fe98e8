#include "desktop/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Log.hpp"

namespace coachline {

namespace {

constexpr int kChannels = 32;

// Whether a sound server or card is there; without one SDL's ALSA driver prints errors
// and fails, so the dummy driver is picked up front.
bool SoundDeviceLikely() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        if (fs::exists(fs::path(run) / "pulse" / "native", ec) || fs::exists(fs::path(run) / "pipewire-0", ec))
            return true;
    }
    if (!fs::is_directory("/dev/snd", ec)) return false;
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
    return false;
}

}  // namespace

std::shared_ptr<MixerAudio> MixerAudio::Open(std::filesystem::path contentRoot, cl::Log& log, std::string& error) {
    std::shared_ptr<MixerAudio> audio(new MixerAudio(std::move(contentRoot), log));
    const bool chosen = std::getenv("SDL_AUDIODRIVER") != nullptr;
    if (!chosen && !SoundDeviceLikely()) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio->silent_ = true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 && !audio->silent_) {
        // A device that looked usable was not; fall back to silence.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio->silent_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("sound: ") + SDL_GetError();
            return nullptr;
        }
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("sound: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio->channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)));
    if (audio->silent_) log.Info("no sound device: sound plays silently");
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const cl::AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it != chunks_.end()) return it->second;
    const std::filesystem::path path = root_ / clip.file;
    std::error_code ec;
    Mix_Chunk* chunk = std::filesystem::exists(path, ec) ? Mix_LoadWAV(path.string().c_str()) : nullptr;
    if (!chunk)
        log_.Warn(
            "sound '" + clip.name + "' cannot be read from " + path.string() + ": " +
            (ec || !std::filesystem::exists(path, ec) ? std::string("no such file") : std::string(Mix_GetError())));
    chunks_.emplace(clip.file, chunk);
    return chunk;
}

void MixerAudio::Play(cl::AudioSource& src, cl::AudioClip& clip, bool oneShot, float volume) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    if (!oneShot) {
        for (std::size_t ch = 0; ch < channels_.size(); ++ch)
            if (channels_[ch].owner == &src && !channels_[ch].oneShot) {
                Mix_HaltChannel(static_cast<int>(ch));
                channels_[ch].owner = nullptr;
            }
    }
    const int ch = Mix_PlayChannel(-1, chunk, !oneShot && src.loop ? -1 : 0);
    if (ch < 0 || static_cast<std::size_t>(ch) >= channels_.size()) return;  // every channel busy: this one is dropped
    channels_[static_cast<std::size_t>(ch)] = {&src, oneShot};
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (paused_) Mix_Pause(ch);
}

void MixerAudio::Stop(cl::AudioSource& src) {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].owner != &src) continue;
        Mix_HaltChannel(static_cast<int>(ch));
        channels_[ch].owner = nullptr;
    }
}

void MixerAudio::SetVolume(cl::AudioSource& src, float volume) {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].owner == &src && !channels_[ch].oneShot)
            Mix_Volume(static_cast<int>(ch), static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void MixerAudio::PauseAll() {
    paused_ = true;
    Mix_Pause(-1);
}

void MixerAudio::ResumeAll() {
    paused_ = false;
    Mix_Resume(-1);
}

}  // namespace coachline
