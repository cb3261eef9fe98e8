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
// radio's track names; the label hides while nothing it knows plays.
class ClipCaption : public cl::Component {
public:
    static constexpr const char* TypeName = "ClipCaption";

    cl::Ref<cl::AudioSource> source;
    std::vector<cl::AudioClip*> clips;
    std::vector<std::string> captions;  // one per clip
    cl::Ref<cl::Text> label;

    void LateUpdate() override;

    static void Describe(cl::TypeBuilder<ClipCaption>& t);
};

}  // namespace coachline
