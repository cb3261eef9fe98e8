#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "menu/GalleryAvatar.hpp"
#include "menu/PickerController.hpp"
#include "menu/Profile.hpp"
#include "menu/dummy.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/Base64.hpp"
#include "platform/codec/Picture.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Ui.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::GalleryAvatar;
using coachline::PickerController;
using coachline::Profile;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLogos = 3;
constexpr int kAvatars = 3;

// Appends four bytes per pixel, so the buffer ends up w * h * 4 long: 800 by 400 gives 1,280,000
// bytes. Only red varies, and alpha is 255 throughout.
cl::Picture Solid(int w, int h, unsigned char r) {
    cl::Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, 40, 200, 255});
    return p;
}

// The profile's places and choosers in miniature, over a store that outlives a menu load.
// The built-in pictures belong to the test, as assets belong to the run.
struct ProfileScene {
    // The raw pointers below come from this engine and are not deleted here. They must not be used
    // once the scene has been reset.
    cl::Engine engine;
    Profile* profile;
    PickerController* picker;
    cl::InputField *ownerField, *companyField;
    cl::Text *companyHolder, *ownerHolder, *busText, *menuCompany, *menuOwner, *panelCompany, *panelOwner;
    cl::GameObject *editpanel, *mainpnl, *companyPanel, *logoPanel, *avatarPanel, *menuProfile, *top;
    cl::Image *menuLogo, *panelLogo, *editLogo;
    cl::SpriteRenderer* busLogo;
    cl::RawImage *editAvatar, *panelAvatar, *preview;

    // Log, store and pictures are borrowed, so they have to outlive the scene. No frame runs in
    // here: each reference is wired up before the first frame, which LoadMenu runs afterwards.
    ProfileScene(cl::Log& log, cl::ProgressStore& store, const std::vector<cl::Sprite*>& logos,
                 const std::vector<cl::Texture*>& avatars) {
        engine.SetLog(&log);
        engine.SetStore(&store);
        auto text = [&](const char* name) { return engine.CreateObject(name)->AddComponent<cl::Text>(); };
        auto object = [&](const char* name, bool shown) {
            cl::GameObject* o = engine.CreateObject(name);
            o->SetActive(shown);
            return o;
        };
        ownerField = engine.CreateObject("OwnerInput")->AddComponent<cl::InputField>();
        companyField = engine.CreateObject("CompanyInput")->AddComponent<cl::InputField>();
        companyHolder = text("CompanyNameholder");
        ownerHolder = text("AvatarNameholder");
        busText = text("BusText");
        menuCompany = text("MenuCompany");
        menuOwner = text("MenuOwner");
        panelCompany = text("PanelCompany");
        panelOwner = text("PanelOwner");
        // The starting visibility matters. The editor begins hidden while the main panel, menu
        // profile and top begin shown, so the first-visit test passes only if the component itself
        // flips all four.
        editpanel = object("editpanel", false);
        mainpnl = object("mainpnl", true);
        companyPanel = object("CompanyPanel", false);
        logoPanel = object("CompanyLogoPanel", false);
        avatarPanel = object("AvatarLogoPanel", false);
        menuProfile = object("MenuProfile", true);
        top = object("Top", true);
        menuLogo = engine.CreateObject("MenuLogo")->AddComponent<cl::Image>();
        panelLogo = engine.CreateObject("PanelLogo")->AddComponent<cl::Image>();
        editLogo = engine.CreateObject("EditLogo")->AddComponent<cl::Image>();
        busLogo = engine.CreateObject("BusLogo")->AddComponent<cl::SpriteRenderer>();
        editAvatar = engine.CreateObject("EditAvatar")->AddComponent<cl::RawImage>();
        panelAvatar = engine.CreateObject("PanelAvatar")->AddComponent<cl::RawImage>();
        preview = engine.CreateObject("Preview")->AddComponent<cl::RawImage>();

        profile = engine.CreateObject("Profile")->AddComponent<Profile>();
        Profile& p = *profile;
        p.OwnerNametext = ownerField;
        p.ComapnyNametext = companyField;
        p.CompanyNameholder = companyHolder;
        p.AvatarNameholder = ownerHolder;
        p.BusText = busText;
        p.MenuCompanynameholder = menuCompany;
        p.MenuOwnernameholder = menuOwner;
        p.ComapnyPanelCompanyNameholder = panelCompany;
        p.ComapnyPanelOwnerNameholder = panelOwner;
        p.editpanel = editpanel;
        p.mainpnl = mainpnl;
        p.CompanyPanel = companyPanel;
        p.CompanyLogoPanel = logoPanel;
        p.AvatarLogoPanel = avatarPanel;
        p.MenuProfile = menuProfile;
        p.Top = top;
        // The four logo places are handed over as game objects, and BusLogo carries a
        // SpriteRenderer where the others carry an Image. The typed pointers stay in the scene so
        // tests can read the sprite directly.
        p.MenuCompanyLogo = &menuLogo->gameObject();
        p.CompanyPanelCompanyLogo = &panelLogo->gameObject();
        p.EditCompanyLogo = &editLogo->gameObject();
        p.BusLogo = &busLogo->gameObject();
        p.CompanyPicture = logos;
        // These two avatar widgets are also given to the picker below, so a built-in choice and a
        // gallery pick write to the same places. The preview belongs to the picker alone.
        p.EditAvatarLogo = editAvatar;
        p.CompanyPanelAvatarLogo = panelAvatar;
        p.AvatarPicture = avatars;

        picker = engine.CreateObject("Picker")->AddComponent<PickerController>();
        picker->image = preview;
        picker->EditAvatarLogo = editAvatar;
        picker->CompanyPanelAvatarLogo = panelAvatar;
        picker->AvatarLogoPanel = avatarPanel;
        picker->editpanel = editpanel;
    }
};

// Members are declared so that the scene is destroyed before the store and pictures it points to;
// TearDown resets it explicitly as well.
struct ProfileTest : ::testing::Test {
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> store;
    std::vector<std::unique_ptr<cl::Texture>> textures;
    std::vector<std::unique_ptr<cl::Sprite>> sprites;
    // Non-owning views of the sprites above, in the same order. The position in this list is the
    // number saved under "CompanyLogo", and avatars works likewise for "AvatarLogo".
    std::vector<cl::Sprite*> logos;
    std::vector<cl::Texture*> avatars;
    std::unique_ptr<ProfileScene> scene;
    std::filesystem::path dir;

    // Tests in one process share statics, hence the reset. Pictures and store must be ready before
    // LoadMenu. Because that first load happens here on an empty store, each test body begins with
    // the forced first visit already done and the editor open.
    void SetUp() override {
        coachline::RegisterAllTypes();
        coachline::ResetStatics();
        log.SetEcho(nullptr);
        store = cl::ProgressStore::OpenInMemory(log);
        for (int i = 0; i < kLogos; ++i) {
            sprites.push_back(std::make_unique<cl::Sprite>("logo" + std::to_string(i)));
            logos.push_back(sprites.back().get());
        }
        for (int i = 0; i < kAvatars; ++i) {
            textures.push_back(std::make_unique<cl::Texture>("avatar" + std::to_string(i)));
            avatars.push_back(textures.back().get());
        }
        // The random number keeps two runs on the same machine from sharing, and deleting, each
        // other's files.
        dir = std::filesystem::temp_directory_path() / ("coachline-profile-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        LoadMenu();
    }
    // The scene goes first, while the store and pictures it refers to still exist.
    void TearDown() override {
        scene.reset();
        coachline::ResetStatics();
        std::filesystem::remove_all(dir);
    }
    // The old scene is released before the new one is built; assigning alone would construct the
    // new one while the old was still alive. The single frame lets the components start, so
    // callers can check the result at once. Pointers taken from the previous scene are dead
    // afterwards.
    void LoadMenu() {
        scene.reset();
        scene = std::make_unique<ProfileScene>(log, *store, logos, avatars);
        Frames(1);
    }
    // A new process on the same saved game: static values start over.
    void Restart() {
        // Statics are cleared between the two scenes, so the old one cannot write to them
        // afterwards and the new one starts from fresh values. The store is left alone.
        scene.reset();
        coachline::ResetStatics();
        LoadMenu();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->engine.Frame(kFrame);
    }
    std::filesystem::path WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir / name;
    }
    // Calls the picker's callback directly, without a gallery. Checks come two frames later, so
    // the picture must be loaded and shown, or refused, by then.
    void Pick(const std::filesystem::path& file) {
        scene->picker->OnImagePicked(file.string());
        Frames(2);
    }
    // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
    // still counts once.
    int LinesContaining(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.find(text) != std::string::npos;
        return n;
    }
    // Looks the component up through the current scene on each call, so it stays right after
    // LoadMenu; a reference kept across a load would dangle.
    Profile& profile() { return *scene->profile; }
};

TEST_F(ProfileTest, FirstVisitForcesTheEditorOpenOnce) {
    EXPECT_TRUE(scene->editpanel->activeSelf());
    EXPECT_FALSE(scene->mainpnl->activeSelf());
    EXPECT_FALSE(scene->menuProfile->activeSelf());
    EXPECT_FALSE(scene->top->activeSelf());
    EXPECT_EQ(store->GetInt("EditProfile"), 1);
    // Never saved: no logo or avatar is applied, and the next visit does not force the editor.
    EXPECT_EQ(scene->menuLogo->sprite, nullptr);
    EXPECT_EQ(scene->editAvatar->texture, nullptr);
    // Same store, new scene: the "EditProfile" value written by the first load is what keeps the
    // editor closed this time.
    LoadMenu();
    EXPECT_FALSE(scene->editpanel->activeSelf());
    EXPECT_TRUE(scene->mainpnl->activeSelf());
}

TEST_F(ProfileTest, SavingStoresTheNamesAndChoicesAndShowsTheLogoOnAllFourPlaces) {
    scene->companyField->text = "Blue Line";
    scene->ownerField->text = "Ann";
    // With three logos, 2 is the last valid index. It also differs from the default 0, so a choice
    // that was never stored would show up.
    profile().SelectCompanyLogo(2);
    EXPECT_EQ(scene->editLogo->sprite, logos[2]);
    EXPECT_EQ(scene->menuLogo->sprite, nullptr);  // nothing is shown outside the editor before save
    profile().SelectAvatarLogo(1);
    EXPECT_EQ(scene->editAvatar->texture, avatars[1]);
    profile().save();
    EXPECT_EQ(store->GetString("CompanyName"), "Blue Line");
    EXPECT_EQ(store->GetString("OwnerName"), "Ann");
    EXPECT_EQ(store->GetInt("CompanyLogo"), 2);
    EXPECT_EQ(store->GetInt("AvatarLogo"), 1);
    EXPECT_EQ(store->GetInt("Setit"), 1);
    // The names reach the bus and the menu on save itself, without a reload.
    EXPECT_EQ(scene->busText->text, "Blue Line");
    EXPECT_EQ(scene->menuOwner->text, "Ann");
    EXPECT_FALSE(scene->editpanel->activeSelf());
    EXPECT_TRUE(scene->mainpnl->activeSelf());
    EXPECT_TRUE(scene->top->activeSelf());

    // The new scene's widgets start blank, so whatever they show below was applied by the load and
    // not left over from the choosing above.
    LoadMenu();
    for (cl::Sprite* shown : {scene->menuLogo->sprite, scene->panelLogo->sprite, scene->editLogo->sprite,
                              scene->busLogo->sprite})
        EXPECT_EQ(shown, logos[2]);
    EXPECT_EQ(scene->panelAvatar->texture, avatars[1]);
    EXPECT_EQ(scene->companyHolder->text, "Blue Line");
    EXPECT_EQ(scene->ownerHolder->text, "Ann");
    EXPECT_EQ(profile().companyLogoIndex(), 2);
    EXPECT_EQ(profile().avatarLogoIndex(), 1);
}

TEST_F(ProfileTest, UntouchedInputsKeepTheSavedNamesAndAnEmptiedOneSavesEmpty) {
    store->SetString("CompanyName", "Red Coaches");
    store->SetString("OwnerName", "Bo");
    LoadMenu();
    // Neither input was typed into since the load, so this save must write back the loaded names
    // instead of blanks.
    profile().save();
    EXPECT_EQ(store->GetString("CompanyName"), "Red Coaches");
    EXPECT_EQ(store->GetString("OwnerName"), "Bo");

    // No text is typed here either; the edit call alone makes the difference. It empties the
    // company placeholder, and the next save then stores "" for the company while the owner, whose
    // edit call was not made, stays "Bo".
    profile().whenComapnyNameEdit();
    EXPECT_EQ(scene->companyHolder->text, "");
    profile().save();
    EXPECT_EQ(store->GetString("CompanyName"), "");
    EXPECT_EQ(store->GetString("OwnerName"), "Bo");
}

TEST_F(ProfileTest, UnknownLogoOrAvatarIsRefusedAndASavedOneOutOfRangeStartsTheMenu) {
    // Both ends of the range are tried, one per chooser: 3 is one past the last logo index, and -1
    // lies below the first avatar.
    profile().SelectCompanyLogo(kLogos);
    profile().SelectAvatarLogo(-1);
    EXPECT_EQ(profile().companyLogoIndex(), 0);
    EXPECT_EQ(profile().avatarLogoIndex(), 0);
    // Without "Setit" the load would apply no logo at all, and the null checks below would prove
    // nothing about the value 99.
    store->SetInt("Setit", 1);
    store->SetInt("CompanyLogo", 99);
    store->SetInt("AvatarLogo", 99);
    LoadMenu();
    EXPECT_EQ(scene->menuLogo->sprite, nullptr);
    EXPECT_EQ(scene->editAvatar->texture, nullptr);
    // One line is expected for the bad index, although the logo has four places to be shown in.
    EXPECT_EQ(LinesContaining("there is no company logo 99"), 1);
}

TEST_F(ProfileTest, PickedPictureIsStoredAsBase64PngAndShownAgainOnlyInTheSameRun) {
    // Saves avatar 0 first. That is the avatar expected back after Restart at the end of this
    // test.
    profile().save();
    // The picture is twice as wide as it is high, so scaling that keeps the proportions must give
    // kSize by kSize / 2.
    const auto file = WriteFile("holiday.png", cl::EncodePng(Solid(800, 400, 250)));
    Pick(file);
    const std::string tag = store->GetString("tag");
    auto png = cl::DecodeBase64(tag);
    // An assertion that stops the test, since the next step dereferences the result.
    ASSERT_TRUE(png);
    std::string error;
    auto stored = cl::DecodePicture(*png, {}, error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->width, GalleryAvatar::kSize);  // scaled down before it was stored
    EXPECT_EQ(stored->height, GalleryAvatar::kSize / 2);
    // This static marks that a picture was picked in the current run. LoadMenu keeps it, so the
    // stored tag is shown again; Restart clears it, so the tag is not shown.
    EXPECT_TRUE(coachline::dummy::AvavtarUpdate);
    cl::Texture* picked = scene->editAvatar->texture;
    ASSERT_NE(picked, nullptr);
    EXPECT_FALSE(picked->pixels.empty());
    EXPECT_EQ(scene->panelAvatar->texture, picked);
    EXPECT_EQ(scene->preview->texture, picked);
    EXPECT_TRUE(scene->editpanel->activeSelf());

    // Each miniature scene has an engine of its own, so the same picture is a new texture here.
    const std::vector<unsigned char> pixels = picked->pixels;
    LoadMenu();
    ASSERT_NE(scene->editAvatar->texture, nullptr);
    EXPECT_EQ(scene->editAvatar->texture->pixels, pixels);
    EXPECT_EQ(scene->panelAvatar->texture, scene->editAvatar->texture);

    // The tag is still in the store, but the flag is gone, so the saved built-in avatar 0 is shown
    // instead.
    Restart();
    EXPECT_EQ(scene->editAvatar->texture, avatars[0]);
    EXPECT_EQ(store->GetString("tag"), tag);
}

TEST_F(ProfileTest, FileThatIsNoPictureOrTooBigIsRefusedAndTheAvatarStays) {
    // Avatar 2 is neither the default nor null, so the checks can tell "kept" from "reset".
    profile().SelectAvatarLogo(2);
    profile().save();
    // A few bytes are enough for the too-big case: the refusal can be tested without writing a
    // really large picture.
    const std::vector<unsigned char> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                               'I',  'H', 'D', 'R', 0,    0,    0x40, 0,   0, 0, 0x40, 0,
                                               8,    6,   0,   0,   0,    0,    0,    0,   0};
    // Three kinds of failure: content that is no picture, a picture that is too big, and a path at
    // which no file was written.
    const std::filesystem::path files[] = {WriteFile("notes.png", {'h', 'e', 'l', 'l', 'o'}),
                                           WriteFile("huge.png", header), dir / "missing.png"};
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        // Cleared for each file, so the count of 1 below belongs to this pick alone.
        log.Clear();
        Pick(file);
        EXPECT_EQ(LinesContaining("Failed to load texture url:file://" + file.string()), 1);
        EXPECT_EQ(scene->editAvatar->texture, avatars[2]);
        EXPECT_EQ(scene->preview->texture, nullptr);
        // A refused pick leaves neither a stored tag nor the flag behind, which also means the
        // next file starts from the same state.
        EXPECT_FALSE(store->HasKey("tag"));
        EXPECT_FALSE(coachline::dummy::AvavtarUpdate);
    }
}

TEST_F(ProfileTest, StoredTagThatIsNoPictureIsIgnoredWithOneLogLine) {
    const std::string notPng = cl::EncodeBase64(std::vector<unsigned char>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // The two tags fail at different stages: the first is not Base64 at all, the second decodes
    // well but its bytes are not a picture.
    for (const std::string& tag : {std::string("%%% not base64 %%%"), notPng}) {
        SCOPED_TRACE(tag);
        log.Clear();
        store->SetInt("Setit", 1);
        store->SetInt("AvatarLogo", 1);
        store->SetString("tag", tag);
        // Set by hand, before the load, because no file is picked here; without the flag the tag
        // would not be shown in this run anyway.
        coachline::dummy::AvavtarUpdate = true;
        LoadMenu();
        EXPECT_EQ(LinesContaining("the saved gallery avatar is ignored"), 1);
        // Falls back to the saved built-in avatar, index 1.
        EXPECT_EQ(scene->editAvatar->texture, avatars[1]);
    }
}

TEST_F(ProfileTest, CompanyPanelAndChoosersOpenAndClose) {
    // The load in SetUp was the forced first visit and left the editor open. A second one gives
    // the ordinary menu, with the main panel shown.
    LoadMenu();
    profile().Company();
    EXPECT_TRUE(scene->companyPanel->activeSelf());
    EXPECT_FALSE(scene->mainpnl->activeSelf());
    profile().EditPanelButton();
    EXPECT_FALSE(scene->companyPanel->activeSelf());
    EXPECT_TRUE(scene->editpanel->activeSelf());
    profile().EditCompanyLogoPanel();
    EXPECT_TRUE(scene->logoPanel->activeSelf());
    EXPECT_FALSE(scene->editpanel->activeSelf());
    // Choosing a logo also closes its chooser, so no separate close call is needed; the avatar
    // chooser below behaves the same and brings the editor back.
    profile().SelectCompanyLogo(1);
    EXPECT_FALSE(scene->logoPanel->activeSelf());
    profile().EditAvatarLogoPanel();
    EXPECT_TRUE(scene->avatarPanel->activeSelf());
    profile().SelectAvatarLogo(0);
    EXPECT_FALSE(scene->avatarPanel->activeSelf());
    EXPECT_TRUE(scene->editpanel->activeSelf());
}

}  // namespace
