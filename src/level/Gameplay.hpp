#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The level scene's controller: sets the chosen level up, keeps the coin label current
// and answers the pause, finish and navigation buttons.
class Gameplay : public cl::Component {
public:
    static constexpr const char* TypeName = "Gameplay";
    static constexpr float kPausedTimeScale = 0.1f;

    static inline cl::Ref<Gameplay> Instance;
    static inline bool EngineSoundOn = false;
    static inline bool Storecheck = false;
    static inline bool full = false;
    static inline bool half = false;
    static inline bool quarter = false;
    static void ResetStatics() {
        Instance = nullptr;
        EngineSoundOn = false;
        Storecheck = false;
        full = false;
        half = false;
        quarter = false;
    }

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

    static void Describe(cl::TypeBuilder<Gameplay>& t);

private:
    // The chosen level's element of a per-level array; null, with a log line, when it has none.
    cl::GameObject* AtLevel(const std::vector<cl::Ref<cl::GameObject>>& list, const char* field, int level);
    void ApplyControlChoice();
    void PlaceBus(int level);
    void PlayClick();
    void HideTopBanners(bool includeLarge);
};

}  // namespace coachline
