#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/audio/Audio.hpp"

namespace coachline {

// Gives a scene's audio sources the volumes the player stored, when the scene starts.
class AudioSystemSet : public cl::Component {
public:
    static constexpr const char* TypeName = "AudioSystemSet";
    static constexpr std::size_t kLevelSources = 4;

    cl::Ref<cl::AudioSource> MusicClip;             // the music source of this scene
    cl::Ref<cl::AudioSource> SoundClip;             // the sound-effect source of this scene
    bool Gameplay = false;                          // the level scene's copy: SoundClipS take the sound volume too
    std::vector<cl::Ref<cl::AudioSource>> SoundClipS;  // elements 0 to 3 are used

    void Start() override;

    static void Describe(cl::TypeBuilder<AudioSystemSet>& t);
};

}  // namespace coachline
