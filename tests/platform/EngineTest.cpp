/*
 * Drives a cl::Engine frame by frame and checks the order of script hooks, timing, object
 * lifetime, scene loads, transforms, component searches and calls by name. The fixture points
 * gEvents at its own list, scripts append to it through Note, and tests compare that list, or the
 * scripts' counters, with what a given number of 1/60 s frames must give. Several tests clear the
 * list after setup so that only the step under test is left in it. Scene tests hand the engine a
 * source that builds its objects in code. The last test needs no engine and covers the log by
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.hpp"

namespace {

// The frame counts expected below rest on this length: 60 frames make one second of unscaled time,
// so changing it means working them out again.
constexpr float kFrame = 1.0f / 60.0f;

// Records every hook, with the frame it ran in.
std::vector<std::string>* gEvents = nullptr;
// Does nothing while gEvents is null. TearDown clears the pointer before the fixture's members go,
// so a hook run while the engine is being destroyed writes nowhere.
void Note(const std::string& s) {
    if (gEvents) gEvents->push_back(s);
}

// Counts its calls and notes them under its id. FixedUpdate only counts: the number of fixed steps
// varies from frame to frame, and noting them would upset the tests that compare whole event
// lists.
struct Probe : cl::Component {
    static constexpr const char* TypeName = "EngineProbe";
    std::string id = "p";
    int updates = 0, fixed = 0, starts = 0, pings = 0;
    bool routineDone = false;
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override {
        ++starts;
        Note(id + ".Start");
    }
    void Update() override {
        ++updates;
        Note(id + ".Update");
    }
    void FixedUpdate() override { ++fixed; }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
    void Ping() {
        ++pings;
        Note(id + ".Ping");
    }
    // Makes Ping callable by name, which Invoke, InvokeRepeating and CallMethod rely on in the
    // tests below.
    static void Describe(cl::TypeBuilder<Probe>& t) { t.Method("Ping", &Probe::Ping); }
};

struct EngineTest : ::testing::Test {
    std::vector<std::string> events;
    cl::Engine engine;
    void SetUp() override {
        gEvents = &events;
        // Has to come before Make, which looks the type up by its name.
        cl::Registry::Get().Register<Probe>();
        engine.log().SetEcho(nullptr);
    }
    void TearDown() override { gEvents = nullptr; }
    // Builds the component by hand rather than with AddComponent<Probe>(), whose Awake would
    // already have been noted under the default id "p". The object takes ownership, so the
    // returned pointer is good only until the component or its object is destroyed.
    Probe* Make(const std::string& id, cl::GameObject* parent = nullptr) {
        auto* o = engine.CreateObject(id, parent);
        auto c = std::make_unique<Probe>();
        c->id = id;  // before Awake, which runs inside AddComponent
        c->SetType(cl::FindType(Probe::TypeName));
        return static_cast<Probe*>(o->AddComponent(std::move(c)));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Frames until pred holds; the frame count it took.
    template <class F>
    int FramesUntil(F pred, int limit = 100000) {
        // The condition is tested after each frame, so the smallest answer is 1 even if it held
        // beforehand. Running into the limit gives -1, which matches no expected count and so
        // fails the test instead of hanging it.
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(kFrame);
            if (pred()) return i;
        }
        return -1;
    }
};

// The coroutine keeps a reference to the probe, not a copy, so the probe must outlive the routine.
// The tests start it on that same probe, which ties the two lifetimes together.
cl::Coroutine WaitScaled(Probe& p, float s) {
    co_await cl::WaitForSeconds{s};
    p.routineDone = true;
}
cl::Coroutine WaitReal(Probe& p, float s) {
    co_await cl::WaitForSecondsRealtime{s};
    p.routineDone = true;
}

TEST_F(EngineTest, StartRunsOnceBeforeTheFirstUpdate) {
    Probe* p = Make("a");
    // Both hooks ran inside Make, before any frame. They take up entries 0 and 1, which is why
    // Start is looked for at index 2.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(3);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->updates, 3);
    EXPECT_EQ(events[2], "a.Start");
    EXPECT_EQ(events[3], "a.Update");
}

TEST_F(EngineTest, ObjectActivatedLaterWakesThenStartsOnTheNextFrame) {
    auto* o = engine.CreateObject("late");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    // Setting the id after AddComponent works here only because the object is inactive, so Awake
    // has not run yet and will be noted as "late.Awake".
    p->id = "late";
    Frames(2);
    EXPECT_TRUE(events.empty()) << "an inactive object gets no hooks";

    // Activated from inside another script's Update, mid-frame.
    struct Activator : cl::Component {
        cl::GameObject* target = nullptr;
        void Update() override {
            // Clearing the target makes this a single activation; otherwise each later Update
            // would switch the object on again.
            if (target) target->SetActive(true), target = nullptr;
        }
    };
    engine.CreateObject("activator")->AddComponent<Activator>()->target = o;
    Frames(1);
    // Waking happens within the frame that activates the object, but neither Start nor Update
    // follows in it: an Update would show up in this list.
    EXPECT_EQ(events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    EXPECT_EQ(p->starts, 0) << "Start waits for the next frame";
    Frames(1);
    EXPECT_EQ(p->starts, 1);
    EXPECT_EQ(p->updates, 1);
    o->SetActive(false);
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(p->starts, 1) << "Start runs once in a lifetime";
}

TEST_F(EngineTest, ScaledWaitStretchesWithTimeScaleAndRealWaitDoesNot) {
    struct Case {
        bool real;
        float scale;
        int frames;  // frames of 1/60 s for a 1 s wait
    } cases[] = {{false, 1.0f, 60}, {false, 0.1f, 600}, {true, 1.0f, 60}, {true, 0.1f, 60}, {true, 0.0f, 60}};
    // At scale 0.1 a frame adds 1/600 s of scaled time, so a scaled second takes 600 frames. A
    // real wait takes 60 at every scale, even at 0, where scaled time stands still.
    for (const auto& c : cases) {
        Probe* p = Make("w");
        engine.SetTimeScale(c.scale);
        p->StartCoroutine(c.real ? WaitReal(*p, 1.0f) : WaitScaled(*p, 1.0f));
        EXPECT_EQ(FramesUntil([&] { return p->routineDone; }), c.frames) << "real=" << c.real << " scale=" << c.scale;
        // The old probe goes during the next case's first frame. The scale is put back because all
        // cases share one engine.
        engine.Destroy(&p->gameObject());
        engine.SetTimeScale(1.0f);
    }
}

TEST_F(EngineTest, RoutineRunsAtOnceUpToItsFirstWaitAndResumesAfterUpdate) {
    Probe* p = Make("r");
    // Gets Start out of the way, so that the frame checked below notes only Update and the
    // routine's own steps.
    Frames(1);
    events.clear();
    // The probe comes in as a parameter and not as a capture: a coroutine keeps its parameters in
    // its own frame, while captures stay in the lambda object and are lost if that goes first.
    auto routine = [](Probe& pr) -> cl::Coroutine {
        Note("r.step1");
        co_await cl::NextFrame{};
        Note("r.step2");
        co_await cl::WaitForEndOfFrame{};
        Note("r.end-of-frame");
    };
    p->StartCoroutine(routine(*p));
    EXPECT_EQ(events, (std::vector<std::string>{"r.step1"}));
    // One frame is enough for both waits: NextFrame resumes after this frame's Update, and the
    // end-of-frame wait that follows is met in the same frame.
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"r.step1", "r.Update", "r.step2", "r.end-of-frame"}));
}

TEST_F(EngineTest, DeactivatingStopsRoutinesButTimedCallsKeepTheirSchedule) {
    Probe* p = Make("d");
    Frames(1);
    p->StartCoroutine(WaitScaled(*p, 0.5f));
    p->Invoke("Ping", 0.5f);
    // Switched off before either half-second wait is due. The 60 frames that follow are a full
    // second, long enough for both to have fired if they were still running.
    p->gameObject().SetActive(false);
    Frames(60);
    EXPECT_FALSE(p->routineDone) << "the routine stopped with its object";
    EXPECT_EQ(p->pings, 1) << "the timed call fired while the object was inactive";
    p->gameObject().SetActive(true);
    Frames(60);
    EXPECT_FALSE(p->routineDone) << "reactivating does not resume a stopped routine";
}

TEST_F(EngineTest, StopAllCoroutinesAndCancelInvoke) {
    Probe* p = Make("s");
    p->StartCoroutine(WaitScaled(*p, 0.1f));
    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    p->StopAllCoroutines();
    // 31 frames are about 0.517 s, so the calls due at 0.1, 0.2, 0.3, 0.4 and 0.5 s have fired and
    // the one at 0.6 s has not. The extra frame past 30 keeps rounding in the summed frame times
    // from losing the fifth call.
    Frames(31);  // just over half a second
    EXPECT_FALSE(p->routineDone);
    EXPECT_EQ(p->pings, 5);
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    // Another second would bring about ten more calls if the repetition were still scheduled.
    Frames(60);
    EXPECT_EQ(p->pings, 5);
}

TEST_F(EngineTest, TimedCallRunsInScaledTimeAndDiesWithItsObject) {
    Probe* p = Make("t");
    engine.SetTimeScale(0.1f);
    p->Invoke("Ping", 1.0f);
    EXPECT_EQ(FramesUntil([&] { return p->pings > 0; }), 600);

    Probe* q = Make("u");
    // The scale is still 0.1, so this call would come due after about 60 frames, well within the
    // 600 run below.
    q->Invoke("Ping", 0.1f);
    cl::Ref<Probe> ref(q);
    engine.Destroy(&q->gameObject());
    Frames(1);
    EXPECT_FALSE(ref) << "a reference to a destroyed object reads as none";
    Frames(600);  // the call would have come due; it must not touch freed memory
}

TEST_F(EngineTest, FixedStepsAccumulateScaledTime) {
    Probe* p = Make("f");
    // 120 frames are two seconds, and 100 steps in that time mean a fixed step of 0.02 s. The
    // tolerance of one allows for time left over that does not fill a step. At scale 0.1 only 0.2
    // s pass, hence 10 steps.
    Frames(120);
    EXPECT_NEAR(p->fixed, 100, 1);
    p->fixed = 0;
    engine.SetTimeScale(0.1f);
    Frames(120);
    EXPECT_NEAR(p->fixed, 10, 1) << "about one step every twelfth frame";
}

TEST_F(EngineTest, TimeScaleStaysWithinItsRange) {
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 0.5f}, {0.0f, 0.0f}, {-3.0f, 0.0f}, {1e38f, cl::Time::maximumTimeScale},
        {std::numeric_limits<float>::infinity(), cl::Time::maximumTimeScale},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    // Out-of-range values are brought to the nearest bound rather than refused, and NaN, which
    // compares false with any bound, has to end up as 0.
    for (const auto& [asked, kept] : cases) {
        engine.SetTimeScale(asked);
        EXPECT_EQ(engine.timeScale(), kept) << "asked " << asked;
    }
}

TEST_F(EngineTest, AFrameRunsAtMostItsCapOfFixedStepsAndDropsTheBacklog) {
    Probe* p = Make("f");
    Frames(1);  // started
    p->fixed = 0;
    engine.SetTimeScale(cl::Time::maximumTimeScale);
    // A third of a second times 100 is about 33 s, which at 0.02 s a step would call for some 1667
    // steps in a single frame. Only the cap's worth may run.
    engine.Frame(10.0f);  // a long stall: 1/3 s of it counts, a hundredfold
    EXPECT_EQ(p->fixed, cl::Time::maximumFixedSteps);
    p->fixed = 0;
    engine.SetTimeScale(1.0f);
    // A normal second gives 50 steps. Had the surplus from the stall been kept, these frames would
    // run more than that.
    Frames(60);
    EXPECT_NEAR(p->fixed, 50, 1) << "the dropped backlog does not come back";
}

TEST_F(EngineTest, UnloadTakesEachRootInTurnWithAllBelowIt) {
    Probe* a = Make("a");
    Make("ac", &a->gameObject());
    Make("b");
    Frames(1);
    events.clear();
    // Three requests for two roots: the child is asked for separately as well as through its
    // parent, and must still get each hook once. For each root, OnDisable goes through the whole
    // tree before the first OnDestroy.
    engine.Destroy(&a->gameObject());
    engine.Destroy(engine.Find("/b"));
    engine.Destroy(engine.Find("/a/ac"));  // already going with its parent
    Frames(1);
    std::vector<std::string> hooks;
    // Keeps the OnDisable and OnDestroy entries and drops Update entries, whose place does not
    // matter here.
    for (const auto& e : events)
        if (e.find(".On") != std::string::npos) hooks.push_back(e);
    EXPECT_EQ(hooks, (std::vector<std::string>{"a.OnDisable", "ac.OnDisable", "a.OnDestroy", "ac.OnDestroy",
                                               "b.OnDisable", "b.OnDestroy"}));
    EXPECT_TRUE(engine.Roots().empty());
    EXPECT_EQ(engine.Validate(), "");
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    Probe* p = Make("x");
    Probe* child = Make("xc", &p->gameObject());
    Frames(1);
    events.clear();
    engine.Destroy(&p->gameObject());
    EXPECT_TRUE(events.empty());
    // Until the frame ends, a destroyed object can still be found and has had no hooks.
    EXPECT_EQ(engine.Find("/x/xc"), &child->gameObject());
    Frames(1);
    EXPECT_EQ(engine.Find("/x"), nullptr);
    // Both went, children included, each with OnDisable before OnDestroy.
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("xc.OnDestroy")), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("x.OnDestroy")), 1);
}

TEST_F(EngineTest, ActiveInHierarchyFollowsEveryAncestor) {
    Probe* root = Make("root");
    Probe* mid = Make("mid", &root->gameObject());
    Probe* leaf = Make("leaf", &mid->gameObject());
    root->gameObject().SetActive(false);
    EXPECT_FALSE(leaf->gameObject().activeInHierarchy());
    EXPECT_TRUE(leaf->gameObject().activeSelf());
    // Switching the middle off changes nothing for the leaf yet, since the root is already off. It
    // matters on the next line, where the root comes back but the leaf must stay inactive.
    mid->gameObject().SetActive(false);
    root->gameObject().SetActive(true);
    EXPECT_FALSE(leaf->gameObject().activeInHierarchy());
    mid->gameObject().SetActive(true);
    EXPECT_TRUE(leaf->gameObject().activeInHierarchy());
    // Only real changes of the leaf's effective state call hooks. It is disabled once, when the
    // root goes off; it is enabled at creation and again when the middle comes back, the last
    // ancestor still off.
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("leaf.OnDisable")), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("leaf.OnEnable")), 2);
}

// A scene source built in code: scene N is one object named "sceneN" with a Probe.
struct CodeScenes : cl::SceneSource {
    struct Built : cl::PreparedScene {
        int index;
        explicit Built(int i) : index(i) {}
        void Instantiate(cl::Engine& e) override {
            auto* o = e.CreateObject("scene" + std::to_string(index));
            // Unlike in Make, the id may be set after AddComponent: the tests expect "s0.Awake"
            // and not "p.Awake", so hooks of a scene under construction must wait until
            // Instantiate has finished.
            o->AddComponent<Probe>()->id = "s" + std::to_string(index);
            auto* inactive = e.CreateObject("hidden", o);
            // Switched off before it gets its probe, so that the probe is never woken and no
            // "hidden" entry appears.
            inactive->SetActive(false);
            inactive->AddComponent<Probe>()->id = "hidden";
        }
    };
    std::unique_ptr<cl::PreparedScene> Prepare(int index, std::string& error) override {
        // Scenes 0 and 1 exist. For a higher index the null result signals the refusal, and the
        // text in error is what the tests later look for in the log.
        if (index > 1) {
            error = "scenes.json: /scenes/" + std::to_string(index) + ": no such scene";
            return nullptr;
        }
        return std::make_unique<Built>(index);
    }
};

// Destroys (of a parent, a child, a component), moves between parents, timed calls and routines
// of destroyed objects and a scene load leave nothing destroyed reachable from the engine.
TEST_F(EngineTest, ListsStayConsistentThroughDestroysMovesAndLoads) {
    auto scenes = std::make_shared<CodeScenes>();
    engine.SetSceneSource(scenes);
    ASSERT_TRUE(engine.LoadSceneNow(0));
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* moved = Make("m", &a->gameObject());
    Probe* child = Make("c", &b->gameObject());
    a->Invoke("Ping", 0.5f);
    child->StartCoroutine(WaitScaled(*child, 1.0f));
    Frames(1);
    EXPECT_EQ(engine.Validate(), "");
    // The move comes before the destroy of its former parent, so this object must survive under b,
    // where it is looked up after the frame.
    moved->gameObject().SetParent(&b->gameObject());
    engine.Destroy(&a->gameObject());
    engine.Destroy(&child->gameObject());
    // Adds a component and destroys it at once, while its object stays. This covers a component
    // that goes before it has lived through a frame.
    engine.Destroy(b->gameObject().AddComponent<Probe>());
    Frames(1);
    EXPECT_EQ(engine.Validate(), "");
    EXPECT_EQ(engine.Find("/b/m"), &moved->gameObject());
    engine.LoadScene(1);
    // The load happens at the end of the first frame; the second runs in the new scene, where
    // anything left over from the old one would be touched.
    Frames(2);
    EXPECT_EQ(engine.Validate(), "");
    EXPECT_EQ(engine.Find("/b"), nullptr);
}

TEST_F(EngineTest, SceneLoadRequestedMidFrameHappensAfterThatFrame) {
    engine.SetSceneSource(std::make_shared<CodeScenes>());
    ASSERT_TRUE(engine.LoadSceneNow(0));
    EXPECT_EQ(events, (std::vector<std::string>{"s0.Awake", "s0.OnEnable"})) << "an inactive child is not woken";
    Frames(1);

    struct Loader : cl::Component {
        void Update() override {
            engine().LoadScene(1);
            Note("loader.Update");
        }
        void LateUpdate() override { Note("loader.LateUpdate"); }
    };
    auto* keep = engine.CreateObject("keeper");
    engine.DontDestroyOnLoad(keep);
    // Added after the scene's own probe, so its Update comes second in the expected order.
    auto* loader = engine.Find("/scene0")->AddComponent<Loader>();
    (void)loader;
    events.clear();
    Frames(1);
    // The whole frame ran in the old scene, then the old scene went and the new one woke.
    const std::vector<std::string> expected = {"s0.Update", "loader.Update", "loader.LateUpdate", "s0.OnDisable",
                                               "s0.OnDestroy", "s1.Awake", "s1.OnEnable"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_NE(engine.Find("/keeper"), nullptr) << "objects marked to survive stay";
    events.clear();
    // Start of the new scene's script waits for the first frame after the load, just as for
    // objects made by hand.
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"s1.Start", "s1.Update"}));
}

TEST_F(EngineTest, RefusedSceneLoadKeepsTheRunningScene) {
    engine.SetSceneSource(std::make_shared<CodeScenes>());
    ASSERT_TRUE(engine.LoadSceneNow(0));
    // LoadScene is not asked for a result here; the refusal shows only in the log after the frame,
    // with the scene index unchanged.
    engine.LoadScene(5);
    Frames(1);
    EXPECT_EQ(engine.sceneIndex(), 0);
    EXPECT_NE(engine.Find("/scene0"), nullptr);
    EXPECT_TRUE(engine.log().Contains("scenes.json: /scenes/5: no such scene"));
}

// Loads a scene at once from inside one of its own hooks, then goes on using itself.
struct NowLoader : cl::Component {
    struct Outcome {
        bool asked = false, accepted = false;
        std::string after;
    };
    int hook = cl::Component::kUpdate;
    int scene = 1;
    Outcome* outcome = nullptr;  // the test's: the loader itself goes with its scene
    void Load(int h) {
        // Each hook passes its own flag, so only the chosen one gets through. Setting asked before
        // the load means no later call can ask a second time.
        if (h != hook || outcome->asked) return;
        outcome->asked = true;
        outcome->accepted = engine().LoadSceneNow(scene);
        outcome->after = gameObject().name;  // the running script is still whole here
        Note("loader.after");
    }
    void FixedUpdate() override { Load(kFixedUpdate); }
    void Update() override { Load(kUpdate); }
    void LateUpdate() override { Load(kLateUpdate); }
    void OnGUI() override { Load(kOnGUI); }
};

TEST_F(EngineTest, SceneLoadedNowFromAHookWaitsForTheFrameEnd) {
    for (int hook : {cl::Component::kFixedUpdate, cl::Component::kUpdate, cl::Component::kLateUpdate,
                     cl::Component::kOnGUI}) {
        SCOPED_TRACE("hook flag " + std::to_string(hook));
        engine.SetSceneSource(std::make_shared<CodeScenes>());
        ASSERT_TRUE(engine.LoadSceneNow(0));
        NowLoader::Outcome outcome;
        auto* loader = engine.Find("/scene0")->AddComponent<NowLoader>();
        loader->hook = hook;
        loader->outcome = &outcome;
        // Frames run until the hook has fired, not just once: a fixed step lasts longer than a
        // 1/60 s frame, so the first frame may have no FixedUpdate at all.
        events.clear();
        while (!outcome.asked) Frames(1);
        EXPECT_TRUE(outcome.accepted);
        EXPECT_EQ(outcome.after, "scene0");
        const std::vector<std::string> tail = {"loader.after", "s0.OnDisable", "s0.OnDestroy", "s1.Awake", "s1.OnEnable"};
        // Guards the iterator arithmetic below, which would step before the start of a shorter
        // list.
        ASSERT_GE(events.size(), tail.size());
        // Only the last four entries are compared in order. After a load asked for in FixedUpdate,
        // the old scene's Update is still noted between "loader.after" and "s0.OnDisable", so
        // "loader.after" is searched for separately.
        EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
                  std::vector<std::string>(tail.end() - 4, tail.end()))
            << "the old scene goes after the frame";
        EXPECT_NE(std::find(events.begin(), events.end(), "loader.after"), events.end());
        EXPECT_EQ(engine.sceneIndex(), 1);
        EXPECT_FALSE(engine.sceneLoadPending());
        events.clear();
    }
}

TEST_F(EngineTest, SceneRefusedNowFromAHookSaysSoAtOnceAndTheSceneStays) {
    engine.SetSceneSource(std::make_shared<CodeScenes>());
    ASSERT_TRUE(engine.LoadSceneNow(0));
    NowLoader::Outcome outcome;
    auto* loader = engine.Find("/scene0")->AddComponent<NowLoader>();
    loader->scene = 5;
    loader->outcome = &outcome;
    // The second frame would bring to light a load that was refused but had still been left
    // pending.
    Frames(2);
    EXPECT_TRUE(outcome.asked);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_FALSE(engine.sceneLoadPending());
    EXPECT_EQ(engine.sceneIndex(), 0);
    EXPECT_NE(engine.Find("/scene0"), nullptr);
    EXPECT_TRUE(engine.log().Contains("scenes.json: /scenes/5: no such scene"));
}

TEST_F(EngineTest, LaterSceneRequestInTheSameFrameWins) {
    struct Both : cl::Component {
        void Update() override {
            // Both requests are valid, and the test starts in scene 1, so ending in scene 0 shows
            // that the second replaced the first. The script goes with scene 1 and asks no more.
            engine().LoadSceneNow(1);
            engine().LoadScene(0);
        }
    };
    engine.SetSceneSource(std::make_shared<CodeScenes>());
    ASSERT_TRUE(engine.LoadSceneNow(1));
    engine.Find("/scene1")->AddComponent<Both>();
    Frames(2);
    EXPECT_EQ(engine.sceneIndex(), 0);
    EXPECT_NE(engine.Find("/scene0"), nullptr);
}

// Keeps one copy of itself alive. The flags are static and so shared by all copies: the first
// Awake sets exists, and a later copy finds it set and destroys its own object from within Awake.
struct Single : cl::Component {
    static inline int starts = 0;
    static inline bool exists = false;
    void Awake() override {
        if (exists)
            engine().Destroy(&gameObject());
        else
            exists = true;
    }
    void Start() override { ++starts; }
};

TEST_F(EngineTest, CopyThatRemovesItselfOnCreationNeverStarts) {
    struct Source : cl::SceneSource {
        struct Built : cl::PreparedScene {
            void Instantiate(cl::Engine& e) override { e.CreateObject("single")->AddComponent<Single>(); }
        };
        std::unique_ptr<cl::PreparedScene> Prepare(int, std::string&) override { return std::make_unique<Built>(); }
    };
    engine.SetSceneSource(std::make_shared<Source>());
    engine.LoadSceneNow(0);
    // The first copy has to survive the reload, since the second can only meet it if both exist at
    // once.
    engine.DontDestroyOnLoad(engine.Find("/single"));
    Frames(1);
    engine.LoadScene(0);
    Frames(2);
    // The second copy's object is gone before its Start is due, so only the first copy's Start was
    // counted.
    EXPECT_EQ(Single::starts, 1);
    int count = 0;
    for (auto& o : engine.objects()) count += o->name == "single";
    EXPECT_EQ(count, 1);
}

TEST_F(EngineTest, TransformWorldValuesFollowParents) {
    auto* parent = engine.CreateObject("parent");
    auto* child = engine.CreateObject("child", parent);
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    child->transform().SetLocalPosition({0, 0, 1});
    // The parent's quarter turn about y carries the child's local z axis onto world x, so the
    // child lies at 10 + 1 = 11 on x and 0 on z.
    const cl::Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // SetPosition takes world coordinates and leaves the rotation alone, so the child still shows
    // the parent's 90 degrees.
    child->transform().SetPosition({0, 5, 0});
    EXPECT_NEAR(child->transform().position().y, 5, 1e-4);
    EXPECT_NEAR(cl::YawOf(child->transform().rotation()), 90, 1e-3);
    // The round trip must give back 200 and not the equal turn of -160, so angles come back
    // without a negative sign here.
    const cl::Vec3 e = cl::EulerFromQuat(cl::QuatFromEuler({10, 200, 30}));
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

// Searches by class keep what they learnt of each class; asked in any order, they answer as
// dynamic_cast does: a derived class is its bases, a base is not its derived classes.
struct Marker : cl::Component {};
struct RedMarker : Marker {};
struct Stranger : cl::Component {};
TEST_F(EngineTest, ComponentSearchesByClassSeeDerivedClassesAsTheirBases) {
    auto* plain = engine.CreateObject("plain");
    plain->AddComponent<Marker>();
    auto* red = engine.CreateObject("red");
    red->AddComponent<Stranger>();
    red->AddComponent<RedMarker>();
    // The second round asks the same questions once the answers may have been kept, and must get
    // the same replies.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(plain->GetComponent<RedMarker>(), nullptr);
        EXPECT_NE(red->GetComponent<Marker>(), nullptr);
        EXPECT_EQ(red->GetComponent<Marker>(), red->GetComponent<RedMarker>());
        EXPECT_EQ(plain->GetComponent<Stranger>(), nullptr);
        EXPECT_EQ(&engine.FindObjectOfType<RedMarker>()->gameObject(), red);
        // Both objects match, the red one through its derived class; the one created first is
        // returned.
        EXPECT_EQ(&engine.FindObjectOfType<Marker>()->gameObject(), plain);
        EXPECT_EQ(&engine.FindObjectOfType<Stranger>()->gameObject(), red);
    }
    // Components going and coming, and objects hidden.
    engine.Destroy(plain->GetComponent<Marker>());
    // The destroyed component still counts until a frame has ended.
    engine.Frame(0.02f);
    EXPECT_EQ(&engine.FindObjectOfType<Marker>()->gameObject(), red);
    red->SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(&engine.FindObjectOfType<Marker>(true)->gameObject(), red);
    auto* late = engine.CreateObject("late");
    late->AddComponent<Marker>();
    // The red object is older but inactive, so a plain search passes over it and finds the new
    // one.
    EXPECT_EQ(&engine.FindObjectOfType<Marker>()->gameObject(), late);
}

// World values are kept between reads; every kind of change above an object must show at once.
TEST_F(EngineTest, TransformWorldValuesAreFreshAfterAnyChangeAbove) {
    auto* top = engine.CreateObject("top");
    auto* mid = engine.CreateObject("mid", top);
    auto* leaf = engine.CreateObject("leaf", mid);
    auto* other = engine.CreateObject("other");
    leaf->transform().SetLocalPosition({0, 0, 2});
    other->transform().SetLocalPosition({-5, 1, 0});
    // Worked out afresh from the local values, parent by parent.
    const auto expected = [](const cl::GameObject* o) {
        cl::Mat4 m(1.0f);
        for (; o; o = o->parent()) {
            const cl::Transform& t = o->transform();
            m = glm::translate(cl::Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(cl::Mat4(1.0f), t.localScale()) * m;
        }
        return m;
    };
    // The changes build on each other, so their order matters. The leaf starts at (0,0,2): moving
    // the top puts it at (3,0,2), turning the middle at (5,0,0), and doubling the top at (7,0,0).
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"the top moves", [&] { top->transform().SetLocalPosition({3, 0, 0}); }},
        {"the middle turns", [&] { mid->transform().SetLocalEulerAngles({0, 90, 0}); }},
        {"the top grows", [&] { top->transform().SetLocalScale({2, 2, 2}); }},
        {"the leaf moves under another parent", [&] { leaf->SetParent(other, false); }},
        {"its new parent turns", [&] { other->transform().SetLocalEulerAngles({0, 0, 45}); }},
        {"it goes back under the middle", [&] { leaf->SetParent(mid, false); }},
        {"its old parent goes and a new one takes its place", [&] {
             // The leaf is back under the middle by now, so it does not go with this parent. The
             // replacement may be given the freed object's address, and a kept value matched by
             // address alone would then be stale.
             engine.Destroy(other);
             engine.Frame(0.02f);
             other = engine.CreateObject("other again");
             other->transform().SetLocalPosition({0, 7, 0});
             leaf->SetParent(other, false);
         }},
    };
    for (const auto& [what, change] : changes) {
        (void)leaf->transform().position(), (void)mid->transform().rotation();  // fills what is kept
        change();
        const cl::Mat4 want = expected(leaf);
        const cl::Vec3 at = leaf->transform().position();
        // GLM stores matrices by column, so column 3 holds the position and column 0 the direction
        // and length of the x axis.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], want[3][k], 1e-4) << what;
        const cl::Mat4 got = leaf->transform().LocalToWorld();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4) << what;
        // Normalizing column 0 takes the scale out and leaves the turned x axis, which the
        // rotation alone must reproduce. Its length before that is the x scale checked below.
        const cl::Vec3 x = leaf->transform().rotation() * cl::Vec3(1, 0, 0);
        const cl::Vec3 wantX = glm::normalize(cl::Vec3(want[0]));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(x[k], wantX[k], 1e-4) << what;
        EXPECT_NEAR(leaf->transform().lossyScale().x, glm::length(cl::Vec3(want[0])), 1e-4) << what;
    }
}

TEST_F(EngineTest, OperationsAreCalledByName) {
    Probe* p = Make("n");
    EXPECT_TRUE(cl::CallMethod(*p, "Ping"));
    EXPECT_EQ(p->pings, 1);
    // An unknown name is reported by the return value and in the log, under the type name given in
    // Probe.
    EXPECT_FALSE(cl::CallMethod(*p, "Pong"));
    EXPECT_TRUE(engine.log().Contains("no operation 'Pong' on EngineProbe"));
}

}  // namespace

namespace {

struct OnlyLate : cl::Component {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};
// Declares no hook of its own, so looking only at a type's own members would miss LateUpdate.
struct InheritsLate : OnlyLate {};

// The engine walks a hook only for types that override it; a type that inherits an override
// from a base in between still gets it.
TEST_F(EngineTest, EachHookIsRunForTheTypesThatHaveIt) {
    static_assert(cl::Component::HooksOf<OnlyLate>() == cl::Component::kLateUpdate);
    static_assert(cl::Component::HooksOf<InheritsLate>() == cl::Component::kLateUpdate);
    // Probe overrides Awake, Start and the enable and destroy hooks too, but the flags cover only
    // the hooks walked in every frame or fixed step.
    static_assert(cl::Component::HooksOf<Probe>() == (cl::Component::kUpdate | cl::Component::kFixedUpdate));
    auto* a = engine.CreateObject("a")->AddComponent<InheritsLate>();
    Probe* p = Make("p");
    Frames(3);
    EXPECT_EQ(a->lates, 3);
    EXPECT_EQ(p->updates, 3);
}

}  // namespace

namespace {

// A long session's log keeps its latest lines, not every line it ever wrote, and a tail that
// reads it by Written() still finds where it left off.
TEST(LogTest, KeepsTheLatestLinesAndCountsEveryLineWritten) {
    cl::Log log;
    log.SetEcho(nullptr);
    // More than three times the kept amount, so old lines must have been dropped along the way;
    // the odd 7 keeps the end off a round multiple.
    const std::size_t written = 3 * cl::Log::kKept + 7;
    for (std::size_t i = 0; i < written; ++i) log.Info("line " + std::to_string(i));
    EXPECT_EQ(log.Written(), written);
    // The range between one and two times kKept lets the log drop old lines in batches instead of
    // one with each new line.
    EXPECT_GE(log.Lines().size(), cl::Log::kKept);
    EXPECT_LT(log.Lines().size(), 2 * cl::Log::kKept);
    EXPECT_EQ(log.Lines().back(), "line " + std::to_string(written - 1));
    EXPECT_EQ(log.Lines().front(), "line " + std::to_string(written - log.Lines().size()));
    log.Clear();
    // Clear also sets the count back to zero, so a reader that remembers its place by Written()
    // has to start again afterwards.
    EXPECT_EQ(log.Written(), 0u);
}

}  // namespace
