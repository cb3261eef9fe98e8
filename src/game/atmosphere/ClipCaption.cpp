#include "atmosphere/ClipCaption.hpp"

#include "platform/GameObject.hpp"

namespace coachline {

void ClipCaption::LateUpdate() {
    if (!label) return;
    std::string words;
    if (source && source->isActiveAndEnabled() && source->isPlaying())
        for (std::size_t k = 0; k < clips.size() && k < captions.size(); ++k)
            if (clips[k] && clips[k] == source->clip) words = captions[k];
    if (label->text != words) label->text = words;
    if (label->gameObject().activeSelf() != !words.empty()) label->gameObject().SetActive(!words.empty());
}

void ClipCaption::Describe(cl::TypeBuilder<ClipCaption>& t) {
    t.Field("source", &ClipCaption::source)
        .Field("clips", &ClipCaption::clips)
        .Field("captions", &ClipCaption::captions)
        .Field("label", &ClipCaption::label);
}

}  // namespace coachline
