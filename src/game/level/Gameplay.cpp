#include "level/Gameplay.hpp"

#include "ads/ADManager.hpp"
#include "level/LevelLedger.hpp"
#include "level/PlayerScript.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "roadstops/fuelbar.hpp"
#include "state/Assists.hpp"
#include "state/ControlCodes.hpp"
#include "state/ProgressKeys.hpp"
#include "state/Scenes.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

// Compared with the level number that also indexes the per-level lists from zero, so 7 means their
// eighth entry.
constexpr int kBridgelessLevel = 7;

}  // namespace

void Gameplay::Awake() { Instance = this; }

void Gameplay::Start() {
    engine().SetTimeScale(LevelSpeed());
    engine().sleepTimeout = -1;
    full = false;
    half = false;
    quarter = false;
    Storecheck = false;
    LevelLedger::Clear();
    // A level left with the engine running must not sound the next level's engine before it is started.
    EngineSoundOn = false;
    ApplyControlChoice();

    const int level = MainMenu::LevelNumber;
    if (level == kBridgelessLevel) SetShown(Bridge, false);
    PlaceBus(level);
    const struct {
        const std::vector<cl::Ref<cl::GameObject>>& list;
        const char* field;
    } shownAtStart[] = {{Level, "Level"}, {PickStation, "PickStation"}, {dropStation, "dropStation"}};
    for (const auto& entry : shownAtStart)
        if (cl::GameObject* o = AtLevel(entry.list, entry.field, level)) o->SetActive(true);
    HideTopBanners(true);
}

void Gameplay::Update() {
    // The balance is read from the store every frame, so coins added elsewhere appear without a
    // notification.
    if (!Coins || !engine().hasStore()) return;
    Coins->text = std::to_string(engine().store().GetInt(keys::kCoins));
}

// Returns null, with an error naming the list, both for an index outside it and for an empty slot.
// With 5 entries the last valid level is 4, so level 5 is reported and skipped. Callers must test
// the result.
cl::GameObject* Gameplay::AtLevel(const std::vector<cl::Ref<cl::GameObject>>& list, const char* field, int level) {
    if (level < 0 || static_cast<std::size_t>(level) >= list.size()) {
        engine().log().Error("Gameplay: level " + std::to_string(level) + " is outside '" + field + "' (" +
                             std::to_string(list.size()) + " entries); skipped");
        return nullptr;
    }
    cl::GameObject* o = list[static_cast<std::size_t>(level)].get();
    if (!o)
        engine().log().Error("Gameplay: '" + std::string(field) + "' has no object for level " + std::to_string(level) +
                             "; skipped");
    return o;
}

void Gameplay::ApplyControlChoice() {
    if (!engine().hasStore()) return;
    const int control = engine().store().GetInt(keys::kControl);
    if (control != kSteeringControl && control != kButtonControl) return;
    // The kit shows the saved layout too, so the horn shown is always the layout's own.
    cl::ControlLayoutOf(engine()) =
        control == kSteeringControl ? cl::ControlLayout::SteeringWheel : cl::ControlLayout::Buttons;
    SetShown(Steeringhorn, control == kSteeringControl);
    SetShown(Buttonhorn, control == kButtonControl);
}

// Copies the marker's position and rotation to the bus. With no marker or no bus, nothing is
// moved.
void Gameplay::PlaceBus(int level) {
    cl::GameObject* marker = AtLevel(position, "position", level);
    if (!marker) return;
    if (!Bus) {
        engine().log().Error("Gameplay: no Bus to place at the start of level " + std::to_string(level));
        return;
    }
    Bus->transform().SetPosition(marker->transform().position());
    Bus->transform().SetRotation(marker->transform().rotation());
}

void Gameplay::PlayClick() {
    if (auto* click = gameObject().GetComponent<cl::AudioSource>()) click->Play();
}

// The large banner is touched only when includeLarge is true, which Start alone passes; the other
// callers leave it as it is.
void Gameplay::HideTopBanners(bool includeLarge) {
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    ads->HideBannerTopLeft();
    ads->HideBannerTopRight();
    if (includeLarge) ads->HideBannerTopRightLarge();
}

void Gameplay::BusdoorOpen() {
    if (PlayerScript::Instance) PlayerScript::Instance->doorOpen();
}

void Gameplay::Engine() {
    EngineSoundOn = true;
    cl::Rigidbody* body = Bus ? Bus->GetComponent<cl::Rigidbody>() : nullptr;
    if (!body) {
        engine().log().Error("Gameplay: the Bus has no Rigidbody to release");
        return;
    }
    // A kinematic body ignores forces, so the bus cannot be driven until this is cleared.
    body->isKinematic = false;
}

// The call is made by name, so the string has to match the one registered in Describe.
void Gameplay::EngineOn() { Invoke("noteOff", 1.0f); }

void Gameplay::noteOff() { SetShown(turnOnEngine, false); }

void Gameplay::LevelComplete() {
    EngineSoundOn = false;
    SetShown(CompletePanel, true);
    SetShown(ControlsCanvas, false);
    SetShown(Map, false);
    // Hides the roots of all levels rather than looking up the current one, so no index is needed
    // and empty slots raise no error here.
    for (const auto& root : Level) SetShown(root, false);
}

void Gameplay::Pause() {
    PlayClick();
    engine().SetTimeScale(kPausedTimeScale);
    SetShown(PausePanel, true);
    SetShown(ControlsCanvas, false);
    SetShown(Map, false);
    // Saves the fuel as it stands at the pause, so the stored value is current even if the player
    // leaves from the pause panel.
    if (engine().hasStore()) engine().store().SetFloat(keys::kFuelValue, fuelbar::health);
}

void Gameplay::Resume() {
    PlayClick();
    // Back to the player's game speed, not to full speed.
    engine().SetTimeScale(LevelSpeed());
    SetShown(PausePanel, false);
    SetShown(ControlsCanvas, true);
    SetShown(Map, true);
    HideTopBanners(false);
}

float Gameplay::LevelSpeed() const {
    return assists::LevelTimeScale(engine().hasStore() ? &engine().store() : nullptr);
}

void Gameplay::Restart() {
    PlayClick();
    engine().LoadScene(kLevelScene);
}

void Gameplay::home() {
    PlayClick();
    engine().LoadScene(kMenuScene);
    HideTopBanners(false);
}

void Gameplay::store() {
    PlayClick();
    engine().LoadScene(kMenuScene);
    // Tells this exit apart from home, which loads the same scene. Start clears it when a level
    // begins.
    Storecheck = true;
    HideTopBanners(false);
}

void Gameplay::Open_URL(std::string link) {
    auto* opener = engine().Service<cl::UrlOpener>();
    if (!opener) {
        engine().log().Error("Gameplay: cannot open '" + link + "': no URL opener");
        return;
    }
    opener->Open(link, engine().log());
}

// ---------------------------------------------------------------- dashboard

void Gameplay::HeadLight() {
    if (lightPanelClosed_) {
        lightPanelClosed_ = false;
        // The panel is activated before its animation is asked to play. Opening it lights no lamp;
        // SlowLight and DarkLight do that.
        SetShown(lightPanal, true);
        if (auto* anim = lightPanal ? lightPanal->GetComponent<cl::Animation>() : nullptr) anim->Play("headlight");
        SetPicture(Lightbtn, Lights, 1, "Lights");
    } else {
        lightPanelClosed_ = true;
        if (auto* anim = lightPanal ? lightPanal->GetComponent<cl::Animation>() : nullptr) anim->Play("headlightback");
        // The panel stays active for the length of this delay so the closing animation can be
        // seen, while the lamps go out at once. Lightpaneloff then hides the panel and restores
        // the button's picture.
        Invoke("Lightpaneloff", kLightPanelCloseSeconds);
        ShowBusLights(false, false);
    }
}

void Gameplay::Lightpaneloff() {
    SetShown(lightPanal, false);
    SetPicture(Lightbtn, Lights, 0, "Lights");
}

void Gameplay::SlowLight() { ShowBusLights(true, false); }

void Gameplay::DarkLight() { ShowBusLights(false, true); }

// Right uses lamp 1 with pictures 2 (on) and 0 (off), left uses lamp 0 with pictures 3 and 1, so
// IndicatorLights needs four entries.
void Gameplay::RightIndicator() { ToggleIndicator(rightIndicatorOff_, 1, RightIndicatorbtn, 2, 0); }

void Gameplay::LeftIndicator() { ToggleIndicator(leftIndicatorOff_, 0, LeftIndicatorbtn, 3, 1); }

void Gameplay::ChangeControlbtnz() { UseLayout(cl::ControlLayout::Buttons, kButtonControl, false); }

void Gameplay::ChangeControlSteering() { UseLayout(cl::ControlLayout::SteeringWheel, kSteeringControl, true); }

// Sets both lamps on every call, so choosing one beam also puts out the other.
void Gameplay::ShowBusLights(bool first, bool second) {
    if (!Buslight) return;
    if (cl::GameObject* lamp = Buslight->Child(0)) lamp->SetActive(first);
    if (cl::GameObject* lamp = Buslight->Child(1)) lamp->SetActive(second);
}

// An index past the list is logged and the old picture stays. A missing button or Image is passed
// over silently.
void Gameplay::SetPicture(const cl::Ref<cl::GameObject>& button, const std::vector<cl::Sprite*>& sprites,
                          std::size_t index, const char* field) {
    if (index >= sprites.size()) {
        engine().log().Error("Gameplay: '" + std::string(field) + "' has no picture " + std::to_string(index) + " (" +
                             std::to_string(sprites.size()) + " entries)");
        return;
    }
    if (auto* image = button ? button->GetComponent<cl::Image>() : nullptr) image->sprite = sprites[index];
}

// The flag comes by reference, so each side keeps its own state and switching one does not cancel
// the other. If off is true, it becomes false, the lamp is activated and onPicture is shown.
void Gameplay::ToggleIndicator(bool& off, std::size_t lamp, const cl::Ref<cl::GameObject>& button,
                               std::size_t onPicture, std::size_t offPicture) {
    off = !off;
    if (cl::GameObject* o = Indicatorlight ? Indicatorlight->Child(lamp) : nullptr) o->SetActive(!off);
    SetPicture(button, IndicatorLights, off ? offPicture : onPicture, "IndicatorLights");
}

void Gameplay::UseLayout(cl::ControlLayout layout, int control, bool steeringHorn) {
    PlayClick();
    cl::ControlLayoutOf(engine()) = layout;
    if (engine().hasStore()) engine().store().SetInt(keys::kControl, control);
    SetShown(Steeringhorn, steeringHorn);
    SetShown(Buttonhorn, !steeringHorn);
}

void Gameplay::Describe(cl::TypeBuilder<Gameplay>& t) {
    t.PerLevel("Level", &Gameplay::Level)
        .PerLevel("PickStation", &Gameplay::PickStation)
        .PerLevel("dropStation", &Gameplay::dropStation)
        .PerLevel("position", &Gameplay::position)
        .Field("Map", &Gameplay::Map)
        .Field("Bridge", &Gameplay::Bridge)
        .Field("CompletePanel", &Gameplay::CompletePanel)
        .Field("PausePanel", &Gameplay::PausePanel)
        .Field("ControlsCanvas", &Gameplay::ControlsCanvas)
        .Field("Steeringhorn", &Gameplay::Steeringhorn)
        .Field("Buttonhorn", &Gameplay::Buttonhorn)
        .Field("Coins", &Gameplay::Coins)
        .Field("Bus", &Gameplay::Bus)
        .Field("turnOnEngine", &Gameplay::turnOnEngine)
        .Field("lightPanal", &Gameplay::lightPanal)
        .Field("Lightbtn", &Gameplay::Lightbtn)
        .Field("LeftIndicatorbtn", &Gameplay::LeftIndicatorbtn)
        .Field("RightIndicatorbtn", &Gameplay::RightIndicatorbtn)
        .Field("Buslight", &Gameplay::Buslight)
        .Field("Indicatorlight", &Gameplay::Indicatorlight)
        .Field("Lights", &Gameplay::Lights)
        .Field("IndicatorLights", &Gameplay::IndicatorLights);
    // noteOff and Lightpaneloff are also called through Invoke by these names, so renaming one
    // here means changing its Invoke string too.
    t.Method("BusdoorOpen", &Gameplay::BusdoorOpen)
        .Method("Engine", &Gameplay::Engine)
        .Method("EngineOn", &Gameplay::EngineOn)
        .Method("noteOff", &Gameplay::noteOff)
        .Method("LevelComplete", &Gameplay::LevelComplete)
        .Method("Pause", &Gameplay::Pause)
        .Method("Resume", &Gameplay::Resume)
        .Method("Restart", &Gameplay::Restart)
        .Method("home", &Gameplay::home)
        .Method("store", &Gameplay::store)
        .Method("Open_URL", &Gameplay::Open_URL)
        .Method("HeadLight", &Gameplay::HeadLight)
        .Method("Lightpaneloff", &Gameplay::Lightpaneloff)
        .Method("SlowLight", &Gameplay::SlowLight)
        .Method("DarkLight", &Gameplay::DarkLight)
        .Method("RightIndicator", &Gameplay::RightIndicator)
        .Method("LeftIndicator", &Gameplay::LeftIndicator)
        .Method("ChangeControlbtnz", &Gameplay::ChangeControlbtnz)
        .Method("ChangeControlSteering", &Gameplay::ChangeControlSteering);
    DescribeFuel(t);
}

}  // namespace coachline
