#include "desktop/MixerAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/Log.hpp"
#include "platform/content/ContentReader.hpp"

namespace coachline {

namespace {

constexpr int kChannels = 32;
// A stop fades out over this long instead of cutting the wave mid-swing, which clicks.
constexpr int kStopFadeMs = 25;
constexpr int kMusicFadeInMs = 20;

// Whether a sound server or card is there; without one SDL's ALSA driver prints errors
// and fails, so the dummy driver is picked up front.
bool SoundDeviceLikely() {
    namespace fs = std::filesystem;
    // The error_code overloads make an unreadable directory count as absent instead of throwing.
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

// Full volume is 128, so 0.5 gives 64.
int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

}  // namespace

// Its address is handed to the mixer, so it must not move while the channel plays. `samples`
// borrows the chunk's memory, which chunks_ holds until the destructor.
struct MixerAudio::Resampler {
    const Sint16* samples = nullptr;  // the chunk, in the output's format
    std::size_t frames = 0;
    int channels = 2;
    double position = 0.0;            // frames into the chunk; only the mixer thread moves it
    std::atomic<float> pitch{1.0f};
};

namespace {

// Runs on the mixer's thread over the channel's share of each buffer, before its volume: the
// chunk is read again at `pitch` frames per frame, round its loop, so the note bends without
// a break.
void Resample(int, void* stream, int bytes, void* data) {
    auto& r = *static_cast<MixerAudio::Resampler*>(data);
    // With fewer than two frames there is nothing to blend, so the mixer's own output stands.
    if (!r.samples || r.frames < 2) return;
    auto* out = static_cast<Sint16*>(stream);
    const int channels = r.channels;
    const int frames = bytes / static_cast<int>(sizeof(Sint16)) / channels;
    const double step = static_cast<double>(r.pitch.load(std::memory_order_relaxed));
    const double length = static_cast<double>(r.frames);
    double pos = r.position;
    for (int f = 0; f < frames; ++f) {
        // Blends two neighbouring frames, the last one with frame 0 so the loop joins. With 100
        // frames and a step of 1.5, position 99.25 mixes frames 99 and 0 at t = 0.25, then moves
        // to 100.75 and wraps to 0.75.
        const auto i0 = static_cast<std::size_t>(pos);
        const std::size_t i1 = i0 + 1 < r.frames ? i0 + 1 : 0;
        const float t = static_cast<float>(pos - static_cast<double>(i0));
        for (int c = 0; c < channels; ++c) {
            const float a = r.samples[i0 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const float b = r.samples[i1 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            out[f * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
        pos += step;
        if (pos >= length) pos = std::fmod(pos, length);
    }
    r.position = pos;
}

}  // namespace

MixerAudio::MixerAudio(std::filesystem::path contentRoot, cl::Log& log) : root_(std::move(contentRoot)), log_(log) {}

std::shared_ptr<MixerAudio> MixerAudio::Open(std::filesystem::path contentRoot, cl::Log& log, std::string& error) {
    std::shared_ptr<MixerAudio> audio(new MixerAudio(std::move(contentRoot), log));
    // SDL reads this variable when audio starts, so the dummy driver must be set before
    // SDL_InitSubSystem. A driver already named there is tried first.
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
    // The mixer may grant fewer channels than asked; both vectors follow its count, so a channel
    // number indexes either.
    const int channels = Mix_AllocateChannels(kChannels);
    audio->channels_.resize(static_cast<std::size_t>(channels));
    for (int k = 0; k < channels; ++k) audio->resamplers_.push_back(std::make_unique<Resampler>());
    int rate = 0, outChannels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &outChannels) && format == AUDIO_S16SYS) audio->outputChannels_ = outChannels;
    if (audio->silent_) log.Info("no sound device: sound plays silently");
    return audio;
}

MixerAudio::~MixerAudio() {
    // Playback stops first, so neither the mixer nor Resample is reading a chunk or track when it
    // is freed. The resamplers are destroyed after this body.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [file, track] : tracks_)
        if (track) Mix_FreeMusic(track);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const cl::AudioClip& clip) {
    auto it = chunks_.find(clip.file);
    if (it != chunks_.end()) return it->second;
    const std::filesystem::path path = root_ / clip.file;
    std::string bytes;
    const bool read = cl::Content().Read(path, bytes);
    // The chunk decodes the whole clip at once, so the bytes may go when it is made.
    Mix_Chunk* chunk =
        read ? Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1) : nullptr;
    if (!chunk)
        log_.Warn("sound '" + clip.name + "' cannot be read from " + path.string() + ": " +
                  (read ? std::string(Mix_GetError()) : std::string("no such file")));
    chunks_.emplace(clip.file, chunk);
    return chunk;
}

Mix_Music* MixerAudio::Track(const cl::AudioClip& clip) {
    auto it = tracks_.find(clip.file);
    if (it != tracks_.end()) return it->second;
    const std::filesystem::path path = root_ / clip.file;
    std::string& bytes = trackBytes_[clip.file];
    const bool read = cl::Content().Read(path, bytes);
    // Music is decoded as it plays, from bytes that stay as long as the track.
    Mix_Music* track =
        read ? Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1) : nullptr;
    if (!track) {
        log_.Warn("music '" + clip.name + "' cannot be read from " + path.string() + ": " +
                  (read ? std::string(Mix_GetError()) : std::string("no such file")));
        trackBytes_.erase(clip.file);
    }
    tracks_.emplace(clip.file, track);
    return track;
}

// Leaves the source's one-shots to ring out. The owner is cleared while the fade still runs, so a
// following SetVolume or SetPitch does not touch the old sound.
void MixerAudio::StopOwn(const cl::AudioSource& src) {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].owner == &src && !channels_[ch].oneShot) {
            Mix_FadeOutChannel(static_cast<int>(ch), kStopFadeMs);
            channels_[ch].owner = nullptr;
        }
    if (musicOwner_ == &src) {
        Mix_HaltMusic();
        musicOwner_ = nullptr;
    }
}

void MixerAudio::PlayTrack(cl::AudioSource& src, cl::AudioClip& clip, float volume) {
    Mix_Music* track = Track(clip);
    if (!track) return;
    // One music channel: the newest track takes it.
    Mix_HaltMusic();
    Mix_VolumeMusic(MixerVolume(volume));
    // Music takes a number of plays, so 1 means once; Mix_PlayChannel takes extra repeats, so in
    // Play 0 means once.
    if (Mix_FadeInMusic(track, src.loop ? -1 : 1, kMusicFadeInMs) != 0) {
        log_.Warn("music '" + clip.name + "' does not play: " + std::string(Mix_GetError()));
        return;
    }
    musicOwner_ = &src;
    if (paused_) Mix_PauseMusic();
}

void MixerAudio::Play(cl::AudioSource& src, cl::AudioClip& clip, bool oneShot, float volume) {
    if (!oneShot) StopOwn(src);
    if (clip.stream && !oneShot) {
        PlayTrack(src, clip, volume);
        return;
    }
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    const bool looping = !oneShot && src.loop;
    const int ch = Mix_PlayChannel(-1, chunk, looping ? -1 : 0);
    if (ch < 0 || static_cast<std::size_t>(ch) >= channels_.size()) return;  // every channel busy: this one is dropped
    // A one-shot's volume carries its own scale; keep it for when the source's volume moves.
    const float scale = oneShot && src.heard > 0.0f ? volume / src.heard : 1.0f;
    channels_[static_cast<std::size_t>(ch)] = {&src, oneShot, scale};
    Mix_Volume(ch, MixerVolume(volume));
    if (looping) Bend(ch, *chunk, src.pitch);
    if (paused_) Mix_Pause(ch);
}

void MixerAudio::Bend(int channel, Mix_Chunk& chunk, float pitch) {
    if (outputChannels_ <= 0) return;
    Resampler& r = *resamplers_[static_cast<std::size_t>(channel)];
    // The channel's effects went when its last sound ended; this is the only one it gets.
    Mix_UnregisterAllEffects(channel);
    // With the old effect gone the mixer thread no longer reads this struct, so its plain fields
    // can be written before it is registered again.
    r.samples = reinterpret_cast<const Sint16*>(chunk.abuf);
    r.channels = outputChannels_;
    // For 16-bit stereo, 176400 bytes are 88200 samples or 44100 frames.
    r.frames = chunk.alen / sizeof(Sint16) / static_cast<std::size_t>(outputChannels_);
    r.position = 0.0;
    r.pitch.store(pitch, std::memory_order_relaxed);
    if (!Mix_RegisterEffect(channel, Resample, nullptr, &r))
        log_.Warn("sound: the engine's pitch cannot follow: " + std::string(Mix_GetError()));
}

// Ends one-shots too, unlike StopOwn. A channel whose sound has finished still carries its owner,
// so clearing it keeps a later source at the same address from being taken for this one.
void MixerAudio::Stop(cl::AudioSource& src) {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].owner != &src) continue;
        Mix_FadeOutChannel(static_cast<int>(ch), kStopFadeMs);
        channels_[ch].owner = nullptr;
    }
    if (musicOwner_ == &src) {
        Mix_HaltMusic();
        musicOwner_ = nullptr;
    }
}

void MixerAudio::SetVolume(cl::AudioSource& src, float volume) {
    // One-shots follow too: a thunderclap or a horn fades as the player turns the sound down.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].owner == &src) Mix_Volume(static_cast<int>(ch), MixerVolume(volume * channels_[ch].scale));
    if (musicOwner_ == &src) Mix_VolumeMusic(MixerVolume(volume));
}

// Only loops respond, since Bend gives no other sound the effect. The floor of 0.05 keeps the read
// position moving forward.
void MixerAudio::SetPitch(cl::AudioSource& src, float pitch) {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].owner == &src && !channels_[ch].oneShot)
            resamplers_[ch]->pitch.store(std::max(pitch, 0.05f), std::memory_order_relaxed);
}

void MixerAudio::PauseAll() {
    // Play and PlayTrack check this flag, because the calls below reach only what is already
    // playing.
    paused_ = true;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerAudio::ResumeAll() {
    paused_ = false;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace coachline
