#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The voice and the radio inside the bus: in the first level a spoken introduction, clip
// after clip with three pauses, then the music player; in the others the player at once.
class Conversation : public cl::Component {
public:
    static constexpr const char* TypeName = "Conversation";
    static constexpr int kPauseClips[] = {0, 4, 24};  // a pause follows each
    static constexpr int kLastIntroClip = 25;
    static constexpr int kFirstTrack = 26;
    static constexpr int kLastTrack = 30;
    static constexpr float kPauseSeconds = 5.9f;

    cl::Ref<cl::GameObject> MusicPanel;     // the music player's panel
    cl::Ref<cl::GameObject> MusicBtn;       // the button that opens and closes the music player
    cl::AudioClip* StartClip = nullptr;     // the first clip of the spoken introduction
    std::vector<cl::AudioClip*> otherClip;  // 0 to 25 the introduction, 26 to 30 the tracks
    cl::Ref<cl::Slider> Music;              // music volume

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void PlayMusic();
    void ResumeMusic();
    void PauseMusic();
    void NextMusic();
    void PreviousMusic();

    static void Describe(cl::TypeBuilder<Conversation>& t);

private:
    cl::Coroutine StartRoutine();
    cl::AudioClip* Clip(int index) const;
    cl::AudioClip* Current() const;
    bool IsPauseClip(const cl::AudioClip* c) const;
    // Moves to track i + step and plays it; a step off the list is ignored.
    void Step(int step, int guardTrack);

    cl::Ref<cl::AudioSource> source_;
    bool playNow = false;
    int i = 0;
    float volumessss = 0.0f;
};

}  // namespace coachline
