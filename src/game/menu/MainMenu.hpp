#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The menu scene's controller. Its statics carry the player's choices into the level.
class MainMenu : public cl::Component {
public:
    static constexpr const char* TypeName = "MainMenu";
    static constexpr int kStartingGift = 5000;
    static constexpr int kVideoReward = 3000;
    static constexpr int kDrivers = 10;
    static constexpr int kModePrice = 70000;
    static constexpr int kFreeMoney = 3000;

    static inline int mode = 0;  // game mode chosen in the menu, 0, 1 or 2
    // Level chosen in the menu; 0-based index into every per-level array of the level scene.
    static inline int LevelNumber = 0;
    static inline int carNumber = 0;  // bus number used as suffix of the upgrade keys
    // One-shot request: the menu scene is being reloaded because the garage was left.
    static inline bool backStore = false;
    static inline bool ShowAd = false;  // a rewarded video finished; the menu pays its reward

    // Fetched on the first frame from StartCamera and BusDoor.
    cl::Ref<cl::Animator> Cam;   // controller of StartCamera, which moves between menu and garage
    cl::Ref<cl::Animator> Door;  // controller of BusDoor; bools "doorclose" and "dooropen"

    cl::Ref<cl::GameObject> StartCamera;  // the menu camera (carries Cam)
    cl::Ref<cl::GameObject> StoreCamera;  // the garage camera
    cl::Ref<cl::GameObject> Main;         // root of the main menu
    cl::Ref<cl::GameObject> Store;        // root of the garage
    cl::Ref<cl::GameObject> storepanel;   // overlay shown while the garage is being left
    cl::Ref<cl::GameObject> startpanel;  // overlay shown for 1 second after the menu scene was reloaded from the garage
    cl::Ref<cl::GameObject> BusDoor;     // the door of the showroom bus (carries Door)
    // The offer buttons: 0 video channel, 1 social page, 2 developer's store page, 3 share.
    std::vector<cl::Ref<cl::GameObject>> FreeMoneyButtons;
    std::vector<cl::Ref<cl::GameObject>> DriverHire;     // the hire button of driver 0 to 9
    std::vector<cl::Ref<cl::GameObject>> DriverEmploye;  // the badge that marks driver 0 to 9 as employed
    std::vector<cl::Ref<cl::GameObject>> TopButtonGlow;  // the highlight of each top tab button
    cl::Ref<cl::Text> totalCoins;                        // shows the coin balance (as totalmoney does)
    cl::Ref<cl::Text> totalmoney;                        // shows the coin balance (as totalCoins does)
    cl::Ref<cl::GameObject> notEnoughMsg;  // message object telling the player that the coins do not suffice
    cl::Ref<cl::GameObject> ButtonSound;   // its audio source plays the click sound
    cl::Ref<cl::GameObject> Money;         // popup telling the player that coins were received
    // Per level, one array per mode.
    std::vector<cl::Ref<cl::GameObject>> LevelDescription;   // mode 0's level descriptions; element i describes level i
    std::vector<cl::Ref<cl::GameObject>> LevelDescription1;  // mode 1's level descriptions; element i describes level i
    std::vector<cl::Ref<cl::GameObject>> LevelDescription2;  // mode 2's level descriptions; element i describes level i
    cl::Ref<cl::GameObject> ModeLock1;                       // the lock over mode 1's button
    cl::Ref<cl::GameObject> ModeLock2;                       // the lock over mode 2's button

    void Start() override;
    void Update() override;

    void MenuSelection(std::string command);
    void Modes(int index);
    void Levels(int i);
    void StoreCam();
    void BackStore();
    void StartMenu();
    void Open_URL(std::string link);
    void ChangeControlbtnz();
    void ChangeControlSteering();
    cl::Coroutine LaodingCall();

    void DiverHiring(int hire);
    void Driver();
    void BuyMode(int mode);
    void FreeMoney(int money);
    void FreeMoneyButton();
    void ShowRewarded();
    void Topbtn(int glow);

    static void Describe(cl::TypeBuilder<MainMenu>& t);

private:
    void PlayClick();
    void FetchAnimators();
    void ShowHiredDrivers();
    void ShowBoughtModes();
    void EnterGarage();
    void LeaveGarage();
    void QuitGame();
    void Play();
    // The address configured for a link command ("policy", "more", "rateus"), read once.
    std::optional<std::string> ConfiguredLink(std::string_view command);

    // Read at the first link command; an empty table when the file was bad.
    std::optional<std::map<std::string, std::string, std::less<>>> links_;
};

}  // namespace coachline
