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

    cl::Ref<cl::InputField> OwnerNametext;    // text typed into the owner-name input
    cl::Ref<cl::InputField> ComapnyNametext;  // text typed into the company-name input
    cl::Ref<cl::Text> CompanyNameholder;      // placeholder of the company-name input; shows the saved company name
    cl::Ref<cl::Text> AvatarNameholder;       // placeholder of the owner-name input; shows the saved owner name
    cl::Ref<cl::Text> BusText;                // company name on the showroom bus
    cl::Ref<cl::Text> MenuCompanynameholder;  // the company name on the main menu's profile card
    cl::Ref<cl::Text> MenuOwnernameholder;    // the owner name on the main menu's profile card
    cl::Ref<cl::Text> ComapnyPanelCompanyNameholder;  // the company name on the company panel
    cl::Ref<cl::Text> ComapnyPanelOwnerNameholder;    // the owner name on the company panel
    cl::Ref<cl::GameObject> editpanel;                // the edit panel
    cl::Ref<cl::GameObject> mainpnl;                  // the main menu panel
    cl::Ref<cl::GameObject> CompanyPanel;             // the company panel
    cl::Ref<cl::GameObject> CompanyLogoPanel;         // the chooser of built-in company logos
    cl::Ref<cl::GameObject> AvatarLogoPanel;          // the chooser of avatars (built-in ones and the gallery button)
    cl::Ref<cl::GameObject> MenuProfile;              // the main menu's profile card
    cl::Ref<cl::GameObject> Top;                      // the main menu's top bar
    // Each shows the logo through its Image, or its SpriteRenderer (the bus side).
    cl::Ref<cl::GameObject> MenuCompanyLogo;
    cl::Ref<cl::GameObject> CompanyPanelCompanyLogo;  // the company logo on the company panel
    cl::Ref<cl::GameObject> EditCompanyLogo;          // the company logo on the edit panel
    cl::Ref<cl::GameObject> BusLogo;                  // the company logo on the showroom bus
    std::vector<cl::Sprite*> CompanyPicture;          // the built-in company logos, indexed by "CompanyLogo"
    cl::Ref<cl::GameObject> ButtonSound;              // its audio source plays the click sound
    cl::Ref<cl::RawImage> EditAvatarLogo;             // the avatar on the edit panel
    cl::Ref<cl::RawImage> CompanyPanelAvatarLogo;     // the avatar on the company panel
    std::vector<cl::Texture*> AvatarPicture;          // the built-in avatars, indexed by "AvatarLogo"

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
