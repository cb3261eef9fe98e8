/*
 * Tests how JSON scenes, prefabs and assets become live objects, and what is reported when they
 * cannot. The fixture writes a small valid content folder to a temporary directory; tests replace
 * single files in it and then either boot a scene in a real engine or call Prepare and compare the
 * error text. Assets must be loaded before a scene source is created, because scene fields name
 * them. A probe component and a probe asset, registered for these tests, record field values and
 * life-cycle calls. The type registry, the asset kinds and the global awake counter belong to the
 * process, not to one test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/codec/Picture.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/scene/ContentFile.hpp"
#include "platform/scene/SceneLoader.hpp"

namespace fs = std::filesystem;

namespace {

// One class serves two asset kinds: "loaderprobe" fills size, "loaderprobepair" fills of. Kind
// names just the first, so Get<ProbeAsset> searches the loaderprobes, and a pair has to be fetched
// with Find and cast. The pointer in of does not own its target.
struct ProbeAsset : cl::Asset {
    static constexpr const char* Kind = "loaderprobe";
    using cl::Asset::Asset;
    int size = 0;
    ProbeAsset* of = nullptr;
};

// Counts Awake over all probes, including any in objects that a test cannot reach, such as a build
// that is thrown away. A counter in the probe itself would vanish with it.
int gAwakes = 0;

// Has a field for each sort of value the scene tests fill: plain values, a vector, object and
// component references, a list of references, a per-level array and an asset pointer. The
// life-cycle counters are not registered as fields, so scene text cannot set them.
struct Probe : cl::Component {
    static constexpr const char* TypeName = "SceneLoaderProbe";
    int count = 0;
    float speed = 0.0f;
    std::string label;
    bool flag = false;
    cl::Vec3 offset{0.0f};
    cl::Ref<cl::GameObject> target;
    cl::Ref<Probe> partner;
    std::vector<cl::Ref<cl::GameObject>> stops;
    // Must have as many elements as the scene list has levels, here 3. Leaving it out counts as 0
    // elements and is refused too, which is why each probe in the valid scenes below carries three
    // numbers.
    std::vector<int> Level;
    ProbeAsset* icon = nullptr;
    int awakes = 0, enables = 0, disables = 0, destroys = 0;

    void Awake() override {
        ++awakes;
        ++gAwakes;
    }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
    // The strings are the keys that scene files use, so renaming one breaks the JSON texts and
    // expected messages in these tests. PerLevel differs from Field in that the array length is
    // checked against the level count.
    static void Describe(cl::TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("flag", &Probe::flag)
            .Field("offset", &Probe::offset)
            .Field("target", &Probe::target)
            .Field("partner", &Probe::partner)
            .Field("stops", &Probe::stops)
            .PerLevel("Level", &Probe::Level)
            .Field("icon", &Probe::icon);
    }
};

// "loaderprobe": {"size": n}; "loaderprobepair": {"of": "<a loaderprobe>"}, loaded after it.
void RegisterProbeKinds() {
    // A factory returns null and sets an error that starts with the key at fault. The library puts
    // the file and the place in front, so "size: expected an integer" for the asset sun comes out
    // as "content/assets.json: /loaderprobe/sun/size: expected an integer".
    cl::AssetLibrary::RegisterKind(ProbeAsset::Kind,
                                   [](const std::string& name, const cl::Json& def, cl::AssetLibrary&,
                                      std::string& error) -> std::unique_ptr<cl::Asset> {
                                       // The integer check refuses fractions as well as strings,
                                       // so 2.5 fails here instead of being cut to 2 by the
                                       // conversion below.
                                       if (!def.contains("size") || !def["size"].is_number_integer()) {
                                           error = "size: expected an integer";
                                           return nullptr;
                                       }
                                       auto a = std::make_unique<ProbeAsset>(name);
                                       a->size = def["size"].get<int>();
                                       return a;
                                   });
    cl::AssetLibrary::RegisterKind("loaderprobepair",
                                   [](const std::string& name, const cl::Json& def, cl::AssetLibrary& lib,
                                      std::string& error) -> std::unique_ptr<cl::Asset> {
                                       auto a = std::make_unique<ProbeAsset>(name);
                                       // The lookup goes to the library that is being filled, so
                                       // the loaderprobes must be in it before any pair is made.
                                       // Otherwise a valid name would be reported as missing.
                                       a->of = def.contains("of") && def["of"].is_string()
                                                   ? lib.Get<ProbeAsset>(def["of"].get<std::string>())
                                                   : nullptr;
                                       if (!a->of)
                                           error = "of: no loaderprobe named " + def.value("of", std::string("?"));
                                       return a->of ? std::move(a) : nullptr;
                                   });
}

// The position in the list is the scene's index: the menu is 0 and the level is 1, as passed to
// Boot and Prepare. The level count of 3 sets the length of the per-level arrays.
constexpr const char* kSceneList = R"({"scenes": ["menu.scene.json", "level.scene.json"], "levels": 3})";
constexpr const char* kAssets = R"({"loaderprobe": {"star": {"size": 2}, "moon": {"size": 5}}})";

// The two objects differ in dontDestroyOnLoad, so after loading another scene exactly one of them
// should be left.
constexpr const char* kMenu = R"({"objects": [
  {"id": "keeper", "name": "Keeper", "dontDestroyOnLoad": true,
   "components": [{"type": "SceneLoaderProbe", "Level": [1, 2, 3]}]},
  {"name": "Menu", "components": [{"type": "SceneLoaderProbe", "Level": [1, 2, 3]}]}
]})";

// The references use names that are local to the prefab: the id "door", and a path that starts at
// the root's own name, Station. Both must still lead to the right door when an instance is given
// another name.
constexpr const char* kStation = R"({"root": {"id": "station", "name": "Station",
  "components": [{"type": "SceneLoaderProbe", "Level": [1, 2, 3], "target": "door"}],
  "children": [
    {"id": "door", "name": "Door", "position": [0, 0, 1], "components": [{"type": "BoxCollider", "size": [2, 3, 1]}]},
    {"id": "sign", "name": "Sign", "components": [{"type": "SceneLoaderProbe", "label": "Stop", "Level": [0, 0, 0],
                                                  "target": "door", "stops": ["/Station/Door"]}]}
  ]}})";

// A prefab holding a prefab.
constexpr const char* kBooth = R"({"root": {"name": "Booth", "children": [
  {"prefab": "station", "id": "st", "name": "BoothStation", "override": {"sign:SceneLoaderProbe.label": "Booth"}}
]}})";

// Holds the harder forms of reference: "late" is defined after its use, "pick/sign" reaches into a
// prefab instance, "b/st/door" reaches through two of them, and null keeps an empty place in a
// list. Changing objects here also changes the awake counts and paths that several tests expect.
constexpr const char* kLevel = R"({"objects": [
  {"id": "gameplay", "name": "Gameplay", "tag": "GameController", "layer": 3,
   "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "SceneLoaderProbe", "count": 7, "speed": 2.5, "label": "go", "flag": true,
                   "offset": [0, 1, 0], "target": "late", "partner": "pick/sign",
                   "stops": ["pick", "/Road/Lane", null, "b/st/door"], "Level": [10, 20, 30], "icon": "star"}],
   "children": [
     {"id": "hidden", "name": "Hidden", "active": false,
      "components": [{"type": "SceneLoaderProbe", "Level": [1, 1, 1]}]},
     {"name": "Muted", "components": [{"type": "SceneLoaderProbe", "enabled": false, "Level": [1, 1, 1]}]}
   ]},
  {"prefab": "station", "id": "pick", "name": "PickStation", "position": [10, 0, 5],
   "override": {"door:BoxCollider.isTrigger": true, "sign:SceneLoaderProbe.label": "Central",
                ":SceneLoaderProbe.target": "gameplay"}},
  {"prefab": "booth", "id": "b", "name": "Booth", "active": false, "override": {"st/sign:SceneLoaderProbe.count": 4}},
  {"name": "Road", "children": [{"name": "Lane"}]},
  {"id": "late", "name": "Late"}
]})";

// Each test gets its own engine and its own content folder with a valid menu, level, prefabs and
// assets. A test that needs other content overwrites a file after SetUp and before the call that
// reads it.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        cl::Registry::Get().Register<Probe>();
        cl::RegisterPhysicsTypes(cl::Registry::Get());
        // Runs before every test although the kinds belong to the process, so registering the same
        // kind again has to be harmless.
        RegisterProbeKinds();
        // The serial number separates the tests within one process, and the process id separates
        // test runs side by side.
        static std::atomic<int> serial{0};
        base_ = fs::temp_directory_path() /
                ("coachline-loader-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        // The folder has to be called content: the error messages name files starting from that
        // folder, and the expected texts contain it.
        root_ = base_ / "content";
        Write("scenes/scenes.json", kSceneList);
        Write("assets.json", kAssets);
        Write("scenes/menu.scene.json", kMenu);
        Write("scenes/level.scene.json", kLevel);
        Write("prefabs/station.prefab.json", kStation);
        Write("prefabs/booth.prefab.json", kBooth);
        engine.log().SetEcho(nullptr);
        // The counter is global and would otherwise start with the count left by the test before.
        gAwakes = 0;
    }
    void TearDown() override { fs::remove_all(base_); }

    // Takes a path below the content folder and creates its directories. An existing file is
    // replaced whole.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    // Builds a scene source from the files as they are now. It may be called many times in one
    // test, so it loads the assets just once per engine: loading the same names a second time is
    // refused. It can return null after a recorded failure, so callers check the pointer before
    // using it.
    std::shared_ptr<cl::JsonSceneSource> Source() {
        std::string error;
        if (engine.assets().all().empty()) {
            EXPECT_TRUE(engine.assets().LoadFile(root_ / "assets.json", error)) << error;
        }
        auto src = cl::JsonSceneSource::Create(root_, engine.assets(), error);
        EXPECT_TRUE(src) << error;
        return src;
    }
    bool Boot(int scene = 0) {
        engine.SetSceneSource(Source());
        return engine.LoadSceneNow(scene);
    }
    cl::GameObject* Obj(std::string_view path) { return engine.Find(path); }
    // Returns null both for a missing object and for an object without a probe. Tests that use the
    // result directly rely on earlier checks or on the fixed scene text.
    Probe* ProbeAt(std::string_view path) {
        cl::GameObject* o = Obj(path);
        return o ? o->GetComponent<Probe>() : nullptr;
    }

    fs::path base_, root_;
    cl::Engine engine;
};

TEST_F(SceneLoaderTest, GoodSceneBuildsHierarchyTransformsAndFlags) {
    ASSERT_TRUE(Boot(1));
    cl::GameObject* g = Obj("/Gameplay");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tag, "GameController");
    EXPECT_EQ(g->layer, 3);
    EXPECT_EQ(g->sceneId, "gameplay");
    EXPECT_EQ(g->transform().localPosition(), cl::Vec3(1, 2, 3));
    EXPECT_NEAR(g->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(g->transform().localScale(), cl::Vec3(2, 2, 2));
    ASSERT_EQ(g->children().size(), 2u);
    EXPECT_EQ(g->Child(0)->name, "Hidden");
    EXPECT_FALSE(g->Child(0)->activeSelf());
    EXPECT_FALSE(g->Child(0)->activeInHierarchy());
    EXPECT_FALSE(ProbeAt("/Gameplay/Muted")->enabled());

    cl::GameObject* pick = Obj("/PickStation");
    ASSERT_NE(pick, nullptr);
    // Objects from a prefab get the instance's id in front of their own: the door of instance pick
    // becomes "pick/door", and with a prefab in a prefab the parts add up to "b/st/sign". The root
    // of an instance has the instance's id alone.
    EXPECT_EQ(pick->sceneId, "pick");
    EXPECT_EQ(pick->transform().localPosition(), cl::Vec3(10, 0, 5));
    EXPECT_EQ(Obj("/PickStation/Door")->sceneId, "pick/door");
    // The door lies at (0, 0, 1) within the station, and the instance is placed at (10, 0, 5),
    // which gives (10, 0, 6) in the world.
    EXPECT_EQ(Obj("/PickStation/Door")->transform().position(), cl::Vec3(10, 0, 6));
    EXPECT_FALSE(Obj("/Booth")->activeInHierarchy());
    EXPECT_NE(Obj("/Booth/BoothStation/Sign"), nullptr);
    EXPECT_EQ(Obj("/Booth/BoothStation/Sign")->sceneId, "b/st/sign");
}

TEST_F(SceneLoaderTest, GoodSceneFillsFieldsAndResolvesReferences) {
    ASSERT_TRUE(Boot(1));
    Probe* p = ProbeAt("/Gameplay");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "go");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->offset, cl::Vec3(0, 1, 0));
    EXPECT_EQ(p->target.get(), Obj("/Late")) << "a reference to an object later in the file";
    EXPECT_EQ(p->partner.get(), ProbeAt("/PickStation/Sign")) << "a component inside a prefab instance";
    ASSERT_EQ(p->stops.size(), 4u);
    EXPECT_EQ(p->stops[0].get(), Obj("/PickStation"));
    EXPECT_EQ(p->stops[1].get(), Obj("/Road/Lane"));
    // A null in the list stays as an empty reference, so the elements after it keep their
    // positions and the size stays 4.
    EXPECT_EQ(p->stops[2].get(), nullptr);
    EXPECT_EQ(p->stops[3].get(), Obj("/Booth/BoothStation/Door")) << "an instance inside an instance";
    EXPECT_EQ(p->Level, (std::vector<int>{10, 20, 30}));
    // The scene gives the name "star", and the loader turns it into a pointer to the asset that is
    // already in the engine's library, recognised here by its size of 2.
    ASSERT_NE(p->icon, nullptr);
    EXPECT_EQ(p->icon->size, 2);
}

TEST_F(SceneLoaderTest, PrefabReferencesAndOverrides) {
    ASSERT_TRUE(Boot(1));
    // Inside a prefab its own ids come first; the scene's are the fallback.
    EXPECT_EQ(ProbeAt("/PickStation/Sign")->target.get(), Obj("/PickStation/Door"));
    // A path inside a prefab starts at its root by the prefab's name for it, not the instance's.
    ASSERT_EQ(ProbeAt("/PickStation/Sign")->stops.size(), 1u);
    EXPECT_EQ(ProbeAt("/PickStation/Sign")->stops[0].get(), Obj("/PickStation/Door"));
    EXPECT_EQ(ProbeAt("/Booth/BoothStation/Sign")->stops[0].get(), Obj("/Booth/BoothStation/Door"));
    // An override key that starts with a colon has no inner id and means the root of the instance.
    // Its value is a scene id, so it resolves to Gameplay and replaces the prefab's own target,
    // the door.
    EXPECT_EQ(ProbeAt("/PickStation")->target.get(), Obj("/Gameplay"));
    EXPECT_EQ(ProbeAt("/PickStation/Sign")->label, "Central");
    EXPECT_TRUE(Obj("/PickStation/Door")->GetComponent<cl::BoxCollider>()->isTrigger);
    // The override sets isTrigger alone; the size must still be the one from the prefab file.
    EXPECT_EQ(Obj("/PickStation/Door")->GetComponent<cl::BoxCollider>()->size, cl::Vec3(2, 3, 1));
    // Each instance is its own copy: the booth's station keeps its own door and label.
    EXPECT_EQ(ProbeAt("/Booth/BoothStation/Sign")->target.get(), Obj("/Booth/BoothStation/Door"));
    EXPECT_EQ(ProbeAt("/Booth/BoothStation/Sign")->label, "Booth");
    // The label was overridden in the booth's file and the count in the level scene. Both layers
    // reach the same inner object, and neither undoes the other.
    EXPECT_EQ(ProbeAt("/Booth/BoothStation/Sign")->count, 4);
    EXPECT_FALSE(Obj("/Booth/BoothStation/Door")->GetComponent<cl::BoxCollider>()->isTrigger);
}

TEST_F(SceneLoaderTest, LoadRunsAwakeAndOnEnableOnceForNewObjectsOnly) {
    ASSERT_TRUE(Boot(1));
    for (const char* path : {"/Gameplay", "/PickStation", "/PickStation/Sign"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ProbeAt(path)->awakes, 1);
        EXPECT_EQ(ProbeAt(path)->enables, 1);
    }
    // The level contains seven probes. Three are under inactive objects, namely Hidden and the two
    // inside the booth, which leaves the four awakes expected below.
    EXPECT_EQ(ProbeAt("/Gameplay/Hidden")->awakes, 0) << "inactive objects wake when first activated";
    EXPECT_EQ(ProbeAt("/Gameplay/Muted")->awakes, 1);
    // Disabling a component holds back OnEnable but not Awake, unlike an inactive object, which
    // holds back both.
    EXPECT_EQ(ProbeAt("/Gameplay/Muted")->enables, 0);
    // Gameplay, Muted, PickStation, Sign; the checking build wakes nothing.
    EXPECT_EQ(gAwakes, 4);
    // Objects that woke during the load must not be woken again by the first frame.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(gAwakes, 4);
}

TEST_F(SceneLoaderTest, DontDestroyOnLoadObjectsSurviveALoad) {
    ASSERT_TRUE(Boot(0));
    Probe* keeper = ProbeAt("/Keeper");
    Probe* menu = ProbeAt("/Menu");
    ASSERT_TRUE(keeper && menu);
    // The reference turns empty when its target is destroyed, so it can be tested after the load.
    // The plain pointer menu must not be followed by then.
    cl::Ref<Probe> menuRef = menu;
    ASSERT_TRUE(engine.LoadSceneNow(1));
    // Comparing addresses shows that the same object was carried over; a rebuilt copy would also
    // have one awake.
    EXPECT_EQ(ProbeAt("/Keeper"), keeper);
    EXPECT_EQ(keeper->awakes, 1);
    // Surviving a load must not go through a disable and enable, which components could notice.
    EXPECT_EQ(keeper->disables, 0);
    EXPECT_FALSE(menuRef);
    EXPECT_EQ(Obj("/Menu"), nullptr);
    EXPECT_NE(Obj("/Gameplay"), nullptr);
}

TEST_F(SceneLoaderTest, RefusedLoadLeavesTheRunningSceneUntouched) {
    ASSERT_TRUE(Boot(1));
    // Keeps the addresses in order, so an object that was rebuilt, removed or moved within the
    // list would make the comparison fail.
    std::vector<cl::GameObject*> before;
    for (auto& o : engine.objects()) before.push_back(o.get());
    Probe* p = ProbeAt("/Gameplay");
    // Bad only at the very end of the file: everything before it would have built.
    Write("scenes/menu.scene.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [
        {"type": "SceneLoaderProbe", "Level": [1, 2, 3], "target": "nowhere"}]}]})");

    EXPECT_FALSE(engine.LoadSceneNow(0));
    std::vector<cl::GameObject*> after;
    for (auto& o : engine.objects()) after.push_back(o.get());
    EXPECT_EQ(after, before);
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_EQ(p->disables, 0);
    EXPECT_EQ(p->destroys, 0);
    // Still the four awakes of the first load: the objects of the refused scene were never woken.
    EXPECT_EQ(gAwakes, 4);
    EXPECT_TRUE(engine.log().Contains(
        "content/scenes/menu.scene.json: /objects/1/components/0/target: no object with id 'nowhere'"));

    // The same refusal through a load asked for during a frame.
    engine.LoadScene(0);
    // LoadScene only asks for the load, and the frame carries it out. The refusal must leave the
    // same scene running on this path too.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_EQ(ProbeAt("/Gameplay"), p);
}

// One faulty level scene and its exact error. The expected text may leave out the file name when
// the error is in the level scene itself; a text that starts with "content/" is taken as complete.
// Extra files are written beside the scene for faults that need a prefab.
struct BrokenCase {
    std::string name;
    std::string level;  // the level scene's text
    std::string expected;
    std::vector<std::pair<std::string, std::string>> extraFiles = {};
};

// The start of an object's components: a probe with its per-level array filled, fields to follow.
constexpr const char* kProbeObject = R"("components": [{"type": "SceneLoaderProbe", "Level": [1, 2, 3])";

// Each case must give exactly this one message, with the place in the file written as a path of
// keys and indexes. Changing the wording of an error in the loader means changing it here.
TEST_F(SceneLoaderTest, BrokenScenesGiveOnePointedErrorLine) {
    const std::string L = "content/scenes/level.scene.json: ";
    // Leaves the component object and its list open, so that a case can add the field under test
    // and close them with }]. The per-level array is already valid, so it cannot cause the error
    // in place of the intended fault.
    const std::string probe = kProbeObject;
    const std::vector<BrokenCase> cases = {
        {"syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         "content/scenes/level.scene.json: line 2, column 16: syntax error while parsing object key - unexpected '}'; "
         "expected string literal"},
        {"top not an object", "[]",
         "content/scenes/level.scene.json: expected an object with \"objects\", found an array"},
        {"missing name", R"({"objects": [{"name": "A"}, {"tag": "x"}]})", "/objects/1: missing \"name\""},
        {"name not a string", R"({"objects": [{"name": 5}]})", "/objects/0/name: expected a string, found an integer"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": [1, 2, 3]}]})",
         "/objects/0/colour: unknown key 'colour'"},
        {"bad vector", R"({"objects": [{"name": "A", "position": [1, "2", 3]}]})",
         "/objects/0/position/1: expected a number"},
        {"bad child", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C", "active": 1}]}]})",
         "/objects/0/children/1/active: expected true or false, found an integer"},
        {"unknown type",
         R"({"objects": [{"name": "A", "components": [{"type": "SceneLoaderProbe"}, {"type": "Nope"}]}]})",
         "/objects/0/components/1/type: unknown component type 'Nope'"},
        {"component without type", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})",
         "/objects/0/components/0: missing \"type\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "SceneLoaderProbe", "speeed": 1}]}]})",
         "/objects/0/components/0/speeed: SceneLoaderProbe has no field 'speeed'"},
        {"wrong value type", R"({"objects": [{"name": "A", )" + probe + R"(, "speed": "fast"}]}]})",
         "/objects/0/components/0/speed: expected a number, found a string"},
        {"wrong element type", R"({"objects": [{"id": "a", "name": "A", )" + probe + R"(, "stops": ["a", 3]}]}]})",
         "/objects/0/components/0/stops/1: expected an object reference (an id or a /path), found an integer"},
        {"enabled not a bool",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "enabled": "no"}]}]})",
         "/objects/0/components/0/enabled: expected true or false, found a string"},
        {"dangling id", R"({"objects": [{"name": "A", )" + probe + R"(, "stops": [null, "lvl9"]}]}]})",
         "/objects/0/components/0/stops/1: no object with id 'lvl9'"},
        {"dangling path", R"({"objects": [{"name": "A", )" + probe + R"(, "target": "/A/Nope"}]}]})",
         "/objects/0/components/0/target: no object at path '/A/Nope'"},
        {"component missing on target",
         R"({"objects": [{"name": "A", )" + probe + R"(, "partner": "b"}]}, {"id": "b", "name": "B"}]})",
         "/objects/0/components/0/partner: object 'B' has no SceneLoaderProbe component"},
        {"not an instance", R"({"objects": [{"id": "a", "name": "A", )" + probe + R"(, "target": "a/door"}]}]})",
         "/objects/0/components/0/target: 'a' is not a prefab instance"},
        {"nothing inside instance",
         R"({"objects": [{"prefab": "station", "id": "p"}, {"name": "A", )" + probe + R"(, "target": "p/gate"}]}]})",
         "/objects/1/components/0/target: no object with id 'gate' in prefab 'station'"},
        {"duplicate id",
         R"({"objects": [{"id": "a", "name": "A"}, {"name": "B", "children": [{"id": "a", "name": "C"}]}]})",
         "/objects/1/children/0/id: duplicate id 'a' (also at /objects/0)"},
        {"duplicate instance id", R"({"objects": [{"id": "a", "name": "A"}, {"prefab": "station", "id": "a"}]})",
         "/objects/1/id: duplicate id 'a' (also at /objects/0)"},
        {"missing asset", R"({"objects": [{"name": "A", )" + probe + R"(, "icon": "sun"}]}]})",
         "/objects/0/components/0/icon: no loaderprobe named 'sun'"},
        {"per-level array short",
         R"({"objects": [{"name": "A", "components": [{"type": "SceneLoaderProbe", "Level": [1, 2]}]}]})",
         "/objects/0/components/0/Level: expected 3 elements (one per level), found 2"},
        {"per-level array absent", R"({"objects": [{"name": "A", "components": [{"type": "SceneLoaderProbe"}]}]})",
         "/objects/0/components/0/Level: expected 3 elements (one per level), found 0"},
        {"missing prefab", R"({"objects": [{"prefab": "ghost"}]})",
         "/objects/0/prefab: no prefab 'ghost' (content/prefabs/ghost.prefab.json is missing)"},
        {"prefab name escaping", R"({"objects": [{"prefab": "../scenes/menu"}]})",
         "/objects/0/prefab: '../scenes/menu' is not a prefab name"},
        {"unknown instance key", R"({"objects": [{"prefab": "station", "children": []}]})",
         "/objects/0/children: unknown key 'children' on a prefab instance"},
        {"override inner id", R"({"objects": [{"prefab": "station", "override": {"gate:SceneLoaderProbe.count": 1}}]})",
         "/objects/0/override/gate:SceneLoaderProbe.count: no object with id 'gate' in prefab 'station'"},
        {"override component",
         R"({"objects": [{"prefab": "station", "override": {"door:SceneLoaderProbe.count": 1}}]})",
         "/objects/0/override/door:SceneLoaderProbe.count: object 'Door' has no SceneLoaderProbe component"},
        {"override field", R"({"objects": [{"prefab": "station", "override": {"door:BoxCollider.isTriger": true}}]})",
         "/objects/0/override/door:BoxCollider.isTriger: BoxCollider has no field 'isTriger'"},
        {"override key shape", R"({"objects": [{"prefab": "station", "override": {"door.isTrigger": true}}]})",
         "/objects/0/override/door.isTrigger: expected a key \"innerId:Type.field\""},
        {"override value",
         R"({"objects": [{"prefab": "station", "override": {"station:SceneLoaderProbe.target": 4}}]})",
         "/objects/0/override/station:SceneLoaderProbe.target: "
         "expected an object reference (an id or a /path), found an integer"},
        {"error in a prefab's own file",
         R"({"objects": [{"name": "A"}, {"prefab": "broken", "id": "x"}]})",
         "content/prefabs/broken.prefab.json: /root/children/0/components/0/speeed: "
         "SceneLoaderProbe has no field 'speeed' (placed at content/scenes/level.scene.json: /objects/1)",
         {{"prefabs/broken.prefab.json", R"({"root": {"name": "R", "children": [
             {"name": "C", "components": [{"type": "SceneLoaderProbe", "speeed": 1}]}]}})"}}},
        {"prefab reference falls back to the scene",
         R"({"objects": [{"prefab": "aim"}]})",
         "content/prefabs/aim.prefab.json: /root/components/0/target: no object with id 'elsewhere' "
         "(placed at content/scenes/level.scene.json: /objects/0)",
         {{"prefabs/aim.prefab.json", R"({"root": {"name": "R", )" + probe + R"(, "target": "elsewhere"}]}})"}}},
        {"NUL bytes after the text", std::string(R"({"objects": []})") + std::string(3, '\0') + "{}",
         "content/scenes/level.scene.json: line 1, column 16: a NUL byte, which JSON text cannot hold"},
        {"a name of 1025 characters", R"({"objects": [{"name": ")" + std::string(1025, 'n') + R"("}]})",
         "/objects/0/name: a name or tag can have at most 1024 characters, found 1025"},
        {"prefab cycle",
         R"({"objects": [{"prefab": "loopa"}]})",
         "content/prefabs/loopb.prefab.json: /root/children/0/prefab: prefab cycle loopa -> loopb -> loopa "
         "(placed at content/scenes/level.scene.json: /objects/0)",
         {{"prefabs/loopa.prefab.json", R"({"root": {"prefab": "loopb"}})"},
          {"prefabs/loopb.prefab.json", R"({"root": {"name": "B", "children": [{"prefab": "loopa"}]}})"}}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write("scenes/level.scene.json", c.level);
        // Extra files stay in place for the later cases, so each case needs its own prefab names
        // and must not replace station or booth.
        for (const auto& [file, text] : c.extraFiles) Write(file, text);
        auto src = Source();
        ASSERT_TRUE(src);
        std::string error;
        // Index 1 is the level scene in the scene list. A refusal means a null result together
        // with the error text.
        EXPECT_EQ(src->Prepare(1, error), nullptr);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. Errors within a prefab name their own file and are compared as they stand; the
        // others get the level scene's name in front.
        const std::string expected = c.expected.rfind("content/", 0) == 0 ? c.expected : L + c.expected;
        EXPECT_EQ(error, expected);
    }
}

// JSON text nesting `depth` copies of open and close around `inner`.
std::string Nest(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string out;
    // Reserves the full length at once, which avoids repeated copying for the deep cases with up
    // to 100000 levels. Nest(2, "[", "", "]") gives "[[]]".
    out.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) out += open;
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

// Builds both long inputs and long expected paths: Repeat(2, "/0") gives "/0/0".
std::string Repeat(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Like the broken cases, but just the start and end of the message are fixed, because the exact
// place at which a limit is reached in a huge input is not always worth spelling out. An empty end
// matches any message.
struct HostileCase {
    std::string name;
    std::string level;
    std::vector<std::pair<std::string, std::string>> extraFiles;
    std::string start, end;  // what the one error line starts and ends with
};

TEST_F(SceneLoaderTest, HostileNestingAndExpansionAreRefusedWithOnePointedLine) {
    const std::string L = "content/scenes/level.scene.json: ";
    std::vector<std::pair<std::string, std::string>> doubling, chain;
    // Each prefab from d0 to d19 places the next one twice, so 21 small files would expand to 2^20
    // = 1048576 leaves. No single file is large or deep; the limit has to count objects during the
    // expansion.
    for (int i = 0; i < 20; ++i)
        doubling.push_back({"prefabs/d" + std::to_string(i) + ".prefab.json",
                            R"({"root": {"name": "N", "children": [{"prefab": "d)" + std::to_string(i + 1) +
                                R"("}, {"prefab": "d)" + std::to_string(i + 1) + R"("}]}})"});
    // Ends the doubling with a plain object, so the refusal comes from the object count and not
    // from a missing prefab or a cycle.
    doubling.push_back({"prefabs/d20.prefab.json", R"({"root": {"name": "Leaf"}})"});
    // Every root is again an instance, with p0 at level 1 below the scene, p0's root at level 2
    // and so on. The root in p99 is at level 101, the first beyond 100. The last file names p101,
    // which is not written, so the depth limit must stop the loader before it gets there.
    for (int i = 0; i <= 100; ++i)
        chain.push_back({"prefabs/p" + std::to_string(i) + ".prefab.json",
                         R"({"root": {"prefab": "p)" + std::to_string(i + 1) + R"("}})"});
    // The depth limit counts every object and array. In the children chain the first object is at
    // level 3, after the top object and its list, and each "/children/0" adds two, so 63 of them
    // reach level 129. In the component value the stops array is at level 6, and 123 further
    // arrays also reach 129.
    const std::vector<HostileCase> cases = {
        {"a 20000-deep children chain",
         R"({"objects": [)" + Nest(20000, R"({"name": "A", "children": [)", "", "]}") + "]}",
         {},
         L + "/objects/0" + Repeat(63, "/children/0") + ": nested deeper than 128 levels",
         ""},
        {"a 100000-deep component value",
         R"({"objects": [{"name": "A", "components": [{"type": "SceneLoaderProbe", "stops": )" +
             Nest(100000, "[", "", "]") + "}]}]}",
         {},
         L + "/objects/0/components/0/stops" + Repeat(123, "/0") + ": nested deeper than 128 levels",
         ""},
        {"a million objects in one flat list",
         R"({"objects": [)" + Repeat(999999, R"({"name": "A"},)") + R"({"name": "A"}]})",
         {},
         L + "/objects/",
         ": more than 400000 values"},
        {"twenty levels of two prefab children", R"({"objects": [{"prefab": "d0"}]})", doubling,
         "content/prefabs/d",
         ": the scene expands to more than 50000 objects (prefab instances included) "
         "(placed at content/scenes/level.scene.json: /objects/0)"},
        {"a chain of prefabs, each the root of the one before",
         R"({"objects": [{"prefab": "p0"}]})", chain,
         "content/prefabs/p99.prefab.json: /root: objects and prefab instances nested deeper than 100 levels "
         "(placed at content/scenes/level.scene.json: /objects/0)",
         ""},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write("scenes/level.scene.json", c.level);
        for (const auto& [file, text] : c.extraFiles) Write(file, text);
        auto src = Source();
        ASSERT_TRUE(src);
        std::string error;
        EXPECT_EQ(src->Prepare(1, error), nullptr);
        EXPECT_THAT(error, ::testing::StartsWith(c.start));
        EXPECT_THAT(error, ::testing::EndsWith(c.end));
        // The inputs are huge, but the report must stay on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// A file bigger than any content is refused by its size, before a byte of it is read.
TEST_F(SceneLoaderTest, OversizedSceneIsRefusedUnread) {
    Write("scenes/level.scene.json", "{}");
    // Growing the file fills it with zero bytes. Had the loader read it, the complaint would be
    // about a NUL byte, so the message about the size shows that the check comes first. One byte
    // over the limit is the smallest size that must be refused.
    fs::resize_file(root_ / "scenes/level.scene.json", cl::kMaxContentBytes + 1);  // sparse: costs no disk
    auto src = Source();
    ASSERT_TRUE(src);
    std::string error;
    EXPECT_EQ(src->Prepare(1, error), nullptr);
    EXPECT_EQ(error, "content/scenes/level.scene.json: " + std::to_string(cl::kMaxContentBytes + 1) +
                         " bytes, more than a content file may hold (16 MB)");
}

TEST_F(SceneLoaderTest, EnumeratedFieldsTakeOnlyTheirNames) {
    // The fixture registers the probe and the physics types only. Without these two calls Image,
    // Text, Light and MeshRenderer would be refused as unknown types before their fields are
    // looked at.
    cl::RegisterRenderTypes(cl::Registry::Get());
    cl::RegisterUiTypes(cl::Registry::Get());
    // Puts the component on the second object, so the expected paths start with /objects/1 and
    // also show that the index is right.
    const auto one = [](const std::string& component) {
        return R"({"objects": [{"name": "A"}, {"name": "B", "components": [)" + component + "]}]}";
    };
    const std::vector<BrokenCase> cases = {
        {"fill method", one(R"({"type": "Image", "fillMethod": "radail"})"),
         "/objects/1/components/0/fillMethod: unknown value \"radail\" (allowed: none, horizontal, vertical, radial)"},
        {"fill method not a name", one(R"({"type": "Image", "fillMethod": 2})"),
         "/objects/1/components/0/fillMethod: expected one of none, horizontal, vertical, radial, found an integer"},
        {"names are case-sensitive", one(R"({"type": "Image", "fillMethod": "Radial"})"),
         "/objects/1/components/0/fillMethod: unknown value \"Radial\" (allowed: none, horizontal, vertical, radial)"},
        {"text alignment", one(R"({"type": "Text", "alignment": "middle"})"),
         "/objects/1/components/0/alignment: unknown value \"middle\" (allowed: left, center, right)"},
        {"light kind", one(R"({"type": "Light", "kind": "sun"})"),
         "/objects/1/components/0/kind: unknown value \"sun\" (allowed: directional, point, spot)"},
        {"mesh no renderer knows", one(R"({"type": "MeshRenderer", "mesh": "cylindre"})"),
         "/objects/1/components/0/mesh: unknown value \"cylindre\" "
         "(allowed: cube, plane, quad, cylinder, sphere, capsule)"},
        {"in a prefab override",
         R"({"objects": [{"prefab": "lamp", "override": {":Light.kind": "flood"}}]})",
         "/objects/0/override/:Light.kind: unknown value \"flood\" (allowed: directional, point, spot)",
         {{"prefabs/lamp.prefab.json", R"({"root": {"name": "Lamp", "components": [{"type": "Light"}]}})"}}},
    };
    const std::string L = "content/scenes/level.scene.json: ";
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write("scenes/level.scene.json", c.level);
        for (const auto& [file, text] : c.extraFiles) Write(file, text);
        auto src = Source();
        ASSERT_TRUE(src);
        std::string error;
        EXPECT_EQ(src->Prepare(1, error), nullptr);
        EXPECT_EQ(error, L + c.expected);
    }

    // The same fields with valid names must load, which shows that the refusals above come from
    // the values and not from the fields or types.
    Write("scenes/level.scene.json", R"({"objects": [{"name": "A", "components": [
        {"type": "Image", "fillMethod": "radial"}, {"type": "Text", "alignment": "right"},
        {"type": "Light", "kind": "spot"}, {"type": "MeshRenderer", "mesh": "capsule"}]}]})");
    ASSERT_TRUE(Boot(1));
    const cl::GameObject* a = Obj("/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<cl::Image>()->fillMethod, cl::FillMethod::Radial);
    EXPECT_EQ(a->GetComponent<cl::Text>()->alignment, cl::TextAlignment::Right);
    EXPECT_EQ(a->GetComponent<cl::Light>()->kind, cl::LightKind::Spot);
    // The mesh stays a string in the component although it accepts only a fixed set of names,
    // unlike the other three, which become enum values.
    EXPECT_EQ(a->GetComponent<cl::MeshRenderer>()->mesh, "capsule");
    const cl::FieldInfo* fill = cl::FindType("Image")->Field("fillMethod");
    EXPECT_EQ(fill->kind, cl::FieldKind::Enum);
    // The type information lists the names in the same order as the error message for this field.
    EXPECT_EQ(fill->allowed, (std::vector<std::string_view>{"none", "horizontal", "vertical", "radial"}));
}

TEST_F(SceneLoaderTest, MaterialShaderTakesOnlyItsNames) {
    cl::RegisterRenderTypes(cl::Registry::Get());
    // A library of its own starts empty, independent of the assets the engine may have loaded.
    cl::AssetLibrary lib;
    std::string error;
    EXPECT_FALSE(lib.LoadJson(cl::Json::parse(R"({"material": {"Pane": {"shader": "glas"}}})"), "content/assets.json",
                              error));
    EXPECT_EQ(error,
              "content/assets.json: /material/Pane/shader: unknown value \"glas\" "
              "(allowed: standard, road, building, grass, foliage, glass, skybox, rain)");
    ASSERT_TRUE(lib.LoadJson(cl::Json::parse(R"({"material": {"Pane": {"shader": "glass"}, "Plain": {}}})"),
                             "content/assets.json", error))
        << error;
    // The name Pane can be used now although it appeared in the refused text above, because a
    // failed load leaves nothing behind that would count as already loaded.
    EXPECT_EQ(lib.Get<cl::Material>("Pane")->shader, cl::MaterialShader::Glass);
    // A material that names no shader gets the standard one.
    EXPECT_EQ(lib.Get<cl::Material>("Plain")->shader, cl::MaterialShader::Standard);
}

TEST_F(SceneLoaderTest, BadSceneListsAreRefused) {
    const std::string F = "content/scenes/scenes.json: ";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {R"({"scenes": ["menu.scene.json"]})", F + "missing \"levels\""},
        {R"({"levels": 3})", F + "missing \"scenes\""},
        {R"({"scenes": "menu.scene.json", "levels": 3})",
         F + "/scenes: expected an array of one or more scene file names, found a string"},
        {R"({"scenes": ["menu.scene.json", 2], "levels": 3})",
         F + "/scenes/1: expected a scene file name, found an integer"},
        {R"({"scenes": ["menu.scene.json", "scenes.json"], "levels": 3})",
         F + "/scenes/1: 'scenes.json' is the scene list itself, not a scene"},
        {R"({"scenes": ["menu.scene.json", "level.scene.json", "menu.scene.json"], "levels": 3})",
         F + "/scenes/2: 'menu.scene.json' is listed twice (also at /scenes/0)"},
        {R"({"scenes": ["../prefabs/station.prefab.json"], "levels": 3})",
         F + "/scenes/0: expected the name of a *.scene.json file in scenes/, found '../prefabs/station.prefab.json'"},
        {R"({"scenes": ["menu.json"], "levels": 3})",
         F + "/scenes/0: expected the name of a *.scene.json file in scenes/, found 'menu.json'"},
        {R"({"scenes": ["menu.scene.json"], "levels": 0})",
         F + "/levels: expected a count of levels (an integer of 1 or more), found 0"},
        {"{\"scenes\": [\"menu.scene.json\"]\n\"levels\": 3}",
         F + "line 2, column 8: syntax error while parsing object - unexpected string literal; expected '}'"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Write("scenes/scenes.json", text);
        std::string error;
        EXPECT_EQ(cl::JsonSceneSource::Create(root_, engine.assets(), error), nullptr);
        EXPECT_EQ(error, expected);
    }
}

TEST_F(SceneLoaderTest, SceneListGivesCountsAndRefusesUnknownIndexes) {
    auto src = Source();
    ASSERT_TRUE(src);
    EXPECT_EQ(src->sceneCount(), 2u);
    EXPECT_EQ(src->levels(), 3);
    // One index below the range and one just past the end of the two scenes.
    for (int index : {-1, 2}) {
        std::string error;
        EXPECT_EQ(src->Prepare(index, error), nullptr);
        EXPECT_EQ(error, "scene " + std::to_string(index) + " does not exist: content/scenes/scenes.json lists 2");
    }
    // The source was created while the file was still there. The error shows that a scene is read
    // when it is prepared, so edits between the two calls take effect.
    fs::remove(root_ / "scenes/level.scene.json");
    std::string error;
    EXPECT_EQ(src->Prepare(1, error), nullptr);
    EXPECT_EQ(error, "content/scenes/level.scene.json: no such file");
}

TEST_F(SceneLoaderTest, AssetsLoadWithEarlierKindsVisibleToLaterOnes) {
    cl::AssetLibrary lib;
    std::string error;
    // The text puts the pair before the probe it refers to, so loading cannot simply follow the
    // order of the file.
    ASSERT_TRUE(lib.LoadJson(cl::Json::parse(R"({"loaderprobepair": {"twin": {"of": "star"}},
                                                  "loaderprobe": {"star": {"size": 2}}})"),
                             "content/assets.json", error))
        << error;
    // Get<ProbeAsset> would search the kind "loaderprobe" and miss this one, so it is found by its
    // kind name and cast. The cast is valid because the factory of this kind makes a ProbeAsset.
    auto* twin = static_cast<ProbeAsset*>(lib.Find("loaderprobepair", "twin"));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->of, lib.Get<ProbeAsset>("star"));
    EXPECT_EQ(twin->name, "twin");
    // A missing name and an unknown kind both give null, without an error.
    EXPECT_EQ(lib.Find("loaderprobe", "moon"), nullptr);
    EXPECT_EQ(lib.Find("nokind", "star"), nullptr);
}

TEST_F(SceneLoaderTest, TexturesLoadBeforeTheSpritesAndMaterialsThatNameThem) {
    cl::RegisterRenderTypes(cl::Registry::Get());
    cl::AssetLibrary lib;
    std::string error;
    // Here neither the order in the text nor alphabetical order would do, as the texture comes
    // last in both while the other two need it. The picture file does not exist in this test, so
    // loading the definition must not depend on reading it.
    ASSERT_TRUE(lib.LoadJson(cl::Json::parse(R"({"material": {"Road": {"mainTexture": "tar"}},
                                                  "sprite": {"coin": {"texture": "tar"}},
                                                  "texture": {"tar": {"file": "textures/tar.png"}}})"),
                             "content/assets.json", error))
        << error;
    auto* tar = lib.Get<cl::Texture>("tar");
    ASSERT_NE(tar, nullptr);
    EXPECT_EQ(lib.Get<cl::Sprite>("coin")->texture, tar);
    EXPECT_EQ(lib.Get<cl::Material>("Road")->mainTexture, tar);
}

TEST_F(SceneLoaderTest, BadAssetsAddNothing) {
    // Where a case has valid definitions next to the faulty one, they must not stay in the library
    // either: a load adds everything or nothing.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {R"({"loaderprobe": {"star": {"size": 2}}, "loaderprobepair": {"twin": {"of": "moon"}}})",
         "content/assets.json: /loaderprobepair/twin/of: no loaderprobe named moon"},
        {R"({"loaderprobe": {"moon": {"size": 1}, "star": {"size": 2}, "sun": {"size": "big"}}})",
         "content/assets.json: /loaderprobe/sun/size: expected an integer"},
        {R"({"loaderprobe": {"star": {"size": 2}}, "loaderprobepair": []})",
         "content/assets.json: /loaderprobepair: expected an object of named loaderprobepair definitions, found an "
         "array"},
        {R"([1])", "content/assets.json: expected an object of asset kinds, found an array"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        cl::AssetLibrary lib;
        std::string error;
        EXPECT_FALSE(lib.LoadJson(cl::Json::parse(text), "content/assets.json", error));
        EXPECT_EQ(error, expected);
        EXPECT_TRUE(lib.all().empty());
    }

    cl::AssetLibrary lib;
    std::string error;
    EXPECT_FALSE(lib.LoadJson(cl::Json::parse(R"({"loaderprobe": {"star": {"size": 2}}, "zzshader": {}})"),
                              "content/assets.json", error));
    // Just the start is compared, since the list of known kinds depends on what has been
    // registered in this process by then.
    EXPECT_THAT(error, ::testing::StartsWith("content/assets.json: /zzshader: unknown asset kind 'zzshader' (known: "));
    EXPECT_EQ(lib.Find("loaderprobe", "star"), nullptr);
}

TEST_F(SceneLoaderTest, AssetFilesNameTheFileAndLine) {
    cl::AssetLibrary lib;
    lib.contentRoot = root_;
    Write("assets.json", "{\"loaderprobe\": {\n  \"star\": {\"size\": 2}\n  \"moon\": {}\n}}");
    std::string error;
    EXPECT_FALSE(lib.LoadFile(root_ / "assets.json", error));
    EXPECT_THAT(error, ::testing::StartsWith("content/assets.json: line 3, column 8: syntax error"));

    ASSERT_TRUE(lib.LoadFile(root_ / "missing.json", error) == false);
    EXPECT_EQ(error, "content/missing.json: no such file");

    Write("assets.json", kAssets);
    // The same library accepts the repaired file, so the two failed attempts have left it usable.
    ASSERT_TRUE(lib.LoadFile(root_ / "assets.json", error)) << error;
    EXPECT_EQ(lib.Get<ProbeAsset>("moon")->size, 5);
    // Scenes hold plain pointers to assets: a name is never handed to a second one.
    cl::Asset* moon = lib.Find("loaderprobe", "moon");
    // Adding a taken name returns null and keeps the first asset. Replacing it would leave loaded
    // scenes with pointers to a destroyed asset.
    EXPECT_EQ(lib.Add("loaderprobe", std::make_unique<ProbeAsset>("moon")), nullptr);
    EXPECT_EQ(lib.Find("loaderprobe", "moon"), moon);
    // Loading the same file twice is refused for the same reason, so a library must be filled once
    // and not refreshed in place.
    EXPECT_FALSE(lib.LoadFile(root_ / "assets.json", error));
    EXPECT_EQ(error, "content/assets.json: /loaderprobe/moon: a loaderprobe named 'moon' is already loaded");
}

TEST_F(SceneLoaderTest, ValidateChecksEveryTextureFileBeforeDecodingIt) {
    cl::RegisterRenderTypes(cl::Registry::Get());
    cl::Picture tile;
    tile.width = tile.height = 4;
    // Four bytes for each of the 4 x 4 pixels, 64 in all.
    tile.rgba.assign(4 * 4 * 4, 200);
    const std::vector<unsigned char> png = cl::EncodePng(tile);
    // The same file with a header that claims 16384 x 16384: a bomb is refused from its header.
    std::vector<unsigned char> bomb = png;
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte name of the header
    // chunk. The width therefore begins at byte 16 and the height at byte 20, most significant
    // byte first: 0, 0, 0x40, 0 is 0x4000, or 16384.
    for (int at : {16, 20}) {
        bomb[at] = 0, bomb[at + 1] = 0, bomb[at + 2] = 0x40, bomb[at + 3] = 0;
    }
    // The signature and the complete header chunk take 8 + 25 = 33 bytes. The remaining 7 are the
    // length of the next chunk and three letters of its name, which is why the expected message
    // shows "IDA".
    const std::vector<unsigned char> cut(png.begin(), png.begin() + 40);
    // Write opens files in text mode, which may change bytes on some platforms, so pictures are
    // written in binary mode.
    auto writeBytes = [&](const std::string& rel, const std::vector<unsigned char>& bytes) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    };
    writeBytes("textures/tile.png", png);
    writeBytes("textures/bomb.png", bomb);
    writeBytes("textures/cut.png", cut);
    Write("textures/notes.png", "not a picture");
    Write("assets.json", R"({"texture": {
        "Tile": {"file": "textures/tile.png", "width": 4, "height": 4},
        "Free": {"file": "textures/tile.png"},
        "Bomb": {"file": "textures/bomb.png", "width": 16384, "height": 16384},
        "Wide": {"file": "textures/tile.png", "width": 8, "height": 4},
        "Tall": {"file": "textures/tile.png", "width": 4, "height": 2},
        "Gone": {"file": "textures/gone.png"},
        "Cut": {"file": "textures/cut.png"},
        "Text": {"file": "textures/notes.png"}}})");
    const std::string A = "content/assets.json: /texture/";
    // Only the menu scene is asked for, yet the textures are checked as well, because the assets
    // are validated along with it. The lines come in order of asset name. Tile and Free do not
    // appear: a matching size is fine and so is none. Bomb declares the size its header claims, so
    // only the pixel limit can refuse it.
    EXPECT_EQ(cl::ValidateContent(root_, {"scenes/menu.scene.json"}),
              (std::vector<std::string>{
                  A + "Bomb/file: textures/bomb.png: the picture is 16384 x 16384 pixels, more than 4096 x 4096",
                  A + "Cut/file: textures/cut.png: damaged picture (IDA)",
                  A + "Gone/file: textures/gone.png: no such file",
                  A + "Tall/height: declares 4 x 2 pixels, but textures/tile.png is 4 x 4",
                  A + "Text/file: textures/notes.png: not a PNG or JPEG picture",
                  A + "Wide/width: declares 8 x 4 pixels, but textures/tile.png is 4 x 4",
              }));
}

TEST_F(SceneLoaderTest, ValidateReportsOneLinePerBadFile) {
    // Without a list of files everything below the content folder is checked, and valid content
    // gives an empty result.
    EXPECT_EQ(cl::ValidateContent(root_), std::vector<std::string>{});

    Write("prefabs/aim.prefab.json", R"({"root": {"name": "R", "components": [{"type": "SceneLoaderProbe", "Level": [1],
        "target": "elsewhere"}]}})");
    Write("prefabs/bad.prefab.json", R"({"root": {"name": "R", "components": [{"type": "Nope"}]}})");
    // Has two faults, the prefab and the value of active. Just the first is reported, as each file
    // gets one line.
    Write("scenes/menu.scene.json", R"({"objects": [{"prefab": "bad"}, {"name": "Menu", "active": 2}]})");
    const std::vector<std::string> expected = {
        "content/prefabs/bad.prefab.json: /root/components/0/type: unknown component type 'Nope' "
        "(placed at content/scenes/menu.scene.json: /objects/0)",
        // On its own a prefab may name the scene's ids, but its arrays are still checked.
        "content/prefabs/aim.prefab.json: /root/components/0/Level: expected 3 elements (one per level), found 1",
        "content/prefabs/bad.prefab.json: /root/components/0/type: unknown component type 'Nope'",
    };
    // The scene comes first, then the prefabs by name. The bad prefab shows up twice: once where
    // the menu places it and once when it is checked as a file of its own.
    EXPECT_EQ(cl::ValidateContent(root_), expected);

    // Just the files asked for; relative names are taken below the content root.
    EXPECT_EQ(cl::ValidateContent(root_, {"scenes/level.scene.json", root_ / "prefabs/station.prefab.json"}),
              std::vector<std::string>{});
    // The file does not exist here, but its name alone is enough to turn it down.
    EXPECT_EQ(cl::ValidateContent(root_, {"notes.txt"}),
              std::vector<std::string>{
                  "notes.txt: not a content file (*.scene.json, *.prefab.json, assets.json or scenes.json)"});

    Write("assets.json", R"({"loaderprobe": {"star": {"size": 2.5}}})");
    // The requested prefab is valid, but the assets are loaded before it. When they fail, their
    // error is the whole result.
    EXPECT_EQ(cl::ValidateContent(root_, {"prefabs/station.prefab.json"}),
              std::vector<std::string>{"content/assets.json: /loaderprobe/star/size: expected an integer"});
}

}  // namespace
