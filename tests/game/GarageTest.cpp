/*
 * Builds a small garage scene in memory, drives VehicleSelection through it and checks what the
 * player would see, hear and have saved. A test seeds the progress store, opens a scene whose
 * first frame restores the saved look, calls the garage's methods, then reads materials, sprites,
 * button states, store keys and logged sounds. Pictures and materials belong to the fixture and
 * outlast a single scene, so reopening within a test shows what survives through the store, the
 * statics and the shared materials. The scene's tree and the fixture's helpers depend on each
 * other: labels are found by child position and items by index. The last part checks that
 * GameplayBusDesign, running in an engine of its own, dresses its bus from the same saved keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoredSceneTest.hpp"
#include "garage/CarSpecs.hpp"
#include "garage/GameplayBusDesign.hpp"
#include "garage/VehicleSelection.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::GameplayBusDesign;
using coachline::VehicleSelection;

constexpr float kFrame = 1.0f / 60.0f;

// The garage's pictures, shared by every scene of a test as assets are shared by a run.
struct Catalogue {
    // Held by pointer, so each picture keeps one address. The tests compare addresses, which tells
    // apart two pictures that would otherwise look alike.
    std::vector<std::unique_ptr<cl::Texture>> skins, seats;
    std::vector<std::unique_ptr<cl::Sprite>> tyres, rims, logos;
    // The garage writes into these materials, and they keep what one scene wrote when the next is
    // opened in the same test.
    cl::Material skinMat{"SkinMat"}, skinLockMat{"SkinLockMat"}, seatMat{"SeatMat"}, seatLockMat{"SeatLockMat"};
    cl::AudioClip click{"click"}, upgrade{"upgrade"}, error{"error"};
    // As the scene makes them, before any restore.
    cl::Texture sceneBody{"sceneBody"};
    // Four different small channel values that match no tint expected from a colour or skin, so a
    // body that was left alone can be recognised.
    cl::Color32 sceneTint{1, 2, 3, 4};

    Catalogue() {
        Fill(skins, "skin", 15);
        Fill(seats, "seat", 7);
        Fill(tyres, "tyre", 6);
        Fill(rims, "rim", 6);
        Fill(logos, "logo", 5);
        // Just the body's materials get a starting look. After a fresh start the body must still
        // wear it, while the seats are given seat 0.
        for (cl::Material* m : {&skinMat, &skinLockMat}) {
            m->mainTexture = &sceneBody;
            m->color = sceneTint;
        }
    }
    // Names run from 0, so Fill(skins, "skin", 15) makes skin0 to skin14. Failure messages print
    // these names.
    template <class T>
    static void Fill(std::vector<std::unique_ptr<T>>& out, const std::string& stem, int n) {
        for (int i = 0; i < n; ++i) out.push_back(std::make_unique<T>(stem + std::to_string(i)));
    }
    // Hands out non-owning pointers in the same order, so index i in a component's list is picture
    // i of the catalogue.
    template <class T>
    static std::vector<T*> Raw(const std::vector<std::unique_ptr<T>>& items) {
        std::vector<T*> out;
        for (const auto& i : items) out.push_back(i.get());
        return out;
    }
};

// One family's buttons: item i has a choose button and a lock overlay holding its buy button.
struct Buttons {
    // Parallel lists: the same index gives one item's three objects. For logos the index is one
    // less than the number BuyLogoMethod takes.
    std::vector<cl::GameObject*> choose, overlay, buy;
};

// The garage of the menu scene in miniature: everything VehicleSelection drives.
struct GarageScene {
    cl::Engine engine;
    // A reference, so scenes opened one after another write to the same materials.
    Catalogue& pics;
    VehicleSelection* garage;
    cl::GameObject *upgradePanal, *logoObject, *notEnough, *buttonSound;
    cl::Text* youHave;
    std::vector<cl::SpriteRenderer*> tyreRenderers, rimRenderers;
    cl::SpriteRenderer* logoRenderer;
    Buttons skins, colors, seats, tyres, rims, logos;
    std::vector<cl::GameObject*> designBuy, designUnlock, packs;

    // Log and store are set before any object is created. The garage's fields are filled after its
    // component is added, so the whole wiring has to be finished before the first frame, when the
    // saved look is restored.
    GarageScene(cl::Log& log, cl::ProgressStore& store, Catalogue& c) : pics(c) {
        engine.SetLog(&log);
        engine.SetStore(&store);
        cl::GameObject* root = engine.CreateObject("Store");
        upgradePanal = engine.CreateObject("upgradePanal", root);
        // Label() walks this tree by position: the panel's child 0 is "rows", each row's child 0
        // is the level and child 1 the price. Adding a child in front of one of these would make
        // it read the wrong text.
        cl::GameObject* rows = engine.CreateObject("rows", upgradePanal);
        // The upgrade tests fix the row order: 0 Engine, 1 Nitro, 2 Handling, 3 Speed.
        for (int r = 0; r < 4; ++r) {
            cl::GameObject* row = engine.CreateObject("row" + std::to_string(r), rows);
            engine.CreateObject("level", row)->AddComponent<cl::Text>();
            engine.CreateObject("price", row)->AddComponent<cl::Text>();
        }
        youHave = engine.CreateObject("youHave", root)->AddComponent<cl::Text>();
        notEnough = Hidden("notEnoughMsg", root);
        buttonSound = engine.CreateObject("ButtonSound", root);
        // The sound of a button press has its own source and clip, so the tests can tell "click"
        // from the "upgrade" and "error" clips given to the garage.
        buttonSound->AddComponent<cl::AudioSource>()->clip = &pics.click;
        cl::GameObject* bus = engine.CreateObject("Bus");
        for (int w = 0; w < 4; ++w) {
            tyreRenderers.push_back(engine.CreateObject("tyre" + std::to_string(w), bus)->AddComponent<cl::SpriteRenderer>());
            rimRenderers.push_back(engine.CreateObject("rim" + std::to_string(w), bus)->AddComponent<cl::SpriteRenderer>());
        }
        logoObject = Hidden("LogoObject", bus);
        // The renderer sits on a child of the hidden object, so a sprite can be put in place while
        // the logo stays out of sight.
        logoRenderer = engine.CreateObject("logo", logoObject)->AddComponent<cl::SpriteRenderer>();
        for (int k = 0; k < 5; ++k) {
            packs.push_back(Hidden("Pack" + std::to_string(k), bus));
            designBuy.push_back(Hidden("DesignBuy" + std::to_string(k), root));
            designUnlock.push_back(Hidden("DesignUnlock" + std::to_string(k), root));
        }
        // The counts must equal the catalogue's picture counts; for colours, which have no
        // pictures, 15 gives buttons 0 to 14. Logos pass false because none of them is free.
        skins = Family("Skin", 15, true);
        colors = Family("Color", 15, true);
        seats = Family("Seat", 7, true);
        tyres = Family("Tyre", 6, true);
        rims = Family("Rim", 6, true);
        logos = Family("Logo", 5, false);

        cl::GameObject* controller = engine.CreateObject("VehicleSelection", root);
        controller->AddComponent<cl::AudioSource>();
        garage = controller->AddComponent<VehicleSelection>();
        auto& g = *garage;
        g.upgradePanal = upgradePanal;
        g.youHave = youHave;
        g.upgrade = &pics.upgrade;
        g.error = &pics.error;
        g.SkinMat = &pics.skinMat;
        g.SkinLockMat = &pics.skinLockMat;
        g.SeatMat = &pics.seatMat;
        g.SeatLockMat = &pics.seatLockMat;
        g.skinTexture = Catalogue::Raw(pics.skins);
        g.seatTexture = Catalogue::Raw(pics.seats);
        g.tyres = Catalogue::Raw(pics.tyres);
        g.rims = Catalogue::Raw(pics.rims);
        g.logos = Catalogue::Raw(pics.logos);
        // The fields are built from iterator ranges, element by element, so their element type
        // need not be the raw pointer type kept here.
        g.tyreRenderer = {tyreRenderers.begin(), tyreRenderers.end()};
        g.rimRenderer = {rimRenderers.begin(), rimRenderers.end()};
        g.logoRenderer = logoRenderer;
        g.LogoObject = logoObject;
        g.notEnoughMsg = notEnough;
        // Pairs each family with its two lists in the garage: choose buttons go to the "Unlock"
        // field and buy buttons to the "Buy" field. The overlays are not handed over; a lock is
        // tied to these fields only by being the parent of its buy button.
        const std::pair<Buttons*, std::pair<VehicleSelection::Objects*, VehicleSelection::Objects*>> wiring[] = {
            {&skins, {&g.SkinUnlockButton, &g.BuySkinButton}}, {&colors, {&g.ColorUnlockButton, &g.BuyColorButton}},
            {&seats, {&g.SeatUnlockButton, &g.BuySeatButton}}, {&tyres, {&g.TyreUnlockButton, &g.BuyTyreButton}},
            {&rims, {&g.RimUnlockButton, &g.BuyRimButton}},    {&logos, {&g.LogoUnlockButton, &g.BuyLogoButton}}};
        for (auto& [buttons, fields] : wiring) {
            *fields.first = {buttons->choose.begin(), buttons->choose.end()};
            *fields.second = {buttons->buy.begin(), buttons->buy.end()};
        }
        g.BuyDesignButton = {designBuy.begin(), designBuy.end()};
        g.DesignUnlockButton = {designUnlock.begin(), designUnlock.end()};
        g.Personalize = {packs.begin(), packs.end()};
        g.ButtonSound = buttonSound;
    }

    // Free items (item 0 of a family with one) are shown as owned.
    Buttons Family(const std::string& name, int n, bool firstFree) {
        // Family("Skin", 15, true) starts with Skin0Choose active and Skin0Lock inactive, and the
        // reverse for skins 1 to 14. Each buy button starts inactive itself, whatever state its
        // overlay is in.
        Buttons b;
        for (int i = 0; i < n; ++i) {
            const std::string id = name + std::to_string(i);
            const bool owned = firstFree && i == 0;
            b.choose.push_back(engine.CreateObject(id + "Choose"));
            b.choose.back()->SetActive(owned);
            b.overlay.push_back(engine.CreateObject(id + "Lock"));
            b.overlay.back()->SetActive(!owned);
            b.buy.push_back(Hidden(id + "Buy", b.overlay.back()));
        }
        return b;
    }
    // Besides hiding an object, this lets a test add a component and fill its fields first, then
    // wake it with SetActive(true), as the CarSpecs test does.
    cl::GameObject* Hidden(const std::string& name, cl::GameObject* parent = nullptr) {
        cl::GameObject* o = engine.CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
    // Row is 0 to 3; label 0 is the level and 1 the price. The result is dereferenced unchecked,
    // so other values are not allowed.
    cl::Text& Label(int row, int label) {
        return *upgradePanal->Child(0)->Child(static_cast<std::size_t>(row))->Child(static_cast<std::size_t>(label))
                    ->GetComponent<cl::Text>();
    }
};

// Text for failure messages; a null texture is printed as "no texture" rather than dereferenced.
std::string Shown(const cl::Texture* t) { return t ? "'" + t->name + "'" : "no texture"; }
std::string Shown(cl::Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// A look's two materials, the chosen one and the display's, checked together; each one that
// wears something else is named.
template <class T>
::testing::AssertionResult PairWears(T cl::Material::*look, const cl::Material& chosen, T wantChosen,
                                     const cl::Material& display, T wantDisplay) {
    // The member pointer chooses what is compared, mainTexture or color, so one body serves both.
    // Both materials are checked before returning, so one failure can report two mismatches, for
    // example " SkinLockMat wears 'skin7', not 'skin5';".
    std::string wrong;
    for (const auto& [m, want] : {std::pair{&chosen, wantChosen}, std::pair{&display, wantDisplay}})
        if (!(m->*look == want)) wrong += " " + m->name + " wears " + Shown(m->*look) + ", not " + Shown(want) + ";";
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong;
}

// The scene, progress and log used below come from the base fixture.
struct GarageTest : coachline::testing::StoredSceneTest<GarageScene> {
    // GoogleTest builds a new fixture for each test, so materials start afresh per test but carry
    // over between Open() calls inside one.
    Catalogue pics;

    // The body: SkinMat holds the chosen look, SkinLockMat the showroom display's.
    ::testing::AssertionResult BodyWears(cl::Texture* chosen, cl::Texture* display) const {
        // The argument order is the chosen look first, then the display's. A preview normally
        // changes the second alone.
        return PairWears(&cl::Material::mainTexture, pics.skinMat, chosen, pics.skinLockMat, display);
    }
    ::testing::AssertionResult BodyTinted(cl::Color32 chosen, cl::Color32 display) const {
        return PairWears(&cl::Material::color, pics.skinMat, chosen, pics.skinLockMat, display);
    }
    ::testing::AssertionResult SeatsWear(cl::Texture* chosen, cl::Texture* display) const {
        return PairWears(&cl::Material::mainTexture, pics.seatMat, chosen, pics.seatLockMat, display);
    }
    // A new menu scene over the same store, statics and materials; its first frame restores.
    VehicleSelection& Open() {
        // Reset first, so that the old engine is gone before the new one is built; the assignment
        // by itself would have both alive for a while.
        scene.reset();
        scene = std::make_unique<GarageScene>(log, *progress, pics);
        // Cleared after building and before the frame, so a test that reads the log sees lines
        // from the restore onwards.
        log.Clear();
        scene->engine.Frame(kFrame);
        return *scene->garage;
    }
    VehicleSelection& g() { return *scene->garage; }
    // The tests rely on a key that was never written reading as 0, for example to show that a
    // refused purchase saved nothing.
    int Key(const std::string& k) const { return progress->GetInt(k); }
    void SetKeys(const std::vector<std::pair<std::string, int>>& keys) {
        for (const auto& [k, v] : keys) progress->SetInt(k, v);
    }
    // Counts in the present scene's engine, so plays from a scene replaced by Open() are not
    // included.
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const auto& s : cl::SoundLogOf(scene->engine)) n += s.clip == clip;
        return n;
    }
    cl::Texture* Skin(int i) { return pics.skins[static_cast<std::size_t>(i)].get(); }
    cl::Texture* Seat(int i) { return pics.seats[static_cast<std::size_t>(i)].get(); }
    cl::Sprite* Tyre(int i) { return pics.tyres[static_cast<std::size_t>(i)].get(); }
    cl::Sprite* Rim(int i) { return pics.rims[static_cast<std::size_t>(i)].get(); }
    cl::Sprite* Logo(int i) { return pics.logos[static_cast<std::size_t>(i)].get(); }
    // Checks all four wheels. These are EXPECTs, so a wrong wheel is reported and the test goes
    // on; in looped cases the SCOPED_TRACE tells which case it was.
    void ExpectWheels(cl::Sprite* tyre, cl::Sprite* rim) {
        for (auto* r : scene->tyreRenderers) EXPECT_EQ(r->sprite, tyre);
        for (auto* r : scene->rimRenderers) EXPECT_EQ(r->sprite, rim);
    }
};

// Lets a test write the expected colour as a braced list. EXPECT_EQ could not take one directly,
// because braces do not keep the preprocessor from splitting at the commas; the parentheses of a
// call do.
bool SameColor(cl::Color32 a, cl::Color32 b) { return a == b; }

// ---- restore ----

TEST_F(GarageTest, FreshInstallationShowsTheFreeItemsAndLeavesTheBodyAsTheSceneMadeIt) {
    Open();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(scene->Label(row, 0).text, "Lvl 0");
        EXPECT_EQ(scene->Label(row, 1).text, "$0");
    }
    // With neither SetSkin nor SetColor saved, the restore leaves the body's texture and tint
    // alone.
    EXPECT_EQ(pics.skinMat.mainTexture, &pics.sceneBody);
    EXPECT_TRUE(SameColor(pics.skinLockMat.color, pics.sceneTint));
    // Seats, tyres and rims have no such flag here: with nothing saved they are given item 0.
    EXPECT_TRUE(SeatsWear(Seat(0), Seat(0)));
    ExpectWheels(Tyre(0), Rim(0));
    // The sprite is set even though the logo object stays hidden, since no logo is owned.
    EXPECT_EQ(scene->logoRenderer->sprite, Logo(0));
    EXPECT_FALSE(scene->logoObject->activeSelf());
    EXPECT_FALSE(scene->skins.choose[1]->activeSelf());
    EXPECT_TRUE(scene->skins.overlay[1]->activeSelf());
    // A missing key is an ordinary start and not a damaged save, so nothing is logged.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GarageTest, RestoreShowsTheSavedBodyLook) {
    struct Case {
        // The last pair is the one named in the trace, so the key that tells cases apart goes at
        // the end.
        std::vector<std::pair<std::string, int>> keys;
        cl::Texture* body;
        cl::Texture* display;
        cl::Color32 bodyTint, displayTint;
    };
    // The tint a restored skin gets, on the chosen body and on the display alike.
    const cl::Color32 neutral{140, 140, 140, 255};
    // SetColor or SetSkin says which kind of look was saved, colorZ or skinZ which item. Colour 8
    // has a separate, darker display tint, while colour 13 shows the same one on both materials.
    // Valid skins are 0 to 14, so 40 and -2 test both sides of the range.
    const Case cases[] = {
        {{{"SetColor", 1}, {"colorZ", 8}}, Skin(0), Skin(0), {0, 218, 255, 0}, {53, 53, 53, 0}},
        {{{"SetColor", 1}, {"colorZ", 13}}, Skin(0), Skin(0), {84, 122, 166, 255}, {84, 122, 166, 255}},
        // A colour outside the table: texture 0 and the tint stays.
        {{{"SetColor", 1}, {"colorZ", 15}}, Skin(0), Skin(0), pics.sceneTint, pics.sceneTint},
        {{{"SetSkin", 1}, {"skinZ", 5}}, Skin(5), Skin(5), neutral, neutral},
        // A damaged save's skin falls back to skin 0.
        {{{"SetSkin", 1}, {"skinZ", 40}}, Skin(0), Skin(0), neutral, neutral},
        {{{"SetSkin", 1}, {"skinZ", -2}}, Skin(0), Skin(0), neutral, neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.back().first + " " + std::to_string(c.keys.back().second));
        // The materials outlive each scene, so they are put back by hand. Otherwise the case with
        // colour 15, which expects an untouched tint, would find the 84, 122, 166 left by colour
        // 13.
        pics.skinMat.mainTexture = pics.skinLockMat.mainTexture = &pics.sceneBody;
        pics.skinMat.color = pics.skinLockMat.color = pics.sceneTint;
        // A new store for each case keeps an earlier SetColor from standing beside a later
        // SetSkin. Open() has to follow, because an engine is given its store when the scene is
        // built.
        progress = cl::ProgressStore::OpenInMemory(log);
        SetKeys(c.keys);
        Open();
        EXPECT_TRUE(BodyWears(c.body, c.display));
        EXPECT_TRUE(BodyTinted(c.bodyTint, c.displayTint));
    }
}

TEST_F(GarageTest, RestoreFallsBackToItemZeroForEverySavedChoiceOutsideItsArray) {
    // Seat 7 and logo 5 lie one past the end of their arrays, tyre 99 far beyond and rim -1 below.
    // The key "logo2" makes a logo count as owned, so the logo object is shown even though its
    // sprite falls back to 0.
    SetKeys({{"seatZ", 7}, {"tyreSprite", 99}, {"rimSprite", -1}, {"logoSprite", 5}, {"logo2", 1}});
    Open();
    EXPECT_TRUE(SeatsWear(Seat(0), Seat(0)));
    ExpectWheels(Tyre(0), Rim(0));
    EXPECT_EQ(scene->logoRenderer->sprite, Logo(0));
    EXPECT_TRUE(scene->logoObject->activeSelf());
    // One line for each bad value: seat, tyre, rim and logo.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("\"tyreSprite\" 99"));
    // The fallback changes what is shown and leaves the saved number as it was.
    EXPECT_EQ(Key("tyreSprite"), 99);
}

TEST_F(GarageTest, RestoreUnlocksOwnedItemsButNeverTheLastOfAFamily) {
    // For skins, colours, seats, tyres and rims the key's number is the button's index, so
    // "skin14" opens the last of 15 and "skin15" opens nothing. Logos and designs count from 1:
    // "logo3" opens button 2 and "Design2" shows pack 1.
    SetKeys({{"skin3", 1}, {"skin14", 1}, {"skin15", 1}, {"color15", 1}, {"seat7", 1}, {"seat6", 1}, {"tyre6", 1},
             {"rim5", 1}, {"rim6", 1}, {"logo3", 1}, {"logoSprite", 2}, {"Design2", 1}});
    Open();
    // Colour 14 and tyre 5 are expected locked although "color15" and "tyre6" are saved, which
    // shows that a key one too high does not reach the last button.
    const struct {
        Buttons& b;
        int item;
        bool owned;
    } cases[] = {{scene->skins, 3, true},  {scene->skins, 14, true}, {scene->seats, 6, true},
                 {scene->rims, 5, true},   {scene->logos, 2, true},  {scene->skins, 4, false},
                 {scene->colors, 14, false}, {scene->tyres, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b.choose[static_cast<std::size_t>(c.item)]->name);
        // An item's choose button and lock overlay are opposites: exactly one of them is active.
        EXPECT_EQ(c.b.choose[static_cast<std::size_t>(c.item)]->activeSelf(), c.owned);
        EXPECT_EQ(c.b.overlay[static_cast<std::size_t>(c.item)]->activeSelf(), !c.owned);
    }
    EXPECT_TRUE(scene->logoObject->activeSelf());
    EXPECT_EQ(scene->logoRenderer->sprite, Logo(2));
    EXPECT_TRUE(scene->packs[1]->activeSelf());
    EXPECT_FALSE(scene->packs[0]->activeSelf());
    // "skin15", "seat7", "tyre6" and "rim6" name no button of a 15-skin garage: nothing to log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GarageTest, CameraRequestsKeepOnlyTheLastOne) {
    Open();
    g().Cameratargets(3);
    g().Cameratargets(5);
    // The target is a static of the class, read here without an instance; the second request has
    // replaced the 3.
    EXPECT_EQ(VehicleSelection::target, 5);
}

// ---- upgrades ----

TEST_F(GarageTest, TenUpgradeStepsCostZeroToNineThousandThenMaxAndError) {
    Open();
    // Ten steps at 0, 1000, up to 9000 add up to 45000, so the balance ends at exactly 0. The
    // coins are set after Open(), so an upgrade has to read the balance from the store when it is
    // called.
    progress->SetInt("coins", 45000);
    for (int step = 1; step <= 10; ++step) g().EngineUpgrade();
    EXPECT_EQ(Key("coins"), 0);
    EXPECT_EQ(Key("LvlEngine0"), 10);
    // The tenth step still raises the saved price, though the label now reads "Max".
    EXPECT_EQ(Key("priceEngine0"), 10000);
    EXPECT_EQ(scene->Label(0, 0).text, "Lvl 10");
    EXPECT_EQ(scene->Label(0, 1).text, "Max");
    EXPECT_EQ(scene->youHave->text, "$0");
    EXPECT_EQ(Plays("upgrade"), 10);
    EXPECT_EQ(Plays("error"), 0);

    progress->SetInt("coins", 50000);
    // 50000 would cover the saved price of 10000, so this refusal comes from the top level and not
    // from the balance.
    g().EngineUpgrade();
    EXPECT_EQ(Plays("error"), 1);
    EXPECT_EQ(Key("coins"), 50000);
    EXPECT_EQ(Key("LvlEngine0"), 10);
    EXPECT_EQ(scene->Label(0, 1).text, "Max");
    // The restore shows the price even at the top level.
    Open();
    EXPECT_EQ(scene->Label(0, 1).text, "$10000");
}

TEST_F(GarageTest, UpgradeStepPaysThePriceExactlyOrPlaysError) {
    struct Case {
        // A pointer to member lets one loop run all four upgrade methods; stem builds the key
        // names and row picks the labels.
        void (VehicleSelection::*step)();
        const char* stem;
        int row, coins, price;
        bool bought;
    };
    // Exactly the price buys and one coin less does not. A price of 0 can be paid from 0 coins,
    // but a balance of -5 is below it and is refused.
    const Case cases[] = {
        {&VehicleSelection::NitroUpgrade, "Nitro", 1, 3000, 3000, true},
        {&VehicleSelection::HandlingUpgrade, "Handle", 2, 2999, 3000, false},
        {&VehicleSelection::SpeedUpgrade, "Speed", 3, 0, 0, true},
        {&VehicleSelection::EngineUpgrade, "Engine", 0, -5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        progress = cl::ProgressStore::OpenInMemory(log);
        // The level is left unset while the price is seeded, so the expected amounts show that the
        // price comes from its own key: Nitro at level 0 costs 3000 and its label then reads
        // "$4000".
        SetKeys({{"coins", c.coins}, {std::string("price") + c.stem + "0", c.price}});
        Open();
        cl::SoundLogOf(scene->engine).clear();
        (g().*c.step)();
        EXPECT_EQ(Key(std::string("Lvl") + c.stem + "0"), c.bought ? 1 : 0);
        EXPECT_EQ(Key("coins"), c.bought ? c.coins - c.price : c.coins);
        EXPECT_EQ(scene->Label(c.row, 1).text, "$" + std::to_string(c.bought ? c.price + 1000 : c.price));
        // The balance text is written on success alone; after a refusal it is still empty, as the
        // scene made it.
        EXPECT_EQ(scene->youHave->text, c.bought ? "$" + std::to_string(c.coins - c.price) : "");
        EXPECT_EQ(Plays(c.bought ? "upgrade" : "error"), 1);
        // An upgrade plays its own clip and not the button click, unlike the purchases further
        // down.
        EXPECT_EQ(Plays("click"), 0);
    }
}

// The bars grow from their scene lengths with the saved levels: top speed with Speed (3 of 10
// here), acceleration with Engine and a quarter from Nitro (at the top here), grip with Handling
// (0 here); a damaged level past the top counts as the top.
TEST_F(GarageTest, CarSpecsGrowsItsBarsWithTheLevelsAndShowsMaxAtTheTopLevel) {
    SetKeys({{"LvlNitro0", 10}, {"priceNitro0", 10000}, {"LvlSpeed0", 3}, {"priceSpeed0", 3000}});
    Open();
    // Created inactive so that all fields can be set before the component wakes.
    cl::GameObject* holder = scene->Hidden("Specs");
    cl::GameObject* bars[] = {scene->engine.CreateObject("top"), scene->engine.CreateObject("handle"),
                              scene->engine.CreateObject("accel"), scene->engine.CreateObject("grip")};
    auto* specs = holder->AddComponent<coachline::CarSpecs>();
    specs->top = bars[0];
    specs->handle = bars[1];
    specs->accel = bars[2];
    specs->grip = bars[3];
    specs->topValue = 0.8f;
    specs->gripValue = 0.3f;
    // CarSpecs gets the "rows" object, child 0 of the panel, and not the panel itself.
    specs->upgradePannal = scene->upgradePanal->Child(0);
    // No frame runs before the checks, so waking the object must itself fill the bars and labels.
    holder->SetActive(true);
    // Speed at 3 of 10 covers 0.3 of the remaining 0.2, so the bar goes from 0.8 to 0.86.
    EXPECT_FLOAT_EQ(bars[0]->transform().localScale().x, 0.8f + 0.2f * 0.3f);
    // Nitro at 10 of 10 gives its full quarter and Engine at level 0 adds nothing.
    EXPECT_FLOAT_EQ(bars[2]->transform().localScale().x, 0.25f);
    EXPECT_FLOAT_EQ(bars[3]->transform().localScale().x, 0.3f);
    // The length lies in x; y keeps its scale.
    EXPECT_FLOAT_EQ(bars[3]->transform().localScale().y, 1.0f);
    EXPECT_EQ(scene->Label(1, 0).text, "Lvl 10");
    // CarSpecs writes "Max" for a top level, where the garage's own restore shows the price.
    EXPECT_EQ(scene->Label(1, 1).text, "Max");
    EXPECT_EQ(scene->Label(3, 1).text, "$3000");

    // 99 is taken as 10, so the bar reaches 0.8 + 0.2 = 1.0. The change is picked up by the next
    // frame without waking the object again.
    SetKeys({{"LvlSpeed0", 99}});
    scene->engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(bars[0]->transform().localScale().x, 1.0f);
}

// ---- buying ----

TEST_F(GarageTest, ABalanceEqualToThePriceBuysAndOneCoinLessShowsTheMessage) {
    struct Case {
        const char* name;
        void (VehicleSelection::*buy)(int);
        int item, price;
        // A function and not a reference, because Open() replaces the scene; a reference taken
        // while the table was built would dangle by the first case.
        std::function<Buttons&()> buttons;
        // Kept apart from item because the logo methods differ: buying logo 1 changes button 0 and
        // saves "logo1".
        int button;
        std::string key;
    };
    const Case cases[] = {
        {"skin", &VehicleSelection::BuySkinMethod, 3, 15000, [&]() -> Buttons& { return scene->skins; }, 3, "skin3"},
        {"colour", &VehicleSelection::BuyColorMethod, 14, 10000, [&]() -> Buttons& { return scene->colors; }, 14, "color14"},
        {"seat", &VehicleSelection::BuySeatMethod, 6, 20000, [&]() -> Buttons& { return scene->seats; }, 6, "seat6"},
        {"tyre", &VehicleSelection::BuyTyreMethod, 5, 10000, [&]() -> Buttons& { return scene->tyres; }, 5, "tyre5"},
        {"rim", &VehicleSelection::BuyRimMethod, 2, 10000, [&]() -> Buttons& { return scene->rims; }, 2, "rim2"},
        {"logo", &VehicleSelection::BuyLogoMethod, 1, 10000, [&]() -> Buttons& { return scene->logos; }, 0, "logo1"},
    };
    for (const auto& c : cases) {
        // For the skin at 15000, 0 gives a balance of 15000 that ends at 0, and 1 gives 14999 that
        // must stay as it is.
        for (int shortBy : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (shortBy ? " one coin short" : " exact"));
            progress = cl::ProgressStore::OpenInMemory(log);
            progress->SetInt("coins", c.price - shortBy);
            Open();
            (g().*c.buy)(c.item);
            Buttons& b = c.buttons();
            const auto i = static_cast<std::size_t>(c.button);
            EXPECT_EQ(Key(c.key), shortBy ? 0 : 1);
            EXPECT_EQ(Key("coins"), shortBy ? c.price - 1 : 0);
            EXPECT_EQ(scene->notEnough->activeSelf(), shortBy == 1);
            EXPECT_EQ(b.choose[i]->activeSelf(), shortBy == 0);
            EXPECT_EQ(b.overlay[i]->activeSelf(), shortBy == 1);
            // The bare balance, unlike an upgrade's "$".
            EXPECT_EQ(scene->youHave->text, shortBy ? "" : "0");
            // The click plays whether the purchase succeeds or not.
            EXPECT_EQ(Plays("click"), 1);
            cl::SoundLogOf(scene->engine).clear();
        }
    }
}

TEST_F(GarageTest, BuyingASkinChangesNoLook) {
    SetKeys({{"coins", 20000}, {"SetSkin", 1}, {"skinZ", 5}});
    Open();
    g().BuySkinMethod(3);
    EXPECT_EQ(Key("skin3"), 1);
    // Buying a skin records ownership and takes 15000 of the 20000 coins, but the saved choice
    // stays 5. Tyres differ: buying one also saves it as the choice.
    EXPECT_EQ(Key("skinZ"), 5);
    EXPECT_TRUE(BodyWears(Skin(5), Skin(5)));
    EXPECT_EQ(scene->youHave->text, "5000");
}

TEST_F(GarageTest, AnIndexOutsideItsArrayIsIgnoredWithOneLogLine) {
    // Mostly the first index past the end, with some negative or far ones. BuyLogoMethod counts
    // from 1, so both 0 and 6 are outside, whereas LogoTex counts from 0 and already refuses 5.
    const std::pair<const char*, std::function<void(VehicleSelection&)>> cases[] = {
        {"BuySkinMethod(15)", [](VehicleSelection& v) { v.BuySkinMethod(15); }},
        {"BuyColorMethod(-1)", [](VehicleSelection& v) { v.BuyColorMethod(-1); }},
        {"BuySeatMethod(7)", [](VehicleSelection& v) { v.BuySeatMethod(7); }},
        {"BuyTyreMethod(6)", [](VehicleSelection& v) { v.BuyTyreMethod(6); }},
        {"BuyRimMethod(99)", [](VehicleSelection& v) { v.BuyRimMethod(99); }},
        {"BuyLogoMethod(0)", [](VehicleSelection& v) { v.BuyLogoMethod(0); }},
        {"BuyLogoMethod(6)", [](VehicleSelection& v) { v.BuyLogoMethod(6); }},
        {"BuyDesignMethod(5)", [](VehicleSelection& v) { v.BuyDesignMethod(5); }},
        {"SkinLockTex(15)", [](VehicleSelection& v) { v.SkinLockTex(15); }},
        {"SkinTex(-3)", [](VehicleSelection& v) { v.SkinTex(-3); }},
        {"SeatTex(7)", [](VehicleSelection& v) { v.SeatTex(7); }},
        {"TyreTex(6)", [](VehicleSelection& v) { v.TyreTex(6); }},
        {"RimLockTex(6)", [](VehicleSelection& v) { v.RimLockTex(6); }},
        {"LogoTex(5)", [](VehicleSelection& v) { v.LogoTex(5); }},
        {"PersonalizeFun(5)", [](VehicleSelection& v) { v.PersonalizeFun(5); }},
    };
    for (const auto& [name, op] : cases) {
        SCOPED_TRACE(name);
        progress = cl::ProgressStore::OpenInMemory(log);
        // More than the price of any item bought in these tests, so a refusal cannot be put down
        // to the balance, and the "not enough" message must stay hidden.
        progress->SetInt("coins", 100000);
        Open();
        // Counted after Open(), so keys the restore might write are not blamed on the call under
        // test.
        const auto keysBefore = progress->All().size();
        cl::SoundLogOf(scene->engine).clear();
        op(g());
        EXPECT_EQ(Key("coins"), 100000);
        EXPECT_EQ(progress->All().size(), keysBefore);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(cl::SoundLogOf(scene->engine).empty());
        EXPECT_FALSE(scene->notEnough->activeSelf());
        EXPECT_EQ(pics.skinLockMat.mainTexture, &pics.sceneBody);
        ExpectWheels(Tyre(0), Rim(0));
        EXPECT_FALSE(scene->logoObject->activeSelf());
    }
}

// ---- skins, colours and seats: preview, choose, back ----

TEST_F(GarageTest, ChoosingColourEightTintsTheBodyAndShowsTheDisplayDarker) {
    Open();
    // Choosing saves at once and sets SetColor while SetSkin reads 0, which is how the next
    // restore knows to apply a colour and not a skin.
    g().SkinColor(8);
    EXPECT_TRUE(BodyTinted({0, 218, 255, 0}, {53, 53, 53, 0}));
    EXPECT_EQ(Key("colorZ"), 8);
    EXPECT_EQ(Key("SetColor"), 1);
    EXPECT_EQ(Key("SetSkin"), 0);
    // Back while colour 8 is the chosen one gives the display its preview colour.
    g().backColor();
    EXPECT_TRUE(SameColor(pics.skinLockMat.color, {0, 218, 255, 0}));
    g().SkinLockColor(8);
    EXPECT_TRUE(SameColor(pics.skinLockMat.color, {0, 218, 255, 0}));
}

TEST_F(GarageTest, ColourFifteenResetsTheTexturesSetsNoTintAndIsSaved) {
    SetKeys({{"SetSkin", 1}, {"skinZ", 4}});
    Open();
    // The skin restored by Open() has already tinted the body 140, 140, 140, so the tint checked
    // below is the one that was there before; what colour 15 replaces is texture 4, by texture 0.
    g().SkinColor(15);
    EXPECT_TRUE(BodyWears(Skin(0), Skin(0)));
    EXPECT_TRUE(SameColor(pics.skinMat.color, {140, 140, 140, 255}));
    EXPECT_EQ(Key("colorZ"), 15);
    EXPECT_EQ(Key("SetColor"), 1);
    EXPECT_EQ(Key("SetSkin"), 0);
    EXPECT_EQ(VehicleSelection::selectcolor, 15);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GarageTest, BackAfterAPreviewShowsTheItemChosenInThisRunNotTheSavedOne) {
    SetKeys({{"SetSkin", 1}, {"skinZ", 5}});
    Open();
    // A preview touches the display material alone: the body keeps skin 5.
    g().SkinLockTex(7);
    EXPECT_TRUE(BodyWears(Skin(5), Skin(7)));
    g().backSkin();
    // Back uses the choice made in this run, and a restore does not count as one. Nothing was
    // chosen here, so the display gets skin 0 although 5 is saved and still on the body.
    EXPECT_TRUE(BodyWears(Skin(5), Skin(0)));
    EXPECT_EQ(Key("skinZ"), 5);
}

TEST_F(GarageTest, PreviewingAColourOverAChosenSkinPutsTextureZeroOnTheBodyForTheRun) {
    Open();
    g().SkinTex(5);
    // Unlike a skin preview, a colour preview also changes the chosen body: skin 5 gives way to
    // texture 0 on both materials.
    g().SkinLockColor(3);
    EXPECT_TRUE(BodyWears(Skin(0), Skin(0)));
    EXPECT_TRUE(SameColor(pics.skinLockMat.color, {13, 183, 0, 0}));
    g().backColor();
    EXPECT_EQ(pics.skinMat.mainTexture, Skin(0));
    // Back restores the neutral tint but not the texture, while the store still holds skin 5 as
    // the choice.
    EXPECT_TRUE(BodyTinted({140, 140, 140, 255}, {140, 140, 140, 255}));
    EXPECT_EQ(Key("skinZ"), 5);
    EXPECT_EQ(Key("SetSkin"), 1);
    // The saved skin returns with the next restore.
    Open();
    EXPECT_EQ(pics.skinMat.mainTexture, Skin(5));
}

TEST_F(GarageTest, OneClickedFlagServesSkinsColoursAndSeats) {
    Open();
    // The order matters. Both previews set the same flag, and the first back uses it up, so the
    // second back finds it cleared and changes nothing.
    g().SeatTex(2);
    g().SkinLockTex(7);
    g().SeatLockTex(4);
    g().backSeat();
    EXPECT_EQ(pics.seatLockMat.mainTexture, Seat(2));
    // The seat's back cleared the flag the skin preview set: the body display keeps skin 7.
    g().backSkin();
    EXPECT_EQ(pics.skinLockMat.mainTexture, Skin(7));
    EXPECT_EQ(pics.seatMat.mainTexture, Seat(2));
    EXPECT_EQ(Key("seatZ"), 2);
}

TEST_F(GarageTest, PreviewsHideTheFamilysBuyButtons) {
    Open();
    // The buy buttons start hidden, so they are switched on first; without that the checks below
    // would pass even if previews did nothing.
    for (auto* b : scene->skins.buy) b->SetActive(true);
    for (auto* b : scene->tyres.buy) b->SetActive(true);
    g().SkinLockTex(2);
    g().TyreLockTex(1);
    for (auto* b : scene->skins.buy) EXPECT_FALSE(b->activeSelf());
    for (auto* b : scene->tyres.buy) EXPECT_FALSE(b->activeSelf());
}

// ---- tyres, rims, logos ----

TEST_F(GarageTest, ATyreBoughtAfterItsPreviewIsSavedThoughBackShowsTheRunsChoice) {
    progress->SetInt("coins", 10000);
    Open();
    // Tyres have no separate display material: the preview changes the bus's own wheels.
    g().TyreLockTex(3);
    g().BuyTyreMethod(3);
    ExpectWheels(Tyre(3), Rim(0));
    EXPECT_EQ(Key("tyreSprite"), 3);
    EXPECT_EQ(Key("tyre3"), 1);
    // The purchase saves tyre 3 but does not make it this run's choice, so backTyre returns to
    // tyre 0. The saved 3 appears again with the next restore.
    EXPECT_EQ(VehicleSelection::selecttyre, 0);
    g().backTyre();
    ExpectWheels(Tyre(0), Rim(0));
    EXPECT_EQ(Key("tyreSprite"), 3);
    Open();
    ExpectWheels(Tyre(3), Rim(0));
}

TEST_F(GarageTest, RimsFollowTheTyresPattern) {
    progress->SetInt("coins", 10000);
    Open();
    // RimTex both saves rim 4 and makes it this run's choice, so back returns to it after the
    // preview of rim 2.
    g().RimTex(4);
    g().RimLockTex(2);
    ExpectWheels(Tyre(0), Rim(2));
    g().backRim();
    ExpectWheels(Tyre(0), Rim(4));
    EXPECT_EQ(Key("rimSprite"), 4);
    // No preview of rim 5 came before this; the purchase itself writes rimSprite.
    g().BuyRimMethod(5);
    EXPECT_EQ(Key("rimSprite"), 5);
    EXPECT_EQ(Key("rim5"), 1);
}

TEST_F(GarageTest, LogoBackHidesTheLogoUnlessOneWasChosenInThisRun) {
    // "logo2" makes a logo owned and sprite 1 is the saved picture, so the logo is visible at
    // first without having been chosen in this run.
    SetKeys({{"logo2", 1}, {"logoSprite", 1}, {"coins", 10000}});
    Open();
    EXPECT_TRUE(scene->logoObject->activeSelf());
    g().LogoLockTex(3);
    EXPECT_EQ(scene->logoRenderer->sprite, Logo(3));
    g().backLogo();
    EXPECT_FALSE(scene->logoObject->activeSelf());

    g().BuyLogoMethod(1);
    EXPECT_EQ(Key("logo1"), 1);
    // The numbering shifts here: buying logo 1 saves sprite 0, while selectlogo holds 1. Buying
    // does count as a choice of this run, unlike with tyres, so the later back shows sprite 0
    // instead of hiding the logo.
    EXPECT_EQ(Key("logoSprite"), 0);
    EXPECT_EQ(VehicleSelection::selectlogo, 1);
    g().LogoLockTex(4);
    g().backLogo();
    EXPECT_EQ(scene->logoRenderer->sprite, Logo(0));
}

// ---- design packs ----

TEST_F(GarageTest, DesignPreviewsStackAndBackKeepsOnlyOwnedPacks) {
    SetKeys({{"coins", 10000}});
    Open();
    // Each preview leaves the earlier packs on the bus, but the two purchase buttons belong to the
    // latest unowned pack, so those of pack 1 go away when pack 3 is shown.
    g().PersonalizeFun(1);
    g().PersonalizeFun(3);
    EXPECT_TRUE(scene->packs[1]->activeSelf());
    EXPECT_TRUE(scene->packs[3]->activeSelf());
    EXPECT_FALSE(scene->designBuy[1]->activeSelf());
    EXPECT_FALSE(scene->designUnlock[1]->activeSelf());
    EXPECT_TRUE(scene->designBuy[3]->activeSelf());
    EXPECT_TRUE(scene->designUnlock[3]->activeSelf());

    g().PersonalizeFun(2);
    g().BuyDesignMethod(2);
    // The method takes index 2 and the key is counted from 1, hence "Design3". The price uses up
    // all 10000 coins.
    EXPECT_EQ(Key("Design3"), 1);
    EXPECT_EQ(Key("coins"), 0);
    EXPECT_EQ(scene->youHave->text, "0");
    EXPECT_FALSE(scene->designBuy[2]->activeSelf());
    EXPECT_TRUE(scene->packs[2]->activeSelf());

    g().PersonalizeBack();
    // Packs 1 and 3 were previews and disappear; pack 2 is owned and stays.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(scene->packs[static_cast<std::size_t>(k)]->activeSelf(), k == 2) << k;
    // An owned pack previewed shows no buttons.
    g().PersonalizeFun(2);
    EXPECT_TRUE(scene->packs[2]->activeSelf());
    EXPECT_FALSE(scene->designBuy[2]->activeSelf());
    EXPECT_FALSE(scene->designUnlock[2]->activeSelf());
}

TEST_F(GarageTest, ShowStorePanelShowsOneAndHidesTheOthers) {
    Open();
    // The panel starts hidden and the others visible, so all three must change for the test to
    // pass.
    cl::GameObject* panel = scene->Hidden("panel");
    cl::GameObject* others[] = {scene->engine.CreateObject("a"), scene->engine.CreateObject("b")};
    g().storepanel = panel;
    g().storeOtherPanels = {others[0], others[1]};
    g().ShowStorePanel();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(others[0]->activeSelf());
    EXPECT_FALSE(others[1]->activeSelf());
}

// ---- the level's bus ----

struct LevelBus {
    cl::Engine engine;
    GameplayBusDesign* design;
    cl::GameObject* logoObject;
    cl::SpriteRenderer* logo;
    std::vector<cl::SpriteRenderer*> tyres, rims;
    std::vector<cl::GameObject*> packs;

    LevelBus(cl::Log& log, cl::ProgressStore& store, Catalogue& pics) {
        engine.SetLog(&log);
        engine.SetStore(&store);
        cl::GameObject* bus = engine.CreateObject("Bus");
        logoObject = engine.CreateObject("Logo", bus);
        // Logo and packs start hidden, so one that is visible afterwards was switched on by the
        // component.
        logoObject->SetActive(false);
        logo = engine.CreateObject("logo", logoObject)->AddComponent<cl::SpriteRenderer>();
        for (int w = 0; w < 4; ++w) {
            tyres.push_back(engine.CreateObject("tyre", bus)->AddComponent<cl::SpriteRenderer>());
            rims.push_back(engine.CreateObject("rim", bus)->AddComponent<cl::SpriteRenderer>());
        }
        for (int k = 0; k < 5; ++k) {
            packs.push_back(engine.CreateObject("pack", bus));
            packs.back()->SetActive(false);
        }
        design = bus->AddComponent<GameplayBusDesign>();
        design->LogoObject = logoObject;
        design->logoRenderer = logo;
        design->logos = Catalogue::Raw(pics.logos);
        design->tyres = Catalogue::Raw(pics.tyres);
        design->rims = Catalogue::Raw(pics.rims);
        design->tyreRenderer = {tyres.begin(), tyres.end()};
        design->rimRenderer = {rims.begin(), rims.end()};
        design->Personalize = {packs.begin(), packs.end()};
        // Run inside the constructor once all fields are set, so whoever builds a LevelBus gets it
        // already dressed.
        engine.Frame(kFrame);
    }
};

TEST_F(GarageTest, TheLevelsBusWearsTheSavedTyresRimsPacksAndLogo) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> keys;
        int tyre, rim;
        // Indexes from 0: the keys "Design2" and "Design5" show packs 1 and 4.
        std::vector<int> packs;
        int logo;  // -1: no logo shown
        std::size_t logLines;
    };
    // In the damaged save the tyre, rim and logo numbers each fall back to 0 and log one line,
    // which makes 3. The logo is still shown because "logo1" marks it as owned.
    const Case cases[] = {
        {"fresh", {}, 0, 0, {}, -1, 0},
        {"logo 4", {{"logo4", 1}, {"logoSprite", 3}}, 0, 0, {}, 3, 0},
        {"packs 2 and 5", {{"Design2", 1}, {"Design5", 1}, {"tyreSprite", 2}, {"rimSprite", 5}}, 2, 5, {1, 4}, -1, 0},
        {"damaged save", {{"tyreSprite", 99}, {"rimSprite", -4}, {"logo1", 1}, {"logoSprite", 12}}, 0, 0, {}, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        progress = cl::ProgressStore::OpenInMemory(log);
        SetKeys(c.keys);
        // Cleared before the bus is built, because its constructor already runs the frame that
        // logs.
        log.Clear();
        LevelBus bus(log, *progress, pics);
        for (auto* r : bus.tyres) EXPECT_EQ(r->sprite, Tyre(c.tyre));
        for (auto* r : bus.rims) EXPECT_EQ(r->sprite, Rim(c.rim));
        // Each of the five packs is compared with the list, so an extra visible pack fails as well
        // as a missing one.
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(bus.packs[k]->activeSelf(), std::find(c.packs.begin(), c.packs.end(), int(k)) != c.packs.end());
        EXPECT_EQ(bus.logoObject->activeSelf(), c.logo >= 0);
        // Without a logo the expected number is -1, which must not be used as an index.
        if (c.logo >= 0) {
            EXPECT_EQ(bus.logo->sprite, Logo(c.logo));
        }
        EXPECT_EQ(log.Lines().size(), c.logLines);
    }
}

}  // namespace
