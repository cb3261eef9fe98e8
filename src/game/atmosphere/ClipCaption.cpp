/*
 * Each LateUpdate works out from the source which caption should be up, then writes to the label
 * only where its text or visibility differs.
 */
#include "atmosphere/ClipCaption.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace coachline {

void ClipCaption::LateUpdate() {
    if (!label) return;
    std::string words;
    const bool playing = source && source->isActiveAndEnabled() && source->isPlaying();
    // A changed play count catches the same clip being started again, which restarts the hold
    // timer.
    if (playing && (source->clip != heard_ || source->plays() != heardPlays_)) {
        heard_ = source->clip;
        heardPlays_ = source->plays();
        heardFor_ = 0.0f;
    } else {
        heardFor_ += engine().time().unscaledDeltaTime;
    }
    if (playing)
        for (std::size_t k = 0; k < clips.size() && k < captions.size(); ++k) {
            if (!clips[k] || clips[k] != source->clip) continue;
            const float hold = k < holdSeconds.size() ? holdSeconds[k] : 0.0f;
            // With a hold of 4 the caption shows while heardFor_ is under 4 and turns empty from
            // then on; a hold of 0 sets no limit.
            words = hold > 0.0f && heardFor_ >= hold ? "" : captions[k];
        }
    if (label->text != words) label->text = words;
    if (label->gameObject().activeSelf() != !words.empty()) label->gameObject().SetActive(!words.empty());
}

void ClipCaption::Describe(cl::TypeBuilder<ClipCaption>& t) {
    t.Field("source", &ClipCaption::source)
        .Field("clips", &ClipCaption::clips)
        .Field("captions", &ClipCaption::captions)
        .Field("holdSeconds", &ClipCaption::holdSeconds)
        .Field("label", &ClipCaption::label);
}

}  // namespace coachline
