#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The bus company's profile: its name, owner, logo and avatar, edited in the menu and shown
// on the profile card, the company panel, the edit panel and the showroom bus.
class Profile : public cl::Component {
public:
    static constexpr const char* TypeName = "Profile";

    cl::Ref<cl::InputField> OwnerNametext;
    cl::Ref<cl::InputField> ComapnyNametext;
    cl::Ref<cl::Text> CompanyNameholder;
    cl::Ref<cl::Text> AvatarNameholder;
    cl::Ref<cl::Text> BusText;
    cl::Ref<cl::Text> MenuCompanynameholder;
    cl::Ref<cl::Text> MenuOwnernameholder;
    cl::Ref<cl::Text> ComapnyPanelCompanyNameholder;
    cl::Ref<cl::Text> ComapnyPanelOwnerNameholder;
    cl::Ref<cl::GameObject> editpanel;
    cl::Ref<cl::GameObject> mainpnl;
    cl::Ref<cl::GameObject> CompanyPanel;
    cl::Ref<cl::GameObject> CompanyLogoPanel;
    cl::Ref<cl::GameObject> AvatarLogoPanel;
    cl::Ref<cl::GameObject> MenuProfile;
    cl::Ref<cl::GameObject> Top;
    // Each shows the logo through its Image, or its SpriteRenderer (the bus side).
    cl::Ref<cl::GameObject> MenuCompanyLogo;
    cl::Ref<cl::GameObject> CompanyPanelCompanyLogo;
    cl::Ref<cl::GameObject> EditCompanyLogo;
    cl::Ref<cl::GameObject> BusLogo;
    std::vector<cl::Sprite*> CompanyPicture;
    cl::Ref<cl::GameObject> ButtonSound;
    cl::Ref<cl::RawImage> EditAvatarLogo;
    cl::Ref<cl::RawImage> CompanyPanelAvatarLogo;
    std::vector<cl::Texture*> AvatarPicture;

    void Start() override;

    void Company();
    void EditPanelButton();
    void save();
    void EditCompanyLogoPanel();
    void EditAvatarLogoPanel();
    void SelectCompanyLogo(int pro);
    void SelectAvatarLogo(int pro);
    void whenComapnyNameEdit();
    void whenOwnerNameEdit();

    int companyLogoIndex() const { return CompanyLogoIndex; }
    int avatarLogoIndex() const { return AvatarLogoIndex; }

    static void Describe(cl::TypeBuilder<Profile>& t);

private:
    void PlayClick();
    void ShowNames(bool placeholders);
    void ShowCompanyLogo(int index, bool inEditor);
    // The built-in avatar `index`; false (with a log line) when there is none.
    bool ShowBuiltInAvatar(int index);
    void ShowPickedAvatar();

    std::string OwnerName;
    std::string CompanyName;
    int CompanyLogoIndex = 0;
    int AvatarLogoIndex = 0;
};

}  // namespace coachline
