/*
 * Takes a picture from the device's picker to the avatar on screen and in the store. The picker's
 * answer is parked in picked_, Update moves it out on a later frame, and LoadImage decodes,
 * scales, encodes and shows it. A failure at any step leaves the saved avatar and the panels
 * unchanged.
 */
#include "menu/PickerController.hpp"

#include "menu/GalleryAvatar.hpp"
#include "menu/dummy.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/Picture.hpp"
#include "platform/render/Render.hpp"
#include "platform/services/ImagePicker.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/SetShown.hpp"

namespace coachline {

void PickerController::OnPressShowPicker() {
    auto* picker = engine().Service<cl::ImagePicker>();
    if (!picker) {
        engine().log().Warn("PickerController: no image picker on this device");
        return;
    }
    // The answer may come after this object is gone; it only leaves the picture for Update.
    cl::Ref<PickerController> self = this;
    picker->Request([self](const cl::PickedImage& answer) {
        if (answer.status != cl::PickedImage::Status::Picked || !self) return;
        // Path and bytes are copied because the answer is only borrowed by the callback. A second
        // answer before the next Update replaces the first.
        self->picked_ = Picked{answer.path, answer.bytes};
    });
}

void PickerController::Update() {
    if (!picked_) return;
    Picked p = std::move(*picked_);
    // A moved-from optional still counts as filled, so without this reset the next frame would
    // load again.
    picked_.reset();
    OnImagePicked(std::move(p.path), std::move(p.bytes));
}

void PickerController::OnImagePicked(std::string path, std::vector<unsigned char> bytes) {
    StartCoroutine(LoadImage(std::move(path), std::move(bytes), image));
}

// Path and bytes are taken by value because the coroutine outlives the call that started it.
cl::Coroutine PickerController::LoadImage(std::string path, std::vector<unsigned char> bytes,
                                          cl::Ref<cl::RawImage> output) {
    const std::string url = "file://" + path;
    // The load finishes on a later frame, as the engine's loader would report it.
    co_await cl::NextFrame{};
    std::string why;
    auto picture = bytes.empty() ? cl::ReadPicture(path, GalleryAvatar::Limits(), why)
                                 : cl::DecodePicture(bytes, GalleryAvatar::Limits(), why);
    if (!picture) {
        engine().log().Error("Failed to load texture url:" + url);
        engine().log().Info("PickerController: " + why + "; the avatar stays as it was");
        co_return;
    }
    // The texture is built from the encoded tag, not from the original picture, so the player sees
    // exactly what is saved.
    const std::string tag = GalleryAvatar::Encode(cl::ScaleToFit(*picture, GalleryAvatar::kSize));
    cl::Texture* texture = GalleryAvatar::TextureOf(engine().assets(), tag, why);
    if (!texture) {
        engine().log().Error("Failed to load texture url:" + url);
        co_return;
    }
    if (output) output->texture = texture;
    // Saved only after the tag has produced a texture, so an unusable one never replaces the
    // stored avatar.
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
    t.Method("OnPressShowPicker", &PickerController::OnPressShowPicker);
}

}  // namespace coachline
