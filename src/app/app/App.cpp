#include "app/App.hpp"

#include <unistd.h>

#include <optional>

#include "app/DrivingService.hpp"
#include "level/Gameplay.hpp"
#include "menu/DisplaySettings.hpp"
#include "state/GameKeys.hpp"
#include "assists/AssistsPanel.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "platform/ads/AdConfig.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/content/ContentReader.hpp"
#include "platform/input/DrivingKeys.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/services/DeviceClock.hpp"
#include "platform/services/ImagePicker.hpp"
#include "platform/services/ShareSheet.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/store/DataDir.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/store/SaveFolder.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

namespace {
// Scenario and demo runs start their device clock here, so dates repeat run to run:
// 2026-01-05 09:00:00 UTC; it then runs on with the frames' real time.
constexpr std::time_t kHeadlessClockStart = 1767603600;
}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    // The window first; then scripts, which may touch the store in their last hooks.
    presenter_.reset();
    // The store's last word (changes it could not save) outlives the engine's log.
    std::optional<cl::Log> last;
    if (engine_ && store_) store_->SetLog(last.emplace(engine_->log()));
    engine_.reset();
    store_.reset();
}

bool App::Boot(std::string& error) {
    RegisterAllTypes();
    // Every run starts from the game's initial statics, whatever ran before it in this process.
    ResetStatics();
    engine_ = std::make_unique<cl::Engine>();
    cl::Engine& e = *engine_;
    e.log().SetEcho(options_.quiet ? nullptr : stderr);
    e.random().Seed(options_.seed);
    e.screen.safeArea = options_.safeArea;
    e.screen.touchOnly = options_.touchOnly;

    e.assets().contentRoot = options_.contentRoot;
    if (!e.assets().LoadFile(options_.contentRoot / "assets.json", error)) return false;
    auto source = cl::JsonSceneSource::Create(options_.contentRoot, e.assets(), error);
    if (!source) return false;
    e.SetSceneSource(source);

    const std::filesystem::path dataDir = options_.dataDir.empty() ? cl::DefaultDataDir() : options_.dataDir;
    store_ = options_.inMemoryStore ? cl::ProgressStore::OpenInMemory(e.log())
                                    : cl::ProgressStore::Open(cl::SaveFolder(dataDir, options_.oldDataDir, e.log()), e.log());
    e.SetStore(store_.get());
    // The write-ahead log is folded into the store between scenes, never during a frame.
    e.sceneLoadedHooks.push_back([this](int) { store_->Checkpoint(); });

    e.SetPhysics(cl::CreateBulletPhysics(e));

    e.Provide(std::make_shared<cl::AdConfig>(cl::LoadAdConfig(options_.contentRoot / "config" / "ads.json", e.log())));
    ads_ = std::make_shared<cl::LocalAdNetwork>(e.log());
    ads_->SetHouseAds(cl::LoadHouseAds(options_.contentRoot / "ads" / "house_ads.json", e.log()));
    e.Provide(ads_);
    ui_ = std::make_shared<cl::EventSystem>(e);
    e.Provide(ui_);
    simulatedClock_.reset();
    if (options_.systemClock) {
        clock_ = std::make_shared<cl::SystemClock>();
    } else {
        simulatedClock_ = std::make_shared<cl::SimulatedClock>(kHeadlessClockStart);
        clock_ = simulatedClock_;
    }
    e.Provide<cl::DeviceClock>(clock_);
    urls_ = std::make_shared<cl::RecordingUrlOpener>();
    e.Provide<cl::UrlOpener>(urls_);
    e.Provide<scenario::DrivingHooks>(std::make_shared<DrivingService>(e));
    keyboard_ = std::make_shared<cl::Keyboard>();
    e.Provide(keyboard_);
    gamepad_ = std::make_shared<cl::Gamepad>();
    e.Provide(gamepad_);
    e.Provide(std::make_shared<cl::KeyTable>(GameKeys()));
    picker_ = std::make_shared<cl::RecordingImagePicker>();
    e.Provide<cl::ImagePicker>(picker_);
    share_ = std::make_shared<cl::RecordingShareSheet>();
    e.Provide<cl::ShareSheet>(share_);
    return true;
}

bool App::Autopilot(bool on, std::string& error) {
    auto* driver = engine_->Service<scenario::DrivingHooks>();
    if (!driver) {
        error = "no driving service";
        return false;
    }
    return driver->Autopilot(on, error);
}

bool App::Start() {
    // The window draws the first frame as the player last chose.
    DisplaySettings::Restore(*engine_);
    // The player's assists (the text size) and remapped keys, before the first frame too.
    AssistsPanel::Restore(*engine_);
    if (!engine_->LoadSceneNow(0)) return false;
    Frame();
    return true;
}

void App::Frame(float seconds) {
    ads_->Tick(engine_->time().unscaledTime);
    picker_->Tick();
    // The window's pointer and fingers since the last frame, then the keys' and pad's buttons.
    ui_->DispatchPosted();
    cl::DrivingKeys::PressButtons(*engine_);
    engine_->Frame(seconds);
    // The simulated device clock runs on with the frame's real time, as the game's own does.
    if (simulatedClock_) simulatedClock_->Pass(engine_->time().unscaledDeltaTime);
    // Pointer and key edges seen by this frame's scripts are spent; the window's events (in
    // Present) and a scenario's (between frames) are the next frame's.
    ui_->BeginFrame();
    urls_->Poll(engine_->log());
    keyboard_->BeginFrame();
    gamepad_->BeginFrame();
    if (presenter_) presenter_->Present();
}

void App::EnterBackground() {
    // A level left mid-drive is found paused; one already paused or finished stays as it is,
    // and the menu has nothing to pause.
    if (Gameplay* level = Gameplay::Instance.get()) {
        const auto shown = [](const cl::Ref<cl::GameObject>& o) { return o && o->activeSelf(); };
        if (!shown(level->PausePanel) && !shown(level->CompletePanel)) level->Pause();
    }
    // The music and the engine's sound hold their place until the game is seen again.
    if (auto* audio = engine_->Service<cl::AudioBackend>(); audio && !inBackground_) audio->PauseAll();
    inBackground_ = true;
    // A phone may end a backgrounded app without another word.
    store_->Flush();
}

void App::EnterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (auto* audio = engine_->Service<cl::AudioBackend>()) audio->ResumeAll();
}

void App::Terminating() { store_->Flush(); }

void App::ContextLost() {
    if (presenter_) presenter_->ContextLost();
}

void App::ContextRestored() {
    if (presenter_) presenter_->ContextRestored();
}

void App::SetUrlOpener(std::shared_ptr<cl::UrlOpener> urls) {
    urls_ = std::move(urls);
    engine_->Provide<cl::UrlOpener>(urls_);
}

const std::vector<cl::StaticValue>& App::statics() const { return Statics(); }

std::filesystem::path FindContentRoot(const std::filesystem::path& exe) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("COACHLINE_CONTENT"); env && *env) return env;
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(exe, ec).parent_path();
    for (const fs::path& candidate : {dir / "content", dir.parent_path() / "content", dir.parent_path() / "share/coachline/content"})
        if (cl::Content().Exists(candidate / "scenes" / "scenes.json")) return candidate;
    return fs::path(COACHLINE_SOURCE_DIR) / "content";
}

}  // namespace coachline
