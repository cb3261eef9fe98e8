/*
 * Runs the menu scene: it pays gifts and rewards, sells drivers and modes, moves between menu and
 * garage, and loads the level. Start restores what the save and the static one-shot flags ask for,
 * then Update keeps the coin labels current and pays a finished video. Buttons arrive through the
 * methods registered in Describe, many of them by way of MenuSelection's command strings.
 * Purchases and offers write the coins and their flag in one store transaction, then change the
 * visible objects. The statics outlive a scene load, which is how leaving the garage can reload
 * this scene and still be noticed by the next Start.
 */
#include "menu/MainMenu.hpp"

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ads/ADManager.hpp"
#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/scene/ContentFile.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "state/CoinBalance.hpp"
#include "state/ControlCodes.hpp"
#include "state/Modes.hpp"
#include "state/ProgressKeys.hpp"
#include "state/Scenes.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

// Seconds between starting the move to the garage and StoreCam swapping the cameras, so the
// animation is seen first.
constexpr float kStoreCamDelay = 1.1f;
// Seconds storepanel covers the view before BackStore reloads the scene.
constexpr float kBackStoreDelay = 1.0f;
constexpr float kStartPanelSeconds = 1.0f;
// LaodingCall waits this long after the banners and then kInterstitialWait after the interstitial,
// so a level starts loading about 0.5 + 2 = 2.5 seconds after Play.
constexpr float kBannerWait = 0.5f;
constexpr float kInterstitialWait = 2.0f;
// Each name is both a MenuSelection command and a required key of links.json; adding one here
// makes a file without it invalid.
constexpr std::array<const char*, 3> kLinkCommands = {"policy", "more", "rateus"};
// Pages only the free-money offers open; a file without them still serves the commands.
constexpr std::array<const char*, 2> kOfferLinks = {"video", "social"};

// Hire index i costs kDriverPrices[i] and is saved under "D" followed by i + 1.
constexpr std::array<int, MainMenu::kDrivers> kDriverPrices = {10100, 11500, 12000, 13300, 14200,
                                                               15000, 16600, 17600, 18900, 19900};

// The lock over each buyable mode's button, in the order of modes::kBuyableModes.
constexpr std::array<cl::Ref<cl::GameObject> MainMenu::*, modes::kBuyableModes.size()> kModeLocks = {
    &MainMenu::ModeLock1, &MainMenu::ModeLock2};

// Offer i: its flag key and the link it opens (none for the share offer, which only pays).
struct FreeMoneyOffer {
    const char* key;
    const char* link;
};
// The order is the button order in FreeMoneyButtons and the number passed to FreeMoney. Offer 2
// opens the same "more" address as the menu command.
constexpr std::array<FreeMoneyOffer, 4> kFreeMoneyOffers = {{{"yt", "video"}, {"fb", "social"}, {"inst", "more"},
                                                             {"share", nullptr}}};

using LinkTable = std::map<std::string, std::string, std::less<>>;

// An animator that FetchAnimators did not find is passed over, so the garage can still be entered
// and left without its animation.
void SetBool(const cl::Ref<cl::Animator>& a, const char* name, bool v) {
    if (a) a->SetBool(name, v);
}

bool IsSet(cl::ProgressStore& store, const std::string& key) { return store.GetInt(key) == 1; }

// A negative amount is a payment, and the callers compare the balance with the price first. This
// reads and then writes the balance, so a caller that also sets a flag opens its transaction
// before calling.
void AddCoins(cl::ProgressStore& store, int amount) {
    store.SetInt(keys::kCoins, CoinBalance(store.GetInt(keys::kCoins), amount));
}

// One bad entry makes the whole file bad: better no page than a guessed one.
LinkTable ReadLinks(const std::filesystem::path& file, const std::string& display, std::string& error) {
    // An empty table alone does not tell what happened: failure is reported through error, which
    // the caller checks.
    nlohmann::json doc;
    if (!cl::ReadJsonFile(file, display, doc, error)) return {};
    if (!doc.is_object()) {
        error = display + ": expected an object of web addresses, found " + cl::JsonTypeName(doc);
        return {};
    }
    LinkTable links;
    for (const char* key : kLinkCommands) {
        auto it = doc.find(key);
        if (it == doc.end()) {
            error = display + ": missing \"" + key + "\"";
            return {};
        }
        if (!it->is_string()) {
            error = display + ": /" + key + ": expected a web address, found " + cl::JsonTypeName(*it);
            return {};
        }
        links.emplace(key, it->get<std::string>());
    }
    for (const char* key : kOfferLinks) {
        auto it = doc.find(key);
        // An optional link may be absent, but one that is present with another type still fails
        // the whole file below.
        if (it == doc.end()) continue;
        if (!it->is_string()) {
            error = display + ": /" + key + ": expected a web address, found " + cl::JsonTypeName(*it);
            return {};
        }
        links.emplace(key, it->get<std::string>());
    }
    return links;
}

}  // namespace

// Brings the scene in line with the save and with the requests left in the statics. The gift is
// guarded by "onceOnce", and each one-shot flag is cleared as it is used, so a later load of the
// menu does not repeat it.
void MainMenu::Start() {
    // A level may have been left while paused.
    engine().SetTimeScale(1.0f);
    if (engine().hasStore() && engine().store().GetInt("onceOnce") == 0) {
        // The flag and the gift reach the save together: a kill between them would never pay it.
        cl::ProgressStore::Transaction gift(engine().store());
        engine().store().SetInt("onceOnce", 1);
        AddCoins(engine().store(), kStartingGift);
    }
    carNumber = 0;
    FetchAnimators();
    // A video that finished before the menu started is not paid here.
    ShowAd = false;
    // Set when the menu is to open in the garage instead of on its main page.
    if (Gameplay::Storecheck) {
        SetShown(Main, false);
        SetShown(Store, true);
        Gameplay::Storecheck = false;
    }
    // LeaveGarage set this before the reload; the overlay hides the fresh scene until StartMenu
    // removes it a second later.
    if (backStore) {
        SetShown(startpanel, true);
        Invoke("StartMenu", kStartPanelSeconds);
        backStore = false;
    }
    ShowHiredDrivers();
    ShowBoughtModes();
}

// Locks are hidden here but not shown, so a mode that is not bought keeps whatever state its lock
// has in the scene. Index i pairs a mode's save key with its lock in kModeLocks.
void MainMenu::ShowBoughtModes() {
    if (!engine().hasStore()) return;
    for (std::size_t i = 0; i < modes::kBuyableModes.size(); ++i)
        if (IsSet(engine().store(), modes::kBuyableModes[i].key)) SetShown(this->*kModeLocks[i], false);
}

// The labels are rewritten from the store each frame, so methods that change the coins need not
// refresh them.
void MainMenu::Update() {
    if (!engine().hasStore()) return;
    cl::ProgressStore& store = engine().store();
    // Read before the reward below is added, so a video's 3000 coins appear in the labels on the
    // next frame.
    const std::string coins = std::to_string(store.GetInt(keys::kCoins));
    if (totalCoins) totalCoins->text = coins;
    if (totalmoney) totalmoney->text = coins;
    // Clearing ShowAd after paying keeps the next frame from paying again. Without a store this
    // point is not reached and the flag stays set.
    if (ShowAd) {
        AddCoins(store, kVideoReward);
        SetShown(Money, true);
        ShowAd = false;
        ToolPlazaController::ToolAd = false;
    }
}

// The out references are bound to Cam and Door themselves, so assigning through them fills the
// members. A missing holder and a holder without an Animator both end as a null reference and one
// warning.
void MainMenu::FetchAnimators() {
    const struct {
        const cl::Ref<cl::GameObject>& holder;
        cl::Ref<cl::Animator>& out;
        const char* field;
    } fetches[] = {{StartCamera, Cam, "StartCamera"}, {BusDoor, Door, "BusDoor"}};
    for (const auto& f : fetches) {
        f.out = f.holder ? f.holder->GetComponent<cl::Animator>() : nullptr;
        if (!f.out)
            engine().log().Warn(std::string("MainMenu: '") + f.field + "' has no Animator; its animation is skipped");
    }
}

// Applies the saved hires to the buttons and badges. Saved numbers start at 1 and the arrays at 0,
// so "D1" belongs to element 0. Both objects must exist before either is touched, so a hire button
// does not vanish without its badge appearing.
void MainMenu::ShowHiredDrivers() {
    if (!engine().hasStore()) return;
    for (int n = 1; n <= kDrivers; ++n) {
        if (!IsSet(engine().store(), "D" + std::to_string(n))) continue;
        const auto i = static_cast<std::size_t>(n - 1);
        if (i >= DriverHire.size() || i >= DriverEmploye.size() || !DriverHire[i] || !DriverEmploye[i]) {
            engine().log().Error("MainMenu: driver " + std::to_string(n) +
                                 " is hired but 'DriverHire' or 'DriverEmploye' has no object for it; skipped");
            continue;
        }
        DriverHire[i]->SetActive(false);
        DriverEmploye[i]->SetActive(true);
    }
}

void MainMenu::PlayClick() {
    if (!ButtonSound) return;
    if (auto* source = ButtonSound->GetComponent<cl::AudioSource>()) source->Play();
}

// Looks the command up among the actions first and then among the links, stopping at the first
// match. An unknown command plays the click and does nothing else.
void MainMenu::MenuSelection(std::string command) {
    PlayClick();
    static constexpr struct {
        std::string_view name;
        void (MainMenu::*run)();
    } kActions[] = {
        {"selectCar", &MainMenu::EnterGarage},
        {"BackCar", &MainMenu::LeaveGarage},
        {"yes", &MainMenu::QuitGame},
        {"play", &MainMenu::Play},
    };
    for (const auto& a : kActions) {
        if (a.name == command) {
            (this->*a.run)();
            return;
        }
    }
    for (const char* link : kLinkCommands) {
        if (command == link) {
            // When links.json could not be used, the command is accepted but opens no page.
            if (auto url = ConfiguredLink(link)) Open_URL(*url);
            return;
        }
    }
}

// Starts the camera move and the closing door together; the actual change of cameras follows in
// StoreCam after 1.1 seconds.
void MainMenu::EnterGarage() {
    SetBool(Cam, "Menu", true);
    SetBool(Door, "doorclose", true);
    SetBool(Door, "dooropen", false);
    Invoke("StoreCam", kStoreCamDelay);
}

// Going back is a reload of the menu scene, not a reversed camera move. backStore has to be set
// before that reload, because the new scene's Start reads it to show startpanel.
void MainMenu::LeaveGarage() {
    backStore = true;
    Invoke("BackStore", kBackStoreDelay);
    SetBool(Door, "doorclose", false);
    SetBool(Door, "dooropen", true);
    SetShown(storepanel, true);
}

void MainMenu::QuitGame() { engine().Quit(); }

// LaodingCall spans several frames because of its waits, so it is started as a coroutine and this
// returns without waiting for the level.
void MainMenu::Play() { StartCoroutine("LaodingCall"); }

// Stores the number unchecked; Levels copes with one that has no descriptions.
void MainMenu::Modes(int index) { mode = index; }

// Chooses a level within the current mode, so Modes has to be called first: the mode decides which
// description array applies.
void MainMenu::Levels(int i) {
    const std::vector<cl::Ref<cl::GameObject>>* byMode[] = {&LevelDescription, &LevelDescription1, &LevelDescription2};
    const bool knownMode = mode >= 0 && mode < static_cast<int>(std::size(byMode));
    // There is no array to check the level against for such a mode, so the number is taken as it
    // is and no description changes.
    if (!knownMode) {
        LevelNumber = i;
        return;
    }
    const auto& descriptions = *byMode[mode];
    // The array's size is the number of levels on offer: with 10 descriptions, 0 to 9 are accepted
    // and 10 leaves both LevelNumber and the visible text alone.
    if (i < 0 || static_cast<std::size_t>(i) >= descriptions.size()) {
        engine().log().Error("MainMenu: level " + std::to_string(i) + " has no description in mode " +
                             std::to_string(mode) + " (" + std::to_string(descriptions.size()) +
                             " levels); the choice is unchanged");
        return;
    }
    LevelNumber = i;
    // Hiding the whole array first leaves one description visible whichever level was chosen
    // before.
    for (const auto& d : descriptions) SetShown(d, false);
    SetShown(descriptions[static_cast<std::size_t>(i)], true);
}

void MainMenu::StoreCam() {
    SetShown(StartCamera, false);
    SetShown(StoreCamera, true);
}

// Runs after LeaveGarage's delay; the scene it loads gets its own Start, which picks up backStore.
void MainMenu::BackStore() { engine().LoadScene(kMenuScene); }

void MainMenu::StartMenu() { SetShown(startpanel, false); }

void MainMenu::Open_URL(std::string link) {
    auto* opener = engine().Service<cl::UrlOpener>();
    if (!opener) {
        engine().log().Error("MainMenu: cannot open '" + link + "': no URL opener");
        return;
    }
    opener->Open(link, engine().log());
}

// The layout changes at once for the running engine and is then saved. Without a store the choice
// still works but is not kept.
void MainMenu::ChangeControlbtnz() {
    PlayClick();
    cl::ControlLayoutOf(engine()) = cl::ControlLayout::Buttons;
    if (engine().hasStore()) engine().store().SetInt(keys::kControl, kButtonControl);
}

void MainMenu::ChangeControlSteering() {
    PlayClick();
    cl::ControlLayoutOf(engine()) = cl::ControlLayout::SteeringWheel;
    if (engine().hasStore()) engine().store().SetInt(keys::kControl, kSteeringControl);
}

// Shows the ads and then loads the chosen level. The waits use real time, so the time scale cannot
// hold them up, and they run in full even when there is no ad manager.
cl::Coroutine MainMenu::LaodingCall() {
    if (ADManager* ads = ADManager::Instance()) {
        ads->ShowBannerTopLeft();
        ads->ShowBannerTopRightLarge();
    }
    co_await cl::WaitForSecondsRealtime{kBannerWait};
    // Looked up again instead of keeping the earlier pointer across the wait, during which the
    // manager may have gone.
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    co_await cl::WaitForSecondsRealtime{kInterstitialWait};
    engine().LoadScene(kLevelScene);
}

// Hires driver 0 to 9 if the coins suffice; index 2, for example, costs 12000 and is saved as
// "D3". A wrong index or a missing store gives the same message as too few coins, and nothing is
// written.
void MainMenu::DiverHiring(int hire) {
    PlayClick();
    if (hire < 0 || hire >= kDrivers || !engine().hasStore()) {
        SetShown(notEnoughMsg, true);
        return;
    }
    cl::ProgressStore& store = engine().store();
    const int price = kDriverPrices[static_cast<std::size_t>(hire)];
    if (store.GetInt(keys::kCoins) < price) {
        SetShown(notEnoughMsg, true);
        return;
    }
    {
        cl::ProgressStore::Transaction hiring(store);  // paid and hired, or neither
        AddCoins(store, -price);
        store.SetInt("D" + std::to_string(hire + 1), 1);
    }
    // The hire is already saved here, so a missing button or badge costs no more than its display.
    const auto i = static_cast<std::size_t>(hire);
    if (i < DriverHire.size()) SetShown(DriverHire[i], false);
    if (i < DriverEmploye.size()) SetShown(DriverEmploye[i], true);
}

void MainMenu::Driver() { ShowHiredDrivers(); }

// Unlocks a mode for kModePrice without selecting it: the local variable named mode hides the
// static one, which stays as Modes left it.
void MainMenu::BuyMode(int wanted) {
    const modes::BuyableMode* mode = modes::FindBuyableMode(wanted);
    if (!mode || !engine().hasStore()) {
        SetShown(notEnoughMsg, true);
        return;
    }
    cl::ProgressStore& store = engine().store();
    if (store.GetInt(keys::kCoins) < kModePrice) {
        SetShown(notEnoughMsg, true);
        return;
    }
    {
        cl::ProgressStore::Transaction unlock(store);  // paid and unlocked, or neither
        AddCoins(store, -kModePrice);
        store.SetInt(mode->key, 1);
    }
    // FindBuyableMode's result is taken as an element of kBuyableModes, so subtracting the array's
    // start gives its index. The second entry gives 1 and therefore ModeLock2.
    SetShown(this->*kModeLocks[static_cast<std::size_t>(mode - modes::kBuyableModes.data())], false);
}

// Pays when the offer is pressed and opens its page afterwards; the coins do not depend on the
// page opening.
void MainMenu::FreeMoney(int money) {
    PlayClick();
    if (money < 0 || money >= static_cast<int>(kFreeMoneyOffers.size()) || !engine().hasStore()) return;
    const auto i = static_cast<std::size_t>(money);
    const FreeMoneyOffer& offer = kFreeMoneyOffers[i];
    cl::ProgressStore& store = engine().store();
    {
        cl::ProgressStore::Transaction taken(store);  // paid once: the coins and the offer's flag go together
        AddCoins(store, kFreeMoney);
        store.SetInt(offer.key, 1);
    }
    if (i < FreeMoneyButtons.size()) SetShown(FreeMoneyButtons[i], false);
    // The share offer has a null link, so it pays and shows the popup without looking for an
    // address.
    if (offer.link) {
        if (auto url = ConfiguredLink(offer.link))
            Open_URL(*url);
        else
            engine().log().Warn(std::string("MainMenu: no address is configured for \"") + offer.link +
                                "\"; the offer pays without opening a page");
    }
    SetShown(Money, true);
}

// Hides the offers whose flags are saved, so those taken in an earlier run stay hidden. The loop
// stops at the shorter of the two lists, which allows a scene with fewer buttons than offers.
void MainMenu::FreeMoneyButton() {
    PlayClick();
    if (!engine().hasStore()) return;
    for (std::size_t i = 0; i < kFreeMoneyOffers.size() && i < FreeMoneyButtons.size(); ++i)
        if (IsSet(engine().store(), kFreeMoneyOffers[i].key)) SetShown(FreeMoneyButtons[i], false);
}

// Asks for the video and pays nothing itself; the reward comes from Update once ShowAd is set.
void MainMenu::ShowRewarded() {
    if (ADManager* ads = ADManager::Instance()) ads->ShowRewarded();
}

// Puts out all highlights before lighting one, so an index outside the list, such as -1, leaves
// them all dark.
void MainMenu::Topbtn(int glow) {
    PlayClick();
    for (const auto& g : TopButtonGlow) SetShown(g, false);
    if (glow >= 0 && static_cast<std::size_t>(glow) < TopButtonGlow.size())
        SetShown(TopButtonGlow[static_cast<std::size_t>(glow)], true);
}

// Reads the file at the first call and keeps the result. After a failure links_ holds an empty
// table instead of no value, so the file is not read again and its error is logged once.
std::optional<std::string> MainMenu::ConfiguredLink(std::string_view command) {
    if (!links_) {
        const std::filesystem::path& root = engine().assets().contentRoot;
        const std::filesystem::path file = root / "config" / "links.json";
        std::string error;
        links_ = ReadLinks(file, cl::ContentDisplayPath(root, file), error);
        if (!error.empty()) engine().log().Error("MainMenu: " + error + "; the web links open nothing");
    }
    // The table's std::less<> lets a string_view be looked up without building a std::string.
    auto it = links_->find(command);
    if (it == links_->end()) return std::nullopt;
    return it->second;
}

// The strings are the names scene data uses for these members, so a rename has to be made on both
// sides.
void MainMenu::Describe(cl::TypeBuilder<MainMenu>& t) {
    t.Field("StartCamera", &MainMenu::StartCamera)
        .Field("StoreCamera", &MainMenu::StoreCamera)
        .Field("Main", &MainMenu::Main)
        .Field("Store", &MainMenu::Store)
        .Field("storepanel", &MainMenu::storepanel)
        .Field("startpanel", &MainMenu::startpanel)
        .Field("BusDoor", &MainMenu::BusDoor)
        .Field("FreeMoneyButtons", &MainMenu::FreeMoneyButtons)
        .Field("DriverHire", &MainMenu::DriverHire)
        .Field("DriverEmploye", &MainMenu::DriverEmploye)
        .Field("TopButtonGlow", &MainMenu::TopButtonGlow)
        .Field("totalCoins", &MainMenu::totalCoins)
        .Field("totalmoney", &MainMenu::totalmoney)
        .Field("notEnoughMsg", &MainMenu::notEnoughMsg)
        .Field("ButtonSound", &MainMenu::ButtonSound)
        .Field("Money", &MainMenu::Money)
        .PerLevel("LevelDescription", &MainMenu::LevelDescription)
        .PerLevel("LevelDescription1", &MainMenu::LevelDescription1)
        .PerLevel("LevelDescription2", &MainMenu::LevelDescription2)
        .Field("ModeLock1", &MainMenu::ModeLock1)
        .Field("ModeLock2", &MainMenu::ModeLock2);
    // Invoke and StartCoroutine take their targets as strings, so "StoreCam", "BackStore",
    // "StartMenu" and "LaodingCall" must stay equal to the strings used above.
    t.Method("MenuSelection", &MainMenu::MenuSelection)
        .Method("Modes", &MainMenu::Modes)
        .Method("Levels", &MainMenu::Levels)
        .Method("StoreCam", &MainMenu::StoreCam)
        .Method("BackStore", &MainMenu::BackStore)
        .Method("StartMenu", &MainMenu::StartMenu)
        .Method("Open_URL", &MainMenu::Open_URL)
        .Method("ChangeControlbtnz", &MainMenu::ChangeControlbtnz)
        .Method("ChangeControlSteering", &MainMenu::ChangeControlSteering)
        .Method("DiverHiring", &MainMenu::DiverHiring)
        .Method("Driver", &MainMenu::Driver)
        .Method("BuyMode", &MainMenu::BuyMode)
        .Method("FreeMoney", &MainMenu::FreeMoney)
        .Method("FreeMoneyButton", &MainMenu::FreeMoneyButton)
        .Method("ShowRewarded", &MainMenu::ShowRewarded)
        .Method("Topbtn", &MainMenu::Topbtn)
        .Routine("LaodingCall", &MainMenu::LaodingCall);
}

}  // namespace coachline
