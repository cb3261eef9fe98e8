#pragma once
#include <optional>
#include <string>
#include <vector>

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

    cl::Ref<cl::RawImage> image;                   // preview of the picked picture
    cl::Ref<cl::RawImage> EditAvatarLogo;          // the avatar on the edit panel
    cl::Ref<cl::RawImage> CompanyPanelAvatarLogo;  // the avatar on the company panel
    cl::Ref<cl::GameObject> AvatarLogoPanel;       // the chooser of avatars (built-in ones and the gallery button)
    cl::Ref<cl::GameObject> editpanel;             // the edit panel

    void Update() override;
    void OnPressShowPicker();
    // The picker's completion: the picture file at `path` (read here when `bytes` is empty).
    void OnImagePicked(std::string path, std::vector<unsigned char> bytes = {});
    cl::Coroutine LoadImage(std::string path, std::vector<unsigned char> bytes, cl::Ref<cl::RawImage> output);

    static void Describe(cl::TypeBuilder<PickerController>& t);

private:
    struct Picked {
        std::string path;
        std::vector<unsigned char> bytes;
    };
    // Set by the picker's answer; the next frame loads it.
    std::optional<Picked> picked_;
};

}  // namespace coachline
