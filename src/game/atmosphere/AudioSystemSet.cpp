/*
 * Copies stored volumes to the scene's sources once, in Start, and does not follow later slider
 * changes. Each volume is applied only when its set flag is 1; otherwise the source keeps the
 * volume it already has.
 */
#include "atmosphere/AudioSystemSet.hpp"

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

namespace {

// An empty reference is skipped without a log.
void SetVolume(const cl::Ref<cl::AudioSource>& source, float volume) {
    if (source) source->SetVolume(volume);
}

}  // namespace

void AudioSystemSet::Start() {
    if (!engine().hasStore()) return;
    const auto& progress = engine().store();
    const bool soundSet = progress.GetFloat(keys::kSoundSet) == 1.0f;
    const float sound = progress.GetFloat(keys::kSound);
    if (Gameplay && soundSet) {
        // A short list is logged but still used: with 2 sources both take the volume, and a fifth
        // entry is never touched.
        if (SoundClipS.size() < kLevelSources)
            engine().log().Error("AudioSystemSet on '" + gameObject().Path() + "': SoundClipS needs " +
                                 std::to_string(kLevelSources) + " sources, has " + std::to_string(SoundClipS.size()));
        for (std::size_t k = 0; k < kLevelSources && k < SoundClipS.size(); ++k) SetVolume(SoundClipS[k], sound);
    }
    if (progress.GetFloat(keys::kMusicSet) == 1.0f) SetVolume(MusicClip, progress.GetFloat(keys::kMusic));
    if (soundSet) SetVolume(SoundClip, sound);
}

void AudioSystemSet::Describe(cl::TypeBuilder<AudioSystemSet>& t) {
    t.Field("MusicClip", &AudioSystemSet::MusicClip)
        .Field("SoundClip", &AudioSystemSet::SoundClip)
        .Field("Gameplay", &AudioSystemSet::Gameplay)
        .Field("SoundClipS", &AudioSystemSet::SoundClipS);
}

}  // namespace coachline
