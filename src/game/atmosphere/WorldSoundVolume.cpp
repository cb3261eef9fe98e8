#include "atmosphere/WorldSoundVolume.hpp"

#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

void WorldSoundVolume::Awake() {
    // A volume never set keeps full world sound, as the scene's sources keep their volumes.
    float volume = 1.0f;
    if (engine().hasStore() && engine().store().GetFloat(keys::kSoundSet) == 1.0f)
        volume = engine().store().GetFloat(keys::kSound);
    cl::AudioMix::Of(engine()).worldVolume = volume;
}

void WorldSoundVolume::Update() {
    if (Sound) cl::AudioMix::Of(engine()).worldVolume = Sound->value;
}

void WorldSoundVolume::Describe(cl::TypeBuilder<WorldSoundVolume>& t) { t.Field("Sound", &WorldSoundVolume::Sound); }

}  // namespace coachline
