#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// Shows the words of what a source is playing: the conductor's lines as subtitles, the
// radio's track names; the label hides while nothing it knows plays. A caption with a hold
// time shows only for that long after its clip starts, so a looping track's name does not
// stay over the road.
class ClipCaption : public cl::Component {
public:
    static constexpr const char* TypeName = "ClipCaption";

    cl::Ref<cl::AudioSource> source;    // the audio source whose clip is captioned
    std::vector<cl::AudioClip*> clips;  // the clips it knows, each with its caption
    std::vector<std::string> captions;  // one per clip
    std::vector<float> holdSeconds;     // per clip, real seconds; missing or 0: while it plays
    cl::Ref<cl::Text> label;            // where the caption is shown

    void LateUpdate() override;

    static void Describe(cl::TypeBuilder<ClipCaption>& t);

private:
    const cl::AudioClip* heard_ = nullptr;  // the clip and the start last seen
    int heardPlays_ = -1;
    float heardFor_ = 0.0f;
};

}  // namespace coachline
