/*
 * Shows and edits the player's company name, owner name, company logo and avatar. Start copies the
 * saved profile to the menu, the company panel, the bus and the editor, and opens the editor by
 * itself the first time. In the editor, the Select methods change the indices in memory, and save
 * writes names and indices to the store together before going back to the menu. The avatar is
 * either one of the built-in pictures or the gallery picture kept as text, which falls back to the
 * built-in one when it cannot be decoded.
 */
#include "menu/Profile.hpp"

#include "menu/GalleryAvatar.hpp"
#include "menu/dummy.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

constexpr const char* kCompanyName = "CompanyName";
constexpr const char* kOwnerName = "OwnerName";
constexpr const char* kCompanyLogo = "CompanyLogo";
constexpr const char* kAvatarLogo = "AvatarLogo";
// Set to 1 by save; until then Start leaves the logos and avatar as the scene has them.
constexpr const char* kSetit = "Setit";
// Set to 1 when Start has opened the editor by itself, so that happens once per save file.
constexpr const char* kEditProfile = "EditProfile";

void SetText(const cl::Ref<cl::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// A place may carry an Image, a SpriteRenderer or both; whichever it has receives the sprite, so
// one call serves all the logo places, the bus included.
void ShowSprite(const cl::Ref<cl::GameObject>& place, cl::Sprite* sprite) {
    if (!place) return;
    if (auto* image = place->GetComponent<cl::Image>()) image->sprite = sprite;
    if (auto* renderer = place->GetComponent<cl::SpriteRenderer>()) renderer->sprite = sprite;
}

void ShowTexture(const cl::Ref<cl::RawImage>& place, cl::Texture* texture) {
    if (place) place->texture = texture;
}

// An index outside the list and an empty slot both give null, so callers need a single check for
// "no such picture".
template <class T>
T* At(const std::vector<T*>& pictures, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pictures.size()) return nullptr;
    return pictures[static_cast<std::size_t>(index)];
}

}  // namespace

void Profile::PlayClick() {
    if (!ButtonSound) return;
    if (auto* source = ButtonSound->GetComponent<cl::AudioSource>()) source->Play();
}

// Reads the names from the store, so callers make sure there is one and write new names before
// calling. With placeholders set, the editor's input hints get the names too, and save later
// relies on them.
void Profile::ShowNames(bool placeholders) {
    cl::ProgressStore& store = engine().store();
    const std::string company = store.GetString(kCompanyName);
    const std::string owner = store.GetString(kOwnerName);
    for (const auto* label : {&MenuCompanynameholder, &ComapnyPanelCompanyNameholder, &BusText}) SetText(*label, company);
    for (const auto* label : {&MenuOwnernameholder, &ComapnyPanelOwnerNameholder}) SetText(*label, owner);
    if (placeholders) {
        SetText(CompanyNameholder, company);
        SetText(AvatarNameholder, owner);
    }
}

// Shows the logo on the menu, the company panel and the bus, and in the editor if asked. An index
// without a picture changes none of them.
void Profile::ShowCompanyLogo(int index, bool inEditor) {
    cl::Sprite* logo = At(CompanyPicture, index);
    if (!logo) {
        engine().log().Warn("Profile: there is no company logo " + std::to_string(index) + " (" +
                            std::to_string(CompanyPicture.size()) + " logos); the logo places stay as they are");
        return;
    }
    for (const auto* place : {&MenuCompanyLogo, &CompanyPanelCompanyLogo, &BusLogo}) ShowSprite(*place, logo);
    if (inEditor) ShowSprite(EditCompanyLogo, logo);
}

bool Profile::ShowBuiltInAvatar(int index) {
    cl::Texture* avatar = At(AvatarPicture, index);
    if (!avatar) {
        engine().log().Warn("Profile: there is no built-in avatar " + std::to_string(index) + " (" +
                            std::to_string(AvatarPicture.size()) + " avatars); the avatar places stay as they are");
        return false;
    }
    ShowTexture(EditAvatarLogo, avatar);
    ShowTexture(CompanyPanelAvatarLogo, avatar);
    return true;
}

// Shows the gallery picture in both avatar places. With nothing saved they stay as they are; a
// text that gives no texture is logged and replaced by the saved built-in avatar.
void Profile::ShowPickedAvatar() {
    const std::string tag = engine().store().GetString(GalleryAvatar::kKey, std::nullopt).value_or("");
    if (tag.empty()) return;
    std::string why;
    if (cl::Texture* picked = GalleryAvatar::TextureOf(engine().assets(), tag, why)) {
        ShowTexture(EditAvatarLogo, picked);
        ShowTexture(CompanyPanelAvatarLogo, picked);
        return;
    }
    engine().log().Warn("Profile: the saved gallery avatar is ignored: " + why + "; the built-in avatar is shown");
    ShowBuiltInAvatar(engine().store().GetInt(kAvatarLogo));
}

// Fills the scene from the save. Names are shown even before the first save, while logo and avatar
// wait for kSetit.
void Profile::Start() {
    if (!engine().hasStore()) return;
    cl::ProgressStore& store = engine().store();
    ShowNames(true);
    if (store.GetInt(kSetit) == 1) {
        ShowCompanyLogo(store.GetInt(kCompanyLogo), true);
        // This flag chooses between the gallery picture and the built-in avatar for the current
        // run.
        if (dummy::AvavtarUpdate)
            ShowPickedAvatar();
        else
            ShowBuiltInAvatar(store.GetInt(kAvatarLogo));
    }
    // The mark is written as soon as the editor opens, not when the profile is saved, so leaving
    // without saving does not bring it up again.
    if (store.GetInt(kEditProfile) == 0) {
        SetShown(editpanel, true);
        SetShown(mainpnl, false);
        SetShown(MenuProfile, false);
        SetShown(Top, false);
        store.SetInt(kEditProfile, 1);
    }
    // Loaded so that saving with no new choice writes the same pictures back; with logo 3 saved
    // and only the name edited, 3 is stored again.
    CompanyLogoIndex = store.GetInt(kCompanyLogo);
    AvatarLogoIndex = store.GetInt(kAvatarLogo);
}

void Profile::Company() {
    SetShown(CompanyPanel, true);
    SetShown(mainpnl, false);
}

void Profile::EditPanelButton() {
    PlayClick();
    SetShown(CompanyPanel, false);
    SetShown(editpanel, true);
}

// Stores the edited profile, refreshes the places that show it and returns to the menu.
void Profile::save() {
    PlayClick();
    if (!engine().hasStore()) return;
    cl::ProgressStore& store = engine().store();
    // An input never touched keeps the saved name; one emptied by the start of editing saves "".
    const auto typedOr = [](const cl::Ref<cl::InputField>& field, const cl::Ref<cl::Text>& placeholder) {
        // Typed text wins, and an empty input falls back to its placeholder, where Start put the
        // saved name. With "Hill Lines" as the placeholder and nothing typed, "Hill Lines" is
        // saved again.
        const std::string typed = field ? field->text : "";
        return !typed.empty() || !placeholder ? typed : placeholder->text;
    };
    OwnerName = typedOr(OwnerNametext, AvatarNameholder);
    CompanyName = typedOr(ComapnyNametext, CompanyNameholder);
    // Lives until the end of the method, so the kSetit mark in the last line belongs to the same
    // transaction as the names and indices.
    cl::ProgressStore::Transaction save(store);  // the whole profile, or none of it
    store.SetString(kOwnerName, OwnerName);
    store.SetString(kCompanyName, CompanyName);
    store.SetInt(kCompanyLogo, CompanyLogoIndex);
    store.SetInt(kAvatarLogo, AvatarLogoIndex);
    // The editor's own logo is left out because SelectCompanyLogo has already changed it.
    ShowCompanyLogo(CompanyLogoIndex, false);
    // Takes the names from the store, so it has to follow the SetString calls above. The
    // placeholders are left alone.
    ShowNames(false);
    SetShown(editpanel, false);
    SetShown(mainpnl, true);
    SetShown(MenuProfile, true);
    SetShown(Top, true);
    store.SetInt(kSetit, 1);
}

void Profile::EditCompanyLogoPanel() {
    PlayClick();
    SetShown(CompanyLogoPanel, true);
    SetShown(editpanel, false);
}

void Profile::EditAvatarLogoPanel() {
    PlayClick();
    SetShown(AvatarLogoPanel, true);
    SetShown(editpanel, false);
}

// Changes the index and the editor's preview; the menu, the company panel and the bus keep the old
// logo until save.
void Profile::SelectCompanyLogo(int pro) {
    PlayClick();
    cl::Sprite* logo = At(CompanyPicture, pro);
    // A wrong number returns before the panels switch, so the chooser stays open for another try.
    if (!logo) {
        engine().log().Warn("Profile: there is no company logo " + std::to_string(pro) + "; the choice is unchanged");
        return;
    }
    CompanyLogoIndex = pro;
    ShowSprite(EditCompanyLogo, logo);
    SetShown(CompanyLogoPanel, false);
    SetShown(editpanel, true);
}

// Unlike a logo, a chosen avatar appears on the company panel at once as well as in the editor,
// but its index too is stored by save.
void Profile::SelectAvatarLogo(int pro) {
    PlayClick();
    if (!At(AvatarPicture, pro)) {
        engine().log().Warn("Profile: there is no built-in avatar " + std::to_string(pro) + "; the choice is unchanged");
        return;
    }
    AvatarLogoIndex = pro;
    ShowBuiltInAvatar(pro);
    SetShown(AvatarLogoPanel, false);
    SetShown(editpanel, true);
}

// Clearing the placeholder removes the fallback save would use, so an input then left empty stores
// an empty company name.
void Profile::whenComapnyNameEdit() { SetText(CompanyNameholder, ""); }

void Profile::whenOwnerNameEdit() { SetText(AvatarNameholder, ""); }

// CompanyLogoIndex and AvatarLogoIndex can be set from the scene, but Start replaces them with the
// saved values when there is a store.
void Profile::Describe(cl::TypeBuilder<Profile>& t) {
    t.Field("OwnerNametext", &Profile::OwnerNametext)
        .Field("ComapnyNametext", &Profile::ComapnyNametext)
        .Field("CompanyNameholder", &Profile::CompanyNameholder)
        .Field("AvatarNameholder", &Profile::AvatarNameholder)
        .Field("BusText", &Profile::BusText)
        .Field("MenuCompanynameholder", &Profile::MenuCompanynameholder)
        .Field("MenuOwnernameholder", &Profile::MenuOwnernameholder)
        .Field("ComapnyPanelCompanyNameholder", &Profile::ComapnyPanelCompanyNameholder)
        .Field("ComapnyPanelOwnerNameholder", &Profile::ComapnyPanelOwnerNameholder)
        .Field("editpanel", &Profile::editpanel)
        .Field("mainpnl", &Profile::mainpnl)
        .Field("CompanyPanel", &Profile::CompanyPanel)
        .Field("CompanyLogoPanel", &Profile::CompanyLogoPanel)
        .Field("AvatarLogoPanel", &Profile::AvatarLogoPanel)
        .Field("MenuProfile", &Profile::MenuProfile)
        .Field("Top", &Profile::Top)
        .Field("MenuCompanyLogo", &Profile::MenuCompanyLogo)
        .Field("CompanyPanelCompanyLogo", &Profile::CompanyPanelCompanyLogo)
        .Field("EditCompanyLogo", &Profile::EditCompanyLogo)
        .Field("BusLogo", &Profile::BusLogo)
        .Field("CompanyPicture", &Profile::CompanyPicture)
        .Field("ButtonSound", &Profile::ButtonSound)
        .Field("EditAvatarLogo", &Profile::EditAvatarLogo)
        .Field("CompanyPanelAvatarLogo", &Profile::CompanyPanelAvatarLogo)
        .Field("AvatarPicture", &Profile::AvatarPicture)
        .Field("CompanyLogoIndex", &Profile::CompanyLogoIndex)
        .Field("AvatarLogoIndex", &Profile::AvatarLogoIndex);
    t.Method("Company", &Profile::Company)
        .Method("EditPanelButton", &Profile::EditPanelButton)
        .Method("save", &Profile::save)
        .Method("EditCompanyLogoPanel", &Profile::EditCompanyLogoPanel)
        .Method("EditAvatarLogoPanel", &Profile::EditAvatarLogoPanel)
        .Method("SelectCompanyLogo", &Profile::SelectCompanyLogo)
        .Method("SelectAvatarLogo", &Profile::SelectAvatarLogo)
        .Method("whenComapnyNameEdit", &Profile::whenComapnyNameEdit)
        .Method("whenOwnerNameEdit", &Profile::whenOwnerNameEdit);
}

}  // namespace coachline
