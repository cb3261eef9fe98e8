/*
 * Runs the object world one frame at a time: Frame advances the clocks, then calls component
 * hooks, timed calls and coroutines in a fixed order, and ends by freeing what was destroyed and
 * applying a requested scene load. objects_ owns the game objects, while the component, hook and
 * start lists hold raw pointers into them, so destruction is queued and those lists are swept
 * before memory goes. Timed calls and routines also carry a life token that expires with their
 * component. busy_ makes scene loads asked for by running scripts wait, and building_ holds back
 * Awake until a new scene is complete.
 */
#include "platform/Engine.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/audio/PlayedSound.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/DisplayOptions.hpp"
#include "platform/vehicle/ControlLayout.hpp"

namespace cl {

namespace {
// The engine constructed last takes this slot, and a destructor clears it only if it still names
// that engine, so destroying an older one leaves the newer one current.
Engine* gCurrent = nullptr;
// Waits and timed calls compare accumulated float frame times; this keeps 30 frames of
// 1/60 s equal to half a second.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// One pending timed call. The target pointer may be used only while life has not expired, because
// the component can be freed before the call falls due.
struct Engine::Invocation {
    Component* target;
    std::weak_ptr<void> life;
    std::string method;
    // Scaled game time, compared with time_.time, so timed calls stand still while the time scale
    // is 0.
    double due;
    float rate;
    bool repeat;
    // Marks the entry for removal instead of erasing it, since a cancel can come from inside
    // RunInvokes, which walks the list by index.
    bool dead = false;
};

// A started coroutine and the moment its current wait began. Each is allocated on its own, so its
// address holds when routines_ grows.
struct Engine::Routine {
    Coroutine co;
    Component* owner;
    std::weak_ptr<void> life;
    // The three began fields are reset after each resume, so a wait is measured from the point
    // where the coroutine last paused.
    double beganScaled = 0;
    double beganReal = 0;
    std::uint64_t beganFrame = 0;
    bool stopped = false;
    // True while the coroutine is on the call stack. RunRoutines does not erase such an entry, as
    // that would free a coroutine that is still executing.
    bool running = false;
};

Engine::Engine() {
    gCurrent = this;
    // The settings and records every run has, each a service so only their readers see them.
    Provide(std::make_shared<SoundLog>());
    Provide(std::make_shared<DisplayOptions>());
    Provide(std::make_shared<ControlLayoutChoice>());
}

// These accessors dereference the service without a null check, relying on the constructor having
// provided it.
std::vector<PlayedSound>& SoundLogOf(Engine& engine) { return engine.Service<SoundLog>()->played; }
const std::vector<PlayedSound>& SoundLogOf(const Engine& engine) { return engine.Service<SoundLog>()->played; }
DisplayOptions& DisplayOf(Engine& engine) { return *engine.Service<DisplayOptions>(); }
const DisplayOptions& DisplayOf(const Engine& engine) { return *engine.Service<DisplayOptions>(); }
ControlLayout& ControlLayoutOf(Engine& engine) { return engine.Service<ControlLayoutChoice>()->layout; }
ControlLayout ControlLayoutOf(const Engine& engine) { return engine.Service<ControlLayoutChoice>()->layout; }

Engine::~Engine() {
    // Held above 0 so a LoadSceneNow from a teardown hook only records a request and does not
    // build a scene in a dying engine.
    ++busy_;
    // Scripts see their objects go as at a scene unload.
    DestroyNow(Roots());
    // Objects go before physics_, so teardown hooks can still reach the physics system.
    objects_.clear();
    routines_.clear();
    physics_.reset();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::Current() { return gCurrent; }

// Takes ownership and frees any earlier system. With null, RunFixedSteps still runs the fixed
// hooks but simulates nothing.
void Engine::SetPhysics(std::unique_ptr<PhysicsSystem> p) { physics_ = std::move(p); }

// ---------------------------------------------------------------- the frame

void Engine::Frame(float realDelta) {
    ++busy_;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    // The cap applies before the scale, so a long stall moves game time by a bounded amount while
    // unscaledTime takes it in full. At scale 0.5, a 0.02 s frame under the cap adds 0.01 s.
    time_.deltaTime = std::min(realDelta, Time::maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    RunFixedSteps();
    // Starts come before the update hook, so a component queued before this point gets Start and
    // its first Update in the same frame.
    RunStarts();
    RunHook(updates_);
    RunInvokes();
    RunRoutines(false);
    RunHook(lateUpdates_);
    if (renderHook) renderHook();
    RunHook(guis_);
    // The second pass resumes only routines waiting for the end of the frame, after drawing and
    // GUI. FlushDestroys follows, so they still see objects destroyed during this frame.
    RunRoutines(true);
    FlushDestroys();
    --busy_;
    // Comes after busy_ drops and the hooks have returned, so no hook of the old scene is still
    // running when its objects are freed.
    ApplyRequestedSceneLoad();
#ifdef COACHLINE_SANITIZE
    // The checked build stops at the first frame that leaves the engine's lists disagreeing.
    if (const std::string fault = Validate(); !fault.empty()) {
        log().Error("engine: " + fault);
        std::abort();
    }
#endif
}

void Engine::ApplyRequestedSceneLoad() {
    if (requestedScene_ < 0) return;
    const int index = requestedScene_;
    // Cleared before the load, so a scene requested by an Awake of the new scene is kept for the
    // end of a later frame instead of being wiped here.
    requestedScene_ = -1;
    std::unique_ptr<PreparedScene> prepared = std::move(requestedPrepared_);
    std::string error;
    // A scene already checked by LoadSceneNow is used as it is; a plain LoadScene is prepared only
    // now. If that fails, the current scene stays.
    if (!prepared) prepared = sceneSource_ ? sceneSource_->Prepare(index, error) : nullptr;
    if (!prepared)
        log().Error(error.empty() ? "scene " + std::to_string(index) + " cannot be loaded: no scene source" : error);
    else
        ApplySceneLoad(std::move(prepared), index);
}

void Engine::RunHook(HookList& list) {
    // Indexes, not iterators: a hook may add components, which join the list's end.
    const auto& cs = list.components;
    // The size is read again on each pass, so a component added by a hook is reached in this same
    // walk, though the started_ test skips it until its Start has run.
    for (std::size_t i = 0; i < cs.size(); ++i) {
        Component* c = cs[i];
        if (c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) (c->*list.call)();
    }
}

// Reads destroyed_ through the raw pointers, so it must run before the components are freed.
void Engine::ForgetDestroyedComponents() {
    auto gone = [](Component* c) { return c->destroyed_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
    for (HookList* list : HookLists())
        list->components.erase(std::remove_if(list->components.begin(), list->components.end(), gone),
                               list->components.end());
}

void Engine::SetTimeScale(float s) {
    // The test is false for NaN as well as for zero and negatives, so all of them give 0; infinity
    // ends at the maximum.
    time_.timeScale = s > 0 ? std::min(s, Time::maximumTimeScale) : 0.0f;
}

// Spends scaled time in equal steps and carries the rest over. If the step were 0.02, an
// accumulator of 0.05 would give two steps and leave 0.01. The tolerance can let a step run
// slightly early and leave the accumulator just below zero.
void Engine::RunFixedSteps() {
    fixedAccumulator_ += time_.deltaTime;
    for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= Time::fixedDeltaTime; ++steps) {
        // With the step limit reached and time still owed, the backlog is dropped. Otherwise a
        // slow frame would owe more steps to the next, which would become slower still.
        if (steps == Time::maximumFixedSteps) {
            fixedAccumulator_ = 0.0;
            break;
        }
        fixedAccumulator_ -= Time::fixedDeltaTime;
        time_.fixedTime += Time::fixedDeltaTime;
        // Set around both the fixed hooks and the physics step, so code called from either can
        // tell it runs on fixed time.
        time_.inFixedStep = true;
        RunHook(fixedUpdates_);
        if (physics_) physics_->Step(Time::fixedDeltaTime);
        time_.inFixedStep = false;
    }
}

void Engine::QueueStart(Component& c) {
    // Keeps Start to one call per component: a component that is disabled and enabled again before
    // its Start is not queued twice.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void Engine::RunStarts() {
    std::vector<Component*> batch;
    // Swapping the list out lets Start queue more components without disturbing the loop; those
    // wait for the next frame.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        // Cleared before the checks, so a component skipped here for being inactive can be queued
        // again by a later QueueStart.
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    ++objectsMade_;
    GameObject* o = objects_.back().get();
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    // During a scene build the active state is left alone, and ApplySceneLoad settles it through
    // RefreshHierarchy once the whole tree exists. Outside a build an object takes its parent's
    // state, and a root is active.
    if (!building_) o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return o;
}

// Enters the component in the engine's lists at once, even during a scene build, but wakes it only
// outside a build and on an active object.
void Engine::OnComponentAdded(Component& c) {
    components_.push_back(&c);
    ++componentsAdded_;
    for (HookList* list : HookLists())
        if (c.hooks_ & list->hook) list->components.push_back(&c);
    if (building_) return;
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;
    c.awoken_ = true;
    c.Awake();
    // Checked after Awake, because Awake may disable the component, deactivate its object or
    // already have brought on OnEnable.
    if (c.enabled_ && o.activeInHierarchy() && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
        QueueStart(c);
    }
}

// Only queues: destroyed_ stays false and the object keeps working until FlushDestroys. Null or an
// already destroyed object is ignored.
void Engine::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    destroyQueue_.push_back(obj);
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    componentDestroyQueue_.push_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    while (obj->parent()) obj = obj->parent();
    obj->dontDestroyOnLoad = true;
}

void Engine::FlushDestroys() {
    // OnDisable and OnDestroy may destroy more things, so the queues are swapped out and the loop
    // repeats until both are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            StopRoutines(*c);
            // OnDisable is called only to match an earlier OnEnable, and OnDestroy only after
            // Awake, so a component that was never woken goes silently.
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            // The component and hook lists let go of c before the erase below frees it, as that
            // erase drops the owning pointer.
            ForgetDestroyedComponents();
            auto& list = c->gameObject_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        DestroyNow(objs);
    }
}

void Engine::DestroyNow(GameObject* root) { DestroyNow(std::vector<GameObject*>{root}); }

void Engine::DestroyNow(const std::vector<GameObject*>& roots) {
    // Each root with everything below it, in turn: hooks first, then the flags, so hooks
    // still see the tree. The engine's lists are swept once for all of them.
    std::vector<GameObject*> doomed, stack;
    for (GameObject* root : roots) {
        doomed.clear();
        stack.assign(1, root);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skips objects already taken with an earlier root. With a parent and its child both
            // in roots, the parent's turn dooms both and the child's turn finds nothing, so no
            // hook runs twice.
            if (o->destroyed_) continue;
            doomed.push_back(o);
            for (auto* ch : o->children_) stack.push_back(ch);
        }
        // OnDisable goes through the whole subtree before the first OnDestroy, so each OnDestroy
        // sees its tree already disabled.
        for (GameObject* o : doomed) {
            for (auto& c : o->components_) {
                if (c->destroyed_) continue;
                StopRoutines(*c);
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                }
            }
        }
        for (GameObject* o : doomed) {
            for (auto& c : o->components_) {
                if (c->destroyed_) continue;
                if (c->awoken_) c->OnDestroy();
                c->destroyed_ = true;
            }
            o->destroyed_ = true;
            o->activeInHierarchy_ = false;
        }
    }
    for (GameObject* root : roots) {
        // A root is unlinked only from a parent that survives; a destroyed parent is freed in this
        // call, and its child list with it.
        if (GameObject* p = root->parent_; p && !p->destroyed_) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
        }
    }
    ForgetDestroyedComponents();
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Component* c) { return c->destroyed_; }),
                        pendingStart_.end());
    // Frees the objects and the components they own, so it comes last, after the sweeps above have
    // read destroyed_ through raw pointers.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }), objects_.end());
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->parent() && !o->destroyed_) roots.push_back(o.get());
    return roots;
}

// Matches the first part against root names and passes the rest to FindPath: "Root/Child/Leaf"
// looks for "Root", then "Child/Leaf" below it. If several roots share the name, each is tried
// until one has the path. Inactive roots count too.
GameObject* Engine::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent() || o->destroyed_ || o->name != rootName) continue;
        if (slash == std::string_view::npos) return o.get();
        if (GameObject* found = o->FindPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    // Scene order is depth first from the roots.
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack;
    auto roots = Roots();
    // Pushed in reverse so the first is popped first. With roots A and B, and C and D under A, the
    // visits run A, C, D, B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skips the children as well, since nothing below an inactive object is active in the
        // hierarchy.
        if (!o->activeInHierarchy()) continue;
        if (o->tag == tag) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

Component* Engine::FirstInstance(std::string_view typeName) const {
    for (auto* c : components_)
        if (!c->destroyed_ && c->typeName() == typeName) return c;
    return nullptr;
}

std::size_t Engine::CountInstances(std::string_view typeName) const {
    std::size_t n = 0;
    for (auto* c : components_)
        if (!c->destroyed_ && c->typeName() == typeName) ++n;
    return n;
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(int index) {
    requestedScene_ = index;
    requestedPrepared_.reset();
}

bool Engine::LoadSceneNow(int index) {
    std::string error;
    // Preparing comes before any unloading, so a refusal leaves the running scene and any earlier
    // request untouched.
    auto prepared = sceneSource_ ? sceneSource_->Prepare(index, error) : nullptr;
    if (!prepared) {
        log().Error(error.empty() ? "scene " + std::to_string(index) + " cannot be loaded: no scene source" : error);
        return false;
    }
    if (busy_ > 0) {
        requestedScene_ = index;
        requestedPrepared_ = std::move(prepared);
        return true;
    }
    ApplySceneLoad(std::move(prepared), index);
    return true;
}

void Engine::ApplySceneLoad(std::unique_ptr<PreparedScene> prepared, int index) {
    // Raised for the whole load, so a LoadSceneNow from an Awake or a loaded hook is deferred
    // instead of tearing down the scene being built.
    ++busy_;
    std::vector<GameObject*> unloaded;
    for (GameObject* r : Roots())
        if (!r->dontDestroyOnLoad) unloaded.push_back(r);
    DestroyNow(unloaded);
    // Timed calls of the unloaded objects go with them.
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(), [](auto& i) { return i.life.expired(); }),
                       invocations_.end());

    // Taken after the unload has shrunk objects_. New objects join at the end, so those from this
    // index on belong to the new scene.
    const std::size_t firstNew = objects_.size();
    building_ = true;
    prepared->Instantiate(*this);
    building_ = false;
    // Set before the new objects wake, so their Awake already reads the new index.
    sceneIndex_ = index;
    ++sceneLoads_;
    // Every new object gets Awake and OnEnable before any Start.
    std::vector<GameObject*> newRoots;
    // The roots are gathered before any of them wakes, because Awake may create objects and so
    // move the storage of objects_. Objects made that way are woken by their own creation path.
    for (std::size_t i = firstNew; i < objects_.size(); ++i)
        if (!objects_[i]->parent()) newRoots.push_back(objects_[i].get());
    for (GameObject* r : newRoots) r->RefreshHierarchy(true);
    // A copy that removed itself in Awake is gone before its first frame.
    FlushDestroys();
    for (auto& hook : sceneLoadedHooks) hook(index);
    --busy_;
}

// ---------------------------------------------------------------- scheduler

void Engine::ScheduleInvoke(Component& c, std::string_view method, float delay, float rate, bool repeat) {
    // The delay counts in scaled time: 2 s at scale 0.5 lasts about 4 real seconds. A call with no
    // delay made from Update runs later in the same frame; one made from a timed call waits for
    // the next.
    invocations_.push_back(Invocation{&c, c.LifeToken(), std::string(method), time_.time + delay, rate, repeat});
}

void Engine::CancelInvokes(Component& c, std::string_view method) {
    // The address alone is not enough, since a new component may reuse a freed one's memory; the
    // life token tells them apart. An empty method name matches every call of the component.
    for (auto& i : invocations_)
        if (i.target == &c && !i.life.expired() && (method.empty() || i.method == method)) i.dead = true;
}

bool Engine::HasInvoke(const Component& c, std::string_view method) const {
    for (auto& i : invocations_)
        if (i.target == &c && !i.dead && !i.life.expired() && (method.empty() || i.method == method)) return true;
    return false;
}

void Engine::RunInvokes() {
    // The count is fixed first, so calls scheduled by a called method wait a frame. Entries are
    // indexed anew each time because such additions can move the vector, which is also why the
    // method name is copied.
    const std::size_t n = invocations_.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (invocations_[k].dead || invocations_[k].life.expired()) {
            invocations_[k].dead = true;
            continue;
        }
        if (time_.time + kTimeEpsilon < invocations_[k].due) continue;
        Component* target = invocations_[k].target;
        const std::string method = invocations_[k].method;
        // Settled before the call, so a method that cancels its own repeat is not overruled. due
        // moves by one rate, not to now: due at 1.0 with rate 0.1 and time at 1.25, it runs now
        // and in the next two frames until it has caught up. A repeat with no positive rate runs
        // once.
        if (invocations_[k].repeat && invocations_[k].rate > 0)
            invocations_[k].due += invocations_[k].rate;
        else
            invocations_[k].dead = true;
        if (!target->destroyed_) CallMethod(*target, method);
    }
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(), [](auto& i) { return i.dead || i.life.expired(); }),
                       invocations_.end());
}

void Engine::StartRoutine(Component& c, Coroutine routine) {
    if (!routine.valid()) return;
    if (!c.gameObject().activeInHierarchy() || c.destroyed_) {
        log().Warn("routine not started: '" + c.gameObject().name + "' is inactive");
        return;
    }
    auto r = std::make_unique<Routine>();
    r->co = std::move(routine);
    r->owner = &c;
    r->life = c.LifeToken();
    Routine* raw = r.get();
    // Listed before the first resume, so a StopRoutines from inside the coroutine's opening
    // stretch finds it. That stretch runs here, before StartRoutine returns.
    routines_.push_back(std::move(r));
    raw->running = true;
    raw->co.Resume();
    raw->running = false;
    raw->beganScaled = time_.time;
    raw->beganReal = time_.unscaledTime;
    // Ties the wait to this frame, so a next-frame wait begun in frame 10 resumes in frame 11,
    // even if RunRoutines has yet to run in frame 10.
    raw->beganFrame = time_.frameCount;
}

void Engine::StopRoutines(Component& c) {
    // Sets a flag and leaves the erasing to RunRoutines, since a routine may be stopping itself.
    // It then runs on to its next wait and is not resumed again.
    for (auto& r : routines_)
        if (r->owner == &c) r->stopped = true;
}

std::size_t Engine::RunningRoutines() const {
    std::size_t n = 0;
    // Stopped or finished routines can stay listed until the next sweep, so the size of the list
    // would count too many.
    for (auto& r : routines_)
        if (!r->stopped && !r->co.done()) ++n;
    return n;
}

void Engine::RunRoutines(bool endOfFrame) {
    // Routines started by a resumed one lie beyond this count; they have already run their first
    // stretch in StartRoutine.
    const std::size_t n = routines_.size();
    for (std::size_t k = 0; k < n; ++k) {
        Routine* r = routines_[k].get();
        if (r->stopped || r->co.done() || r->life.expired()) continue;
        const Wait& w = r->co.wait();
        bool due = false;
        if (endOfFrame) {
            // No frame test here, so a routine started in Update that waits for the end of the
            // frame resumes in that same frame.
            due = w.kind == Wait::Kind::EndOfFrame;
        } else if (r->beganFrame < time_.frameCount) {
            switch (w.kind) {
                case Wait::Kind::NextFrame: due = true; break;
                case Wait::Kind::Scaled: due = time_.time - r->beganScaled + kTimeEpsilon >= w.seconds; break;
                case Wait::Kind::Realtime: due = time_.unscaledTime - r->beganReal + kTimeEpsilon >= w.seconds; break;
                case Wait::Kind::EndOfFrame: break;
            }
        }
        if (!due) continue;
        r->running = true;
        r->co.Resume();
        r = routines_[k].get();
        r->running = false;
        r->beganScaled = time_.time;
        r->beganReal = time_.unscaledTime;
        r->beganFrame = time_.frameCount;
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& r) { return !r->running && (r->stopped || r->co.done() || r->life.expired()); }),
                    routines_.end());
}

// ---------------------------------------------------------------- physics events

void Engine::ForEachListener(Collider& self, const std::function<void(Component&)>& fn) {
    // Scripts on the collider's object hear its events; so do those on its body's object.
    GameObject* obj = &self.gameObject();
    std::vector<GameObject*> targets{obj};
    // The body's object is added only when it differs from the collider's, so a script beside both
    // hears an event once.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != obj) targets.push_back(&rb->gameObject());
    for (GameObject* o : targets) {
        // By index with the size read each time, because a listener may add a component to the
        // object and move the vector.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroyed_ && c->isActiveAndEnabled()) fn(*c);
        }
    }
}

// Tells only the scripts on self's side; those on the other collider need a second call with the
// two swapped.
void Engine::DispatchTriggerEnter(Collider& self, Collider& other) {
    ForEachListener(self, [&](Component& c) { c.OnTriggerEnter(other); });
}
void Engine::DispatchTriggerExit(Collider& self, Collider& other) {
    ForEachListener(self, [&](Component& c) { c.OnTriggerExit(other); });
}
void Engine::DispatchCollision(Collider& self, const Collision& col) {
    ForEachListener(self, [&](Component& c) { c.OnCollisionEnter(col); });
}

namespace {

// The tree: every listed object is live, its children are live and name it their parent, the
// children of all objects are as many as the listed objects with a parent (so none is unlisted),
// and each component on an object names it. Linear: it runs after every checked frame.
std::string CheckTree(const std::vector<std::unique_ptr<GameObject>>& objects) {
    // The two counts must match: a root with two listed children gives 2 and 2, but if one child
    // is missing from the list, children is 2 and withParent 1.
    std::size_t withParent = 0, children = 0;
    for (const auto& owned : objects) {
        const GameObject& o = *owned;
        if (o.destroyed()) return "destroyed object still listed: " + o.Path();
        if (const GameObject* p = o.parent()) {
            if (p->destroyed()) return "parent destroyed: " + o.Path();
            ++withParent;
        }
        children += o.children().size();
        for (const GameObject* child : o.children())
            if (child->destroyed() || child->parent() != &o) return "child destroyed or not its own: " + o.Path();
        for (const auto& c : o.components())
            if (&c->gameObject() != &o) return "component names another object: " + o.Path();
    }
    if (children != withParent) return "children and listed objects with a parent differ in number";
    return {};
}

}  // namespace

std::string Engine::Validate() const {
    if (std::string fault = CheckTree(objects_); !fault.empty()) return fault;
    std::size_t onObjects = 0;
    for (const auto& o : objects_) onObjects += o->components().size();
    // Only the totals are compared, which keeps the check linear; the loop below looks at each
    // listed component.
    if (onObjects != components_.size()) return "objects carry components the engine does not list, or it lists others";
    for (const Component* c : components_) {
        if (c->destroyed_) return "destroyed component still listed on " + c->gameObject_->Path();
        if (c->gameObject_->destroyed()) return "component of a destroyed object";
    }
    for (const HookList* list : {&fixedUpdates_, &updates_, &lateUpdates_, &guis_}) {
        for (const Component* c : list->components)
            if (c->destroyed_ || !(c->hooks_ & list->hook)) return "hook list holds a component it should not";
        // The loop above proves that each entry belongs in the list. Comparing the count with all
        // components that have the hook bit shows whether one was left out.
        const auto hooked = std::count_if(components_.begin(), components_.end(),
                                          [list](const Component* c) { return c->hooks_ & list->hook; });
        if (static_cast<std::size_t>(hooked) != list->components.size()) return "hook list misses a component";
    }
    for (const Component* c : pendingStart_)
        if (c->destroyed_) return "a destroyed component waits to start";
    // The life token is tested before target is read, since an expired one means the component's
    // memory may be gone.
    for (const Invocation& i : invocations_)
        if (!i.dead && !i.life.expired() && i.target->destroyed_) return "timed call on a destroyed component";
    for (const auto& r : routines_)
        if (!r->stopped && !r->life.expired() && r->owner->destroyed_) return "routine of a destroyed component";
    return {};
}

}  // namespace cl
