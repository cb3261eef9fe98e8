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

    cl::Ref<cl::RawImage> image;
    cl::Ref<cl::RawImage> EditAvatarLogo;
    cl::Ref<cl::RawImage> CompanyPanelAvatarLogo;
    cl::Ref<cl::GameObject> AvatarLogoPanel;
    cl::Ref<cl::GameObject> editpanel;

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
