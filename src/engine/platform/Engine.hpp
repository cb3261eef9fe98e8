#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/Component.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Registry.hpp"
#include "platform/Time.hpp"

namespace cl {

class ProgressStore;

// A scene checked and ready to build: Prepare() refuses a bad file before anything is
// unloaded, so nothing half-loads.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    virtual void Instantiate(Engine& engine) = 0;
};

class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::unique_ptr<PreparedScene> Prepare(int index, std::string& error) = 0;
};

class PhysicsSystem;  // platform/physics/Physics.hpp

// Screen size in pixels; headless runs use 1280 x 720, the desktop backend the window's.
struct Screen {
    int width = 1280;
    int height = 720;
    // Pixels along each edge that a notch, rounded corners or a gesture bar keep from the
    // player's fingers: the UI anchors its controls inside them; backgrounds run under them.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    Insets safeArea;
    // Fingers are all the player has: no keys, no mouse, no pad.
    bool touchOnly = false;
};

enum class FogMode { Linear, Exponential, ExponentialSquared };
template <>
struct EnumNames<FogMode> {
    static constexpr std::array<std::string_view, 3> names{"linear", "exponential", "exponentialSquared"};
};

struct RenderSettings {
    bool fog = false;
    Color32 fogColor{128, 128, 128, 255};
    FogMode fogMode = FogMode::Linear;
    float fogDensity = 0.01f;        // the exponential modes
    float fogStartDistance = 0.0f;   // linear
    float fogEndDistance = 300.0f;
    Color32 ambientLight{80, 80, 90, 255};
    class Material* skybox = nullptr;
};

// The engine: the objects of the running scene, time, the scheduler, scene loads and the
// services the game stands on. One per process run (tests build their own).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; game statics such as ADManager::Instance() reach it here.
    static Engine* Current();

    // ---- the frame ----
    // Runs one frame of `realDelta` seconds of real time, in the documented order.
    void Frame(float realDelta);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    float timeScale() const { return time_.timeScale; }
    // Kept within 0 .. Time::maximumTimeScale (a NaN reads as 0).
    void SetTimeScale(float s);

    // Empty when the object and component lists agree and nothing destroyed is reachable from
    // them (the tree, the hook lists, pending starts, timed calls, routines); else the first
    // fault. The sanitizer build checks it after every frame.
    std::string Validate() const;

    // Called after LateUpdate of each frame, before OnGUI: the backend draws here.
    std::function<void()> renderHook;

    // ---- objects ----
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* obj);     // at the end of the frame
    void Destroy(Component* c);        // at the end of the frame
    void DontDestroyOnLoad(GameObject* obj);

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // How many objects were ever made: a list gathered from objects() while this stays the
    // same can only have lost members (names and tags are given as an object is made).
    std::uint64_t objectsMade() const { return objectsMade_; }
    // Likewise for components() and the components ever added.
    std::uint64_t componentsAdded() const { return componentsAdded_; }
    std::vector<GameObject*> Roots() const;
    GameObject* Find(std::string_view path) const;            // "/Root/Child" or "Root/Child"
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;  // active, scene order
    // First live instance of a registered type, shown or hidden.
    Component* FirstInstance(std::string_view typeName) const;
    std::size_t CountInstances(std::string_view typeName) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto* c : components_)
            if (auto* t = CastTo<T>(c); t && !c->destroyed_ && (includeInactive || c->gameObject().activeInHierarchy()))
                return t;
        return nullptr;
    }
    const std::vector<Component*>& components() const { return components_; }

    // ---- scenes ----
    void SetSceneSource(std::shared_ptr<SceneSource> src) { sceneSource_ = std::move(src); }
    void LoadScene(int index);  // takes effect at the end of the frame
    // Loads at once outside a frame (boot, tests). Inside a frame or a scene build the running
    // scripts must outlive their hook, so the checked scene waits for the frame's end. False
    // with a log line when refused.
    bool LoadSceneNow(int index);
    int sceneIndex() const { return sceneIndex_; }
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    bool sceneLoadPending() const { return requestedScene_ >= 0; }
    bool buildingScene() const { return building_; }
    std::vector<std::function<void(int)>> sceneLoadedHooks;

    // ---- services ----
    Log& log() { return *log_; }
    void SetLog(Log* log) { log_ = log ? log : &ownLog_; }
    ProgressStore& store() { return *store_; }
    const ProgressStore& store() const { return *store_; }
    bool hasStore() const { return store_ != nullptr; }
    void SetStore(ProgressStore* s) { store_ = s; }
    Random& random() { return random_; }
    PhysicsSystem* physics() { return physics_.get(); }
    void SetPhysics(std::unique_ptr<PhysicsSystem> p);
    RenderSettings& renderSettings() { return renderSettings_; }
    AssetLibrary& assets() { return assets_; }
    Screen screen;

    template <class T>
    T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void Provide(std::shared_ptr<T> s) { services_[std::type_index(typeid(T))] = std::move(s); }

    // Application-level requests the backend acts on.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    int sleepTimeout = 0;  // -1: never sleep

    // ---- physics events (from the PhysicsSystem, after a step) ----
    void DispatchTriggerEnter(Collider& self, Collider& other);
    void DispatchTriggerExit(Collider& self, Collider& other);
    void DispatchCollision(Collider& self, const Collision& c);

    // ---- scheduler internals used by Component ----
    void ScheduleInvoke(Component& c, std::string_view method, float delay, float rate, bool repeat);
    void CancelInvokes(Component& c, std::string_view method);  // empty: all
    bool HasInvoke(const Component& c, std::string_view method) const;
    void StartRoutine(Component& c, Coroutine routine);
    void StopRoutines(Component& c);
    std::size_t RunningRoutines() const;

    // Wakes and enables what a component needs when added outside a scene build.
    void OnComponentAdded(Component& c);
    void QueueStart(Component& c);

private:
    struct Invocation;
    struct Routine;

    // The components with one per-frame hook, in creation order.
    struct HookList {
        Component::Hook hook;
        void (Component::*call)();
        std::vector<Component*> components;
    };

    void RunFixedSteps();
    void RunHook(HookList& list);
    std::array<HookList*, 4> HookLists() { return {&fixedUpdates_, &updates_, &lateUpdates_, &guis_}; }
    void ApplyRequestedSceneLoad();
    void ForgetDestroyedComponents();
    void RunStarts();
    void RunInvokes();
    void RunRoutines(bool endOfFrame);
    void FlushDestroys();
    void DestroyNow(GameObject* obj);
    // Every root and all below it, with one sweep of the engine's lists for the lot.
    void DestroyNow(const std::vector<GameObject*>& roots);
    void ApplySceneLoad(std::unique_ptr<PreparedScene> prepared, int index);
    void ForEachListener(Collider& self, const std::function<void(Component&)>& fn);

    Time time_;
    double fixedAccumulator_ = 0.0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t objectsMade_ = 0;
    std::uint64_t componentsAdded_ = 0;
    std::vector<Component*> components_;
    HookList fixedUpdates_{Component::kFixedUpdate, &Component::FixedUpdate, {}};
    HookList updates_{Component::kUpdate, &Component::Update, {}};
    HookList lateUpdates_{Component::kLateUpdate, &Component::LateUpdate, {}};
    HookList guis_{Component::kOnGUI, &Component::OnGUI, {}};
    std::vector<Component*> pendingStart_;
    std::vector<Invocation> invocations_;
    std::vector<std::unique_ptr<Routine>> routines_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::shared_ptr<SceneSource> sceneSource_;
    int requestedScene_ = -1;
    std::unique_ptr<PreparedScene> requestedPrepared_;  // a LoadSceneNow deferred to the frame's end
    int busy_ = 0;                                     // inside Frame() or a scene build
    int sceneIndex_ = -1;
    std::uint64_t sceneLoads_ = 0;
    bool building_ = false;
    bool quitRequested_ = false;
    Log ownLog_;  // this run's own: a new engine starts with an empty log
    Log* log_ = &ownLog_;
    ProgressStore* store_ = nullptr;
    Random random_;
    std::unique_ptr<PhysicsSystem> physics_;
    RenderSettings renderSettings_;
    AssetLibrary assets_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace cl
