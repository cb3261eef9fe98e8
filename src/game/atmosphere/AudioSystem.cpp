/*
 * Restores the stored music and sound volumes into their sliders at the scene's start, then saves
 * and applies the slider selected by S on every frame. Button sets S, and Update goes on writing
 * that slider until Button gets another number. The car sound switch is flipped and shown here but
 * never written to the store.
 */
#include "atmosphere/AudioSystem.hpp"

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void AudioSystem::Start() {
    // The switch outlives the scene that set it: a new scene's pair shows it as it is.
    ShowCarSound();
    if (!engine().hasStore()) return;
    const auto& progress = engine().store();
    // Only a flag of exactly 1 lets the stored value replace the slider's own, so a stored volume
    // of 0 still counts as set.
    if (progress.GetFloat(keys::kMusicSet) == 1.0f && Music) Music->SetValue(progress.GetFloat(keys::kMusic));
    if (progress.GetFloat(keys::kSoundSet) == 1.0f && Sound) Sound->SetValue(progress.GetFloat(keys::kSound));
}

void AudioSystem::Update() {
    if (S == kMusicSlider) Apply(Music, keys::kMusic, keys::kMusicSet, MusicClip);
    if (S == kSoundSlider) Apply(Sound, keys::kSound, keys::kSoundSet, SoundClip);
}

void AudioSystem::Apply(const cl::Ref<cl::Slider>& slider, const char* key, const char* setKey,
                        const cl::Ref<cl::AudioSource>& source) {
    if (!slider) return;
    volumessss = slider->value;
    if (engine().hasStore()) {
        cl::ProgressStore::Transaction both(engine().store());  // the volume and its "set" flag
        engine().store().SetFloat(key, volumessss);
        engine().store().SetFloat(setKey, 1.0f);
    }
    // Runs without a store too, so the slider still changes the source when nothing can be saved.
    if (source) source->SetVolume(volumessss);
}

void AudioSystem::Button(int i) { S = i; }

void AudioSystem::CarSoundFun() {
    carsound = !carsound;
    ShowCarSound();
}

void AudioSystem::ShowCarSound() {
    // Both elements are indexed below; with fewer, the switch keeps its new state but no button
    // changes.
    if (soundbtnz.size() < 2) {
        engine().log().Error("AudioSystem on '" + gameObject().Path() + "': soundbtnz needs 2 buttons, has " +
                             std::to_string(soundbtnz.size()));
        return;
    }
    SetShown(soundbtnz[0], carsound);
    SetShown(soundbtnz[1], !carsound);
}

void AudioSystem::Describe(cl::TypeBuilder<AudioSystem>& t) {
    t.Field("Music", &AudioSystem::Music)
        .Field("Sound", &AudioSystem::Sound)
        .Field("MusicClip", &AudioSystem::MusicClip)
        .Field("SoundClip", &AudioSystem::SoundClip)
        .Field("soundbtnz", &AudioSystem::soundbtnz)
        .Field("volumessss", &AudioSystem::volumessss)
        .Field("S", &AudioSystem::S);
    t.Method("Button", &AudioSystem::Button).Method("CarSoundFun", &AudioSystem::CarSoundFun);
}

}  // namespace coachline
