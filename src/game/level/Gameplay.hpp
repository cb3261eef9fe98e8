#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "state/Prices.hpp"

namespace coachline {

// The level scene's controller: sets the chosen level up, keeps the coin label current
// and answers the pause, finish and navigation buttons.
class Gameplay : public cl::Component {
public:
    static constexpr const char* TypeName = "Gameplay";
    static constexpr float kPausedTimeScale = 0.1f;
    static constexpr float kLightPanelCloseSeconds = 0.6f;

    static inline cl::Ref<Gameplay> Instance;
    static inline bool EngineSoundOn = false;
    static inline bool Storecheck = false;
    static inline bool full = false;
    static inline bool half = false;
    static inline bool quarter = false;

    // Per level, indexed by MainMenu::LevelNumber.
    std::vector<cl::Ref<cl::GameObject>> Level;
    std::vector<cl::Ref<cl::GameObject>> PickStation;
    std::vector<cl::Ref<cl::GameObject>> dropStation;
    std::vector<cl::Ref<cl::GameObject>> position;

    cl::Ref<cl::GameObject> Map;
    cl::Ref<cl::GameObject> Bridge;
    cl::Ref<cl::GameObject> CompletePanel;
    cl::Ref<cl::GameObject> PausePanel;
    cl::Ref<cl::GameObject> ControlsCanvas;
    cl::Ref<cl::GameObject> Steeringhorn;
    cl::Ref<cl::GameObject> Buttonhorn;
    cl::Ref<cl::Text> Coins;
    cl::Ref<cl::GameObject> Bus;
    cl::Ref<cl::GameObject> turnOnEngine;

    // Dashboard: the light panel, the indicators and the control layout.
    cl::Ref<cl::GameObject> lightPanal;
    cl::Ref<cl::GameObject> Lightbtn;
    cl::Ref<cl::GameObject> LeftIndicatorbtn;
    cl::Ref<cl::GameObject> RightIndicatorbtn;
    cl::Ref<cl::GameObject> Buslight;          // child 0 the first light setting, child 1 the second
    cl::Ref<cl::GameObject> Indicatorlight;    // child 0 left, child 1 right
    std::vector<cl::Sprite*> Lights;           // headlight button: 0 panel closed, 1 open
    std::vector<cl::Sprite*> IndicatorLights;  // 0 right off, 1 left off, 2 right on, 3 left on
    // The fuel panel and its needle (GameplayFuel.cpp).
    cl::Ref<cl::GameObject> Fuelpanel;
    cl::Ref<cl::GameObject> FuelBtn;
    cl::Ref<cl::GameObject> nocoins;
    cl::Ref<cl::Image> healthBar;

    void Awake() override;
    void Start() override;
    void Update() override;

    void BusdoorOpen();
    void Engine();
    void EngineOn();
    void noteOff();
    void LevelComplete();
    void Pause();
    void Resume();
    void Restart();
    void home();
    void store();
    void Open_URL(std::string link);

    void HeadLight();
    void Lightpaneloff();
    void SlowLight();
    void DarkLight();
    void RightIndicator();
    void LeftIndicator();
    bool LeftIndicatorOn() const { return !leftIndicatorOff_; }
    bool RightIndicatorOn() const { return !rightIndicatorOff_; }
    void ChangeControlbtnz();
    void ChangeControlSteering();

    void FuelPanelActive();
    void FuelPanelClose();
    void Fuel100();
    void Fuel300();
    void Fuel500();
    void AddFuel500fromvedio();

    static void Describe(cl::TypeBuilder<Gameplay>& t);
    static void DescribeFuel(cl::TypeBuilder<Gameplay>& t);

private:
    // The chosen level's element of a per-level array; null, with a log line, when it has none.
    cl::GameObject* AtLevel(const std::vector<cl::Ref<cl::GameObject>>& list, const char* field, int level);
    void ApplyControlChoice();
    void PlaceBus(int level);
    void PlayClick();
    void HideTopBanners(bool includeLarge);
    void ShowBusLights(bool first, bool second);
    // Puts sprites[index] on the image of `button`; a log line when there is no such picture.
    void SetPicture(const cl::Ref<cl::GameObject>& button, const std::vector<cl::Sprite*>& sprites, std::size_t index,
                    const char* field);
    void ToggleIndicator(bool& off, std::size_t lamp, const cl::Ref<cl::GameObject>& button, std::size_t onPicture,
                         std::size_t offPicture);
    void UseLayout(cl::ControlLayout layout, int control, bool steeringHorn);
    bool lightPanelClosed_ = true;
    bool leftIndicatorOff_ = true;
    bool rightIndicatorOff_ = true;
    void BuyFuel(const FuelOffer& offer, bool& partialNeedle);
    void SetBusFrozen(bool frozen);
    bool busBodyWarned_ = false;  // FuelPanelActive repeats every frame: say it once
};

}  // namespace coachline
