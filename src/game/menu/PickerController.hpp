#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/RawImage.hpp"

namespace coachline {

// The gallery button of the avatar chooser: asks the platform's picker for a picture, then
// shows it, keeps it under "tag" and makes it the owner's avatar for this run.
class PickerController : public cl::Component {
public:
    static constexpr const char* TypeName = "PickerController";
    static constexpr int kMaxSize = 1024;

    cl::Ref<cl::RawImage> image;
    cl::Ref<cl::RawImage> EditAvatarLogo;
    cl::Ref<cl::RawImage> CompanyPanelAvatarLogo;
    cl::Ref<cl::GameObject> AvatarLogoPanel;
    cl::Ref<cl::GameObject> editpanel;

    void OnPressShowPicker();
    // The picker's completion: a readable picture file at `path`.
    void OnImagePicked(std::string path);
    cl::Coroutine LoadImage(std::string path, cl::Ref<cl::RawImage> output);

    static void Describe(cl::TypeBuilder<PickerController>& t);
};

}  // namespace coachline
