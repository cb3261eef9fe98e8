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

    static inline int mode = 0;
    static inline int LevelNumber = 0;
    static inline int carNumber = 0;
    static inline bool backStore = false;
    static inline bool ShowAd = false;


    // Fetched on the first frame from StartCamera and BusDoor.
    cl::Ref<cl::Animator> Cam;
    cl::Ref<cl::Animator> Door;

    cl::Ref<cl::GameObject> StartCamera;
    cl::Ref<cl::GameObject> StoreCamera;
    cl::Ref<cl::GameObject> Main;
    cl::Ref<cl::GameObject> Store;
    cl::Ref<cl::GameObject> storepanel;
    cl::Ref<cl::GameObject> startpanel;
    cl::Ref<cl::GameObject> BusDoor;
    std::vector<cl::Ref<cl::GameObject>> FreeMoneyButtons;
    std::vector<cl::Ref<cl::GameObject>> DriverHire;
    std::vector<cl::Ref<cl::GameObject>> DriverEmploye;
    std::vector<cl::Ref<cl::GameObject>> TopButtonGlow;
    cl::Ref<cl::Text> totalCoins;
    cl::Ref<cl::Text> totalmoney;
    cl::Ref<cl::GameObject> notEnoughMsg;
    cl::Ref<cl::GameObject> ButtonSound;
    cl::Ref<cl::GameObject> Money;
    // Per level, one array per mode.
    std::vector<cl::Ref<cl::GameObject>> LevelDescription;
    std::vector<cl::Ref<cl::GameObject>> LevelDescription1;
    std::vector<cl::Ref<cl::GameObject>> LevelDescription2;
    cl::Ref<cl::GameObject> ModeLock1;
    cl::Ref<cl::GameObject> ModeLock2;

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
