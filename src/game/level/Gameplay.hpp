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

    static inline cl::Ref<Gameplay> Instance;  // the level controller of the running level scene
    static inline bool EngineSoundOn = false;  // the bus's engine sound may play; not reset at level start
    static inline bool Storecheck = false;     // one-shot request: open the garage when the menu scene starts
    static inline bool full = false;           // a refill asks the fuel panel's needle to turn to full
    static inline bool half = false;           // a refill asks the fuel panel's needle to turn to half
    static inline bool quarter = false;        // a refill asks the fuel panel's needle to turn to a quarter

    // Per level, indexed by MainMenu::LevelNumber.
    std::vector<cl::Ref<cl::GameObject>> Level;  // each level's content root; only the chosen one is shown
    // Pick-up station of each level; element LevelNumber is shown at start.
    std::vector<cl::Ref<cl::GameObject>> PickStation;
    // Drop-off station of each level; element LevelNumber is shown at start.
    std::vector<cl::Ref<cl::GameObject>> dropStation;
    // Start marker of each level; the bus takes its position and rotation.
    std::vector<cl::Ref<cl::GameObject>> position;

    cl::Ref<cl::GameObject> Map;             // the mini-map display
    cl::Ref<cl::GameObject> Bridge;          // a bridge of the scene, hidden when the level is level 7
    cl::Ref<cl::GameObject> CompletePanel;   // the level-complete panel
    cl::Ref<cl::GameObject> PausePanel;      // the pause panel
    cl::Ref<cl::GameObject> ControlsCanvas;  // the canvas with the on-screen driving controls of the vehicle kit
    cl::Ref<cl::GameObject> Steeringhorn;    // the horn button of the steering-wheel layout
    cl::Ref<cl::GameObject> Buttonhorn;      // the horn button of the buttons layout
    cl::Ref<cl::Text> Coins;                 // shows the coin balance
    cl::Ref<cl::GameObject> Bus;             // the bus; carries the rigid body that the vehicle kit drives
    cl::Ref<cl::GameObject> turnOnEngine;    // the hint that asks the player to start the engine

    // Dashboard: the light panel, the indicators and the control layout.
    cl::Ref<cl::GameObject> lightPanal;         // the light panel the headlight button opens
    cl::Ref<cl::GameObject> Lightbtn;           // the headlight button
    cl::Ref<cl::GameObject> LeftIndicatorbtn;   // the left indicator button, whose image changes
    cl::Ref<cl::GameObject> RightIndicatorbtn;  // the right indicator button, whose image changes
    cl::Ref<cl::GameObject> Buslight;          // child 0 the first light setting, child 1 the second
    cl::Ref<cl::GameObject> Indicatorlight;    // child 0 left, child 1 right
    std::vector<cl::Sprite*> Lights;           // headlight button: 0 panel closed, 1 open
    std::vector<cl::Sprite*> IndicatorLights;  // 0 right off, 1 left off, 2 right on, 3 left on
    // The fuel panel and its needle (GameplayFuel.cpp).
    cl::Ref<cl::GameObject> Fuelpanel;  // the fuel panel with its three offers
    cl::Ref<cl::GameObject> FuelBtn;    // the fuel button shown at fuel stops
    cl::Ref<cl::GameObject> nocoins;    // the message object shown when coins are too few
    cl::Ref<cl::Image> healthBar;       // the fuel panel's needle, turned back when the panel closes

    void Awake() override;
    void Start() override;
    void Update() override;

    void BusdoorOpen();
    void Engine();
    void EngineOn();
    void noteOff();
    void LevelComplete();
    void Pause();
    // Back to the level's speed: the player's game speed (GameSpeed), not necessarily full speed.
    void Resume();
    // The time scale the level runs at when not paused.
    float LevelSpeed() const;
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
