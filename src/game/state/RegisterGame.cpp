/*
 * Fills the engine's shared type registry with the component types the game is built from, the
 * platform's first and then the game's own. RegisterAllTypes is the single way in: it fetches the
 * registry once and hands the same reference to each group function in turn. The groups follow the
 * part of the game a component serves, which is not always the folder its header sits in. The
 * lists are kept by hand, so a new component needs both its include and a line in one group.
 */
#include "traffic/TrafficCar.hpp"
#include "traffic/TrafficRoads.hpp"
#include "traffic/TrafficSetting.hpp"
#include "traffic/TrafficSystem.hpp"
#include "state/RegisterGame.hpp"

#include "ads/ADManager.hpp"
#include "ads/GameplayAds.hpp"
#include "assists/AssistsPanel.hpp"
#include "assists/ControlsList.hpp"
#include "assists/LargeControls.hpp"
#include "atmosphere/AudioSystem.hpp"
#include "atmosphere/AudioSystemSet.hpp"
#include "atmosphere/ClipCaption.hpp"
#include "atmosphere/WorldSoundVolume.hpp"
#include "atmosphere/Conversation.hpp"
#include "atmosphere/Lightning.hpp"
#include "atmosphere/LightningFlash.hpp"
#include "atmosphere/Rotation.hpp"
#include "atmosphere/SkyController.hpp"
#include "atmosphere/rainSpeed.hpp"
#include "garage/CarSpecs.hpp"
#include "garage/GarageWallet.hpp"
#include "garage/ShowroomFraming.hpp"
#include "garage/GameplayBusDesign.hpp"
#include "garage/VehicleSelection.hpp"
#include "level/Autopilot.hpp"
#include "level/BrakeKeys.hpp"
#include "level/BusEngineSound.hpp"
#include "level/BusUpgrades.hpp"
#include "level/CharacterMove.hpp"
#include "level/Conductor.hpp"
#include "level/ControlsHelp.hpp"
#include "level/ChosenControlMarks.hpp"
#include "level/CruiseLamp.hpp"
#include "level/EngineButtonLook.hpp"
#include "level/EngineHint.hpp"
#include "level/Gameplay.hpp"
#include "level/IgnoreCollisions.hpp"
#include "level/IndicatorCancel.hpp"
#include "level/Lights.hpp"
#include "level/LevelFinish.hpp"
#include "level/LevelSummary.hpp"
#include "level/ChaseCamera.hpp"
#include "level/LockRotation.hpp"
#include "level/MapUpright.hpp"
#include "level/PlayerScript.hpp"
#include "level/RoutePath.hpp"
#include "level/SignalIndicator.hpp"
#include "level/TurnCue.hpp"
#include "level/DrivingCues.hpp"
#include "level/StopAssist.hpp"
#include "level/ColourAssistLook.hpp"
#include "level/SitChar.hpp"
#include "level/Speedometer.hpp"
#include "level/TractorPoint.hpp"
#include "level/TrafficSignal.hpp"
#include "level/brake.hpp"
#include "level/dropCharPos.hpp"
#include "level/dropstop.hpp"
#include "menu/ChoiceHighlight.hpp"
#include "menu/ChoiceMemory.hpp"
#include "menu/DisplaySettings.hpp"
#include "menu/FinishedMarks.hpp"
#include "menu/HideAfter.hpp"
#include "menu/LockedModeNote.hpp"
#include "menu/MainMenu.hpp"
#include "menu/MenuCamera.hpp"
#include "menu/DailyClaimedMarks.hpp"
#include "menu/MenuPanel.hpp"
#include "menu/ModeScenes.hpp"
#include "menu/PickerController.hpp"
#include "menu/Profile.hpp"
#include "menu/ShareAndRate.hpp"
#include "menu/RG_RotateAround.hpp"
#include "menu/Timer24hrs.hpp"
#include "menu/dummy.hpp"
#include "platform/Registry.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/Vehicle.hpp"
#include "platform/walker/WaypointWalker.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "roadstops/CrossingArmGuard.hpp"
#include "roadstops/TrainsController.hpp"
#include "roadstops/dummyfuelbar.hpp"
#include "roadstops/fuelbar.hpp"

namespace coachline {

namespace {

// The menu, the garage and the ads.
void RegisterMenuTypes(cl::Registry& r) {
    // The call passes nothing but the type, so what the registry learns has to come from the class
    // itself, as with fuelbar's TypeName and Describe. The full class definition must be visible
    // here, hence the long include list.
    r.Register<ADManager>();
    r.Register<GameplayAds>();
    r.Register<MainMenu>();
    r.Register<MenuCamera>();
    r.Register<HideAfter>();
    r.Register<DisplaySettings>();
    r.Register<MenuPanel>();
    r.Register<DailyClaimedMarks>();
    r.Register<ChoiceHighlight>();
    r.Register<LockedModeNote>();
    r.Register<RG_RotateAround>();
    r.Register<Timer24hrs>();
    r.Register<Profile>();
    r.Register<PickerController>();
    r.Register<ModeScenes>();
    r.Register<ShareAndRate>();
    r.Register<VehicleSelection>();
    r.Register<CarSpecs>();
    r.Register<GarageWallet>();
    r.Register<ShowroomFraming>();
    r.Register<ChoiceMemory>();
    r.Register<FinishedMarks>();
}

// The road stops, the sky and the sound.
void RegisterWorldTypes(cl::Registry& r) {
    r.Register<ToolPlazaController>();
    r.Register<SkyController>();
    r.Register<rainSpeed>();
    r.Register<Lightning>();
    r.Register<LightningFlash>();
    r.Register<Rotation>();
    r.Register<TrainsController>();
    r.Register<CrossingArmGuard>();
    r.Register<AudioSystem>();
    r.Register<AudioSystemSet>();
    r.Register<Conversation>();
    r.Register<ClipCaption>();
    r.Register<WorldSoundVolume>();
    // These two share state through a static: dummyfuelbar's OnEnable reads fuelbar::Gethealth,
    // which fuelbar's Update refreshes. At a fraction of 0.05, for example, StartAngle picks the
    // first band and the needle is turned by 17 degrees.
    r.Register<fuelbar>();
    r.Register<dummyfuelbar>();
}

// The level: the bus, its riders, its controls and dashboard.
void RegisterLevelTypes(cl::Registry& r) {
    // Grouped by use: this header comes from the garage folder and the next one from the menu
    // folder, yet both are registered with the level.
    r.Register<GameplayBusDesign>();
    r.Register<dummy>();
    // fuelbar and dummyfuelbar, from the group before, reach this component through
    // Gameplay::Instance and test it for null, so neither needs a Gameplay to be running.
    r.Register<Gameplay>();
    r.Register<TractorPoint>();
    r.Register<LockRotation>();
    r.Register<MapUpright>();
    r.Register<ChaseCamera>();
    r.Register<IgnoreCollisions>();
    r.Register<PlayerScript>();
    r.Register<RoutePath>();
    r.Register<SitChar>();
    r.Register<Conductor>();
    r.Register<dropCharPos>();
    r.Register<CharacterMove>();
    r.Register<dropstop>();
    r.Register<Lights>();
    r.Register<brake>();
    r.Register<ControlsHelp>();
    r.Register<Autopilot>();
    r.Register<BusEngineSound>();
    r.Register<BusUpgrades>();
    r.Register<LevelSummary>();
    r.Register<Speedometer>();
    r.Register<IndicatorCancel>();
    r.Register<LevelFinish>();
    r.Register<BrakeKeys>();
    r.Register<SignalIndicator>();
    r.Register<TurnCue>();
    r.Register<EngineButtonLook>();
    r.Register<CruiseLamp>();
    r.Register<EngineHint>();
    r.Register<ChosenControlMarks>();
}

// The traffic.
void RegisterTrafficTypes(cl::Registry& r) {
    // Its header lives in the level folder, but it is listed with the traffic.
    r.Register<TrafficSignal>();
    r.Register<TrafficRoads>();
    r.Register<TrafficCar>();
    r.Register<TrafficSystem>();
    r.Register<TrafficSetting>();
}

// The assists.
void RegisterAssistTypes(cl::Registry& r) {
    // Registered whether or not the player has switched an assist on. The saved flags are not
    // consulted here, so changing one during play calls for no new registration.
    r.Register<DrivingCues>();
    r.Register<StopAssist>();
    r.Register<ColourAssistLook>();
    r.Register<AssistsPanel>();
    r.Register<ControlsList>();
    r.Register<LargeControls>();
}

}  // namespace

// The first call does all the work and later ones return at once, so several callers may each ask
// for the types without entering them twice. The flag is a plain bool with no lock, so calls from
// different threads must not overlap.
void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made from inside one of them would return instead of
    // starting the lists again.
    done = true;
    cl::Registry& r = cl::Registry::Get();
    // The platform's groups go in ahead of the game's, whose fields refer to their types: fuelbar
    // holds a cl::Image and TrainsController holds cl::Animator references.
    cl::RegisterPhysicsTypes(r);
    cl::RegisterRenderTypes(r);
    cl::RegisterUiTypes(r);
    cl::RegisterAudioTypes(r);
    cl::RegisterAnimationTypes(r);
    cl::RegisterVehicleTypes(r);
    cl::RegisterWalkerTypes(r);
    // The group functions sit in the unnamed namespace, so they can be reached only from here; a
    // new group has no effect until it is called in this run.
    RegisterMenuTypes(r);
    RegisterWorldTypes(r);
    RegisterLevelTypes(r);
    RegisterTrafficTypes(r);
    RegisterAssistTypes(r);
}

}  // namespace coachline
