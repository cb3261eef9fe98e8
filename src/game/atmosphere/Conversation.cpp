/*
 * Plays the first level's introduction as a chain and then hands the same source to the music
 * controls. StartRoutine waits out the current clip and sets playNow; Update sees it, plays the
 * clip at i, starts StartRoutine again and raises i. The chain ends at clip 25, when the routine
 * shows the music panel and button without setting playNow. By then i is 26, the first track, so
 * the music methods carry on from the same index. In other levels StartRoutine just sets i to 26
 * and shows the button.
 */
#include "atmosphere/Conversation.hpp"

#include <algorithm>

#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void Conversation::Awake() {
    source_ = gameObject().GetComponent<cl::AudioSource>();
    if (!source_) engine().log().Error("Conversation on '" + gameObject().Path() + "' has no AudioSource beside it");
    if (otherClip.size() <= static_cast<std::size_t>(kLastTrack))
        engine().log().Error("Conversation on '" + gameObject().Path() + "': otherClip needs " +
                             std::to_string(kLastTrack + 1) + " clips, has " + std::to_string(otherClip.size()));
}

// Has to come before Start, because StartRoutine reads the clip set here to know how long to wait.
void Conversation::OnEnable() {
    if (MainMenu::LevelNumber != 0 || !source_) return;
    source_->clip = StartClip;
    source_->Play();
}

void Conversation::Start() { StartCoroutine(StartRoutine()); }

cl::Coroutine Conversation::StartRoutine() {
    if (MainMenu::LevelNumber != 0) {
        i = kFirstTrack;
        SetShown(MusicBtn, true);
        co_return;
    }
    const cl::AudioClip* current = Current();
    if (IsPauseClip(current)) {
        // The pause comes on top of the clip's own length: after a 3 second clip the next one is
        // due 8.9 seconds from its start.
        co_await cl::WaitForSeconds{kPauseSeconds};
        co_await cl::WaitForSeconds{Current() ? Current()->length : 0.0f};
        playNow = true;
        co_return;
    }
    if (current && current == Clip(kLastIntroClip)) {
        co_await cl::WaitForSeconds{current->length};
        SetShown(MusicPanel, true);
        SetShown(MusicBtn, true);
        co_return;
    }
    co_await cl::WaitForSeconds{current ? current->length : 0.0f};
    playNow = true;
}

void Conversation::Update() {
    if (Music && source_) {
        volumessss = Music->value;
        source_->SetVolume(volumessss);
    }
    if (!playNow) return;
    if (source_ && (!Current() || Current() != Clip(kLastIntroClip))) {
        if (cl::AudioClip* next = Clip(i)) {
            source_->clip = next;
            source_->Play();
        }
    }
    StartCoroutine(StartRoutine());
    playNow = false;
    // The first pass plays clip 0 and leaves i at 1; the pass that plays clip 25 leaves it at 26.
    ++i;
}

void Conversation::PlayMusic() {
    if (MusicPanel) MusicPanel->SetActive(!MusicPanel->activeSelf());
}

void Conversation::ResumeMusic() {
    if (!source_) return;
    source_->loop = true;
    // PauseMusic disables the source, so it is enabled again before Play.
    source_->SetEnabled(true);
    source_->clip = Clip(i);
    source_->Play();
}

void Conversation::PauseMusic() {
    if (source_) source_->SetEnabled(false);
}

void Conversation::NextMusic() { Step(+1, kLastTrack); }

void Conversation::PreviousMusic() { Step(-1, kFirstTrack); }

void Conversation::Step(int step, int guardTrack) {
    if (!source_) return;
    source_->loop = true;
    // At the first track this stops a step back to clip 25, the end of the introduction; looping
    // is already on by then.
    if (Current() && Current() == Clip(guardTrack)) return;
    // The guard looks at the clip, not at i; this keeps i on the list whatever played before.
    if (!Clip(i + step)) return;
    i += step;
    source_->clip = Clip(i);
    source_->Play();
}

cl::AudioClip* Conversation::Clip(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= otherClip.size()) return nullptr;
    return otherClip[static_cast<std::size_t>(index)];
}

cl::AudioClip* Conversation::Current() const { return source_ ? source_->clip : nullptr; }

// The null test matters because Clip gives null for an index off the list, which would equal a
// null c.
bool Conversation::IsPauseClip(const cl::AudioClip* c) const {
    return c && std::any_of(std::begin(kPauseClips), std::end(kPauseClips), [&](int k) { return c == Clip(k); });
}

void Conversation::Describe(cl::TypeBuilder<Conversation>& t) {
    t.Field("MusicPanel", &Conversation::MusicPanel)
        .Field("MusicBtn", &Conversation::MusicBtn)
        .Field("StartClip", &Conversation::StartClip)
        .Field("otherClip", &Conversation::otherClip)
        .Field("Music", &Conversation::Music)
        .Field("playNow", &Conversation::playNow)
        .Field("i", &Conversation::i)
        .Field("volumessss", &Conversation::volumessss);
    t.Method("PlayMusic", &Conversation::PlayMusic)
        .Method("ResumeMusic", &Conversation::ResumeMusic)
        .Method("PauseMusic", &Conversation::PauseMusic)
        .Method("NextMusic", &Conversation::NextMusic)
        .Method("PreviousMusic", &Conversation::PreviousMusic)
        .Routine("StartRoutine", &Conversation::StartRoutine);
}

}  // namespace coachline
