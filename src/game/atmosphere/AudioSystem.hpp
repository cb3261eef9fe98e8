#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The sound settings: a music and a sound slider whose values are stored as volumes while
// the player holds one, and the switch for the bus's engine sound.
class AudioSystem : public cl::Component {
public:
    static constexpr const char* TypeName = "AudioSystem";
    static constexpr int kMusicSlider = 1;
    static constexpr int kSoundSlider = 2;

    // The player's engine-sound switch; not saved.
    static inline bool carsound = true;

    cl::Ref<cl::Slider> Music;                       // music volume
    cl::Ref<cl::Slider> Sound;                       // sound-effect volume
    cl::Ref<cl::AudioSource> MusicClip;              // the music source of this scene
    cl::Ref<cl::AudioSource> SoundClip;              // the sound-effect source of this scene
    std::vector<cl::Ref<cl::GameObject>> soundbtnz;  // [0] shown while the engine sound is on, [1] while off

    void Start() override;
    void Update() override;

    // Which slider the player is moving: 1 music, 2 sound, anything else none.
    void Button(int i);
    void CarSoundFun();

    static void Describe(cl::TypeBuilder<AudioSystem>& t);

private:
    void Apply(const cl::Ref<cl::Slider>& slider, const char* key, const char* setKey,
               const cl::Ref<cl::AudioSource>& source);
    // [0] shown while the engine sound is on, [1] while it is off.
    void ShowCarSound();

    float volumessss = 0.0f;
    int S = 0;
};

}  // namespace coachline
