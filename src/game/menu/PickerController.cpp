#include "menu/PickerController.hpp"

#include "menu/GalleryAvatar.hpp"
#include "menu/dummy.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/Picture.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void PickerController::OnPressShowPicker() {}

void PickerController::OnImagePicked(std::string path) { StartCoroutine(LoadImage(std::move(path), image)); }

cl::Coroutine PickerController::LoadImage(std::string path, cl::Ref<cl::RawImage> output) {
    const std::string url = "file://" + path;
    // The load finishes on a later frame, as the engine's loader would report it.
    co_await cl::NextFrame{};
    std::string why;
    auto picture = cl::ReadPicture(path, GalleryAvatar::Limits(), why);
    if (!picture) {
        engine().log().Error("Failed to load texture url:" + url);
        engine().log().Info("PickerController: " + why + "; the avatar stays as it was");
        co_return;
    }
    const std::string tag = GalleryAvatar::Encode(cl::ScaleToFit(*picture, GalleryAvatar::kSize));
    cl::Texture* texture = GalleryAvatar::TextureOf(engine().assets(), tag, why);
    if (!texture) {
        engine().log().Error("Failed to load texture url:" + url);
        co_return;
    }
    if (output) output->texture = texture;
    if (engine().hasStore()) {
        engine().store().SetString(GalleryAvatar::kKey, tag);
        engine().store().Flush();
    }
    dummy::AvavtarUpdate = true;
    if (EditAvatarLogo) EditAvatarLogo->texture = texture;
    if (CompanyPanelAvatarLogo) CompanyPanelAvatarLogo->texture = texture;
    SetShown(AvatarLogoPanel, false);
    SetShown(editpanel, true);
}

void PickerController::Describe(cl::TypeBuilder<PickerController>& t) {
    t.Field("image", &PickerController::image)
        .Field("EditAvatarLogo", &PickerController::EditAvatarLogo)
        .Field("CompanyPanelAvatarLogo", &PickerController::CompanyPanelAvatarLogo)
        .Field("AvatarLogoPanel", &PickerController::AvatarLogoPanel)
        .Field("editpanel", &PickerController::editpanel);
    t.Method("OnPressShowPicker", &PickerController::OnPressShowPicker)
        .Method("OnImagePicked", &PickerController::OnImagePicked);
}

}  // namespace coachline
