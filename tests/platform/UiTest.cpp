/*
 * Drives the UI layer of a real engine with small layouts, pointer events and JSON, and checks the
 * rects, clicks, slider values, log lines and load errors that come out. The UiTest fixture sets
 * up an engine, an EventSystem, a canvas and a probe component. Tests place controls whose
 * bindings call the probe by method name, send events in screen pixels, then read the probe's
 * counters. Types are registered in one shared registry, again for each fixture test. The
 * material, asset and camera tests towards the end check values directly, without the probe.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Ui.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The far end of the bindings under test: it records calls as counters and a list, so a test can
// tell how often an operation ran and, for Volume, with which values in which order.
struct UiProbe : cl::Component {
    static constexpr const char* TypeName = "UiProbe";
    int pressed = 0;
    int held = 0;  // onPointerDown minus onPointerUp
    // Unlike held, this never goes down, so a release followed by a second hold shows up: held is
    // 1 again but downs is 2.
    int downs = 0;
    std::vector<float> values;
    void Press() { ++pressed; }
    void Volume(float v) { values.push_back(v); }
    void Down() { ++held, ++downs; }
    void Up() { --held; }
    // Bindings name their operation by these strings, not by the C++ member, so the strings must
    // match the ones pushed into onClick, onPointerDown and the others below.
    static void Describe(cl::TypeBuilder<UiProbe>& t) {
        t.Method("Press", &UiProbe::Press)
            .Method("Volume", &UiProbe::Volume)
            .Method("Down", &UiProbe::Down)
            .Method("Up", &UiProbe::Up);
    }
};

// A component without the operations, to check which component a binding picks.
struct UiBystander : cl::Component {
    static constexpr const char* TypeName = "UiBystander";
    // Describing no methods is the point: a binding without a component name has to pass over this
    // one, and a binding that names it has to log that the operation is missing.
    static void Describe(cl::TypeBuilder<UiBystander>&) {}
};

// Names resolve to the objects a test registers.
struct TestContext : cl::FieldContext {
    // Plain pointers, not owned: the engine holds the objects, and a test fills in the names its
    // JSON uses.
    std::map<std::string, cl::GameObject*> objects;
    // Three outcomes: JSON null gives nullptr with no error, a known name gives its object, and an
    // unknown name or a value that is not a string gives nullptr with error set. The caller must
    // therefore judge a null target itself.
    cl::GameObject* ResolveObject(const cl::Json& v, std::string& error) override {
        if (v.is_null()) return nullptr;
        // The is_string test comes first because get<std::string>() throws on any other JSON type;
        // such values take the same path as an unknown name.
        auto it = v.is_string() ? objects.find(v.get<std::string>()) : objects.end();
        if (it == objects.end()) error = "no object " + v.dump();
        return it == objects.end() ? nullptr : it->second;
    }
    // Bindings refer to objects alone, so any asset lookup during these tests is reported as an
    // error.
    cl::Asset* ResolveAsset(std::string_view, const cl::Json&, std::string& error) override {
        error = "no assets here";
        return nullptr;
    }
};

// The values Place copies into a RectTransform, in the order the brace lists use: both anchors,
// pivot, position, size. Here y grows upwards, so the anchor {0, 1} is the top left corner and a
// position of -20 moves down, while the rects from ScreenRect count y from the top.
struct Layout {
    cl::Vec2 anchorMin, anchorMax, pivot, pos, size;
};

// On a 1280 x 720 screen this covers 200 x 80 pixels from (540, 320), so (640, 360) is its centre.
// The pointer tests below rely on those numbers.
constexpr Layout kCentred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}};

// Adds the RectTransform itself, so call it once for an object that has none yet.
cl::RectTransform* Place(cl::GameObject* o, const Layout& l) {
    auto* rt = o->AddComponent<cl::RectTransform>();
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->anchoredPosition = l.pos;
    rt->sizeDelta = l.size;
    return rt;
}

// Compares x, y, width and height one by one with a tolerance of a thousandth of a pixel, since
// scales such as 768 / 720 are not exact in float.
void ExpectRect(const glm::vec4& got, const glm::vec4& want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << what << " component " << i;
}

// Member order matters: events is built from engine, so engine has to be declared first. Being
// declared first, it is also destroyed after the fixture's own pointer to events has been
// released.
struct UiTest : ::testing::Test {
    cl::Engine engine;
    std::shared_ptr<cl::EventSystem> events = std::make_shared<cl::EventSystem>(engine);
    cl::GameObject* canvas = nullptr;
    UiProbe* probe = nullptr;

    void SetUp() override {
        engine.log().SetEcho(nullptr);
        // Some tests look for a message in the log or expect it to be empty, so nothing from
        // setting up may remain in it.
        engine.log().Clear();
        cl::RegisterUiTypes(cl::Registry::Get());
        cl::Registry::Get().Register<UiProbe>();
        cl::Registry::Get().Register<UiBystander>();
        // The engine gets the same EventSystem that the tests call directly, so both work on one
        // pointer state.
        engine.Provide(events);
        canvas = MakeCanvas("Canvas", 0);
        // The probe lives on an object outside the canvas, so destroying or hiding controls leaves
        // it alone.
        probe = engine.CreateObject("Probe")->AddComponent<UiProbe>();
    }
    cl::GameObject* MakeCanvas(const std::string& name, int order) {
        auto* o = engine.CreateObject(name);
        o->AddComponent<cl::Canvas>()->sortingOrder = order;
        return o;
    }
    // With a null target the button gets no binding at all; it can still be hit and found, which
    // is enough for the overlap tests.
    cl::Button* MakeButton(const std::string& name, cl::GameObject* parent, const Layout& l, UiProbe* target) {
        auto* o = engine.CreateObject(name, parent);
        Place(o, l);
        auto* b = o->AddComponent<cl::Button>();
        if (target) b->onClick.push_back({&target->gameObject(), "UiProbe", "Press", {}});
        return b;
    }
    // A button that tells the probe of its press and release as well as its click.
    cl::Button* MakeHoldButton(const std::string& name, const Layout& l) {
        // The click binding to Press comes from MakeButton, so one full tap gives Down, Up and
        // Press once each.
        auto* b = MakeButton(name, canvas, l, probe);
        b->onPointerDown.push_back({&probe->gameObject(), "UiProbe", "Down", {}});
        b->onPointerUp.push_back({&probe->gameObject(), "UiProbe", "Up", {}});
        return b;
    }
    // Presses in one frame and releases in the next, starting each with BeginFrame so that the
    // pressed and released edges of the frame before are cleared. It calls PointerDown and
    // PointerUp directly, not through the posted queue.
    void Tap(cl::Vec2 down, cl::Vec2 up) {
        events->BeginFrame();
        events->PointerDown(down);
        engine.Frame(kFrame);
        events->BeginFrame();
        events->PointerUp(up);
        engine.Frame(kFrame);
    }
};

// ScreenRect is given the screen size, so one canvas serves all the sizes. Layout units are scaled
// by screen height over 720, whatever the width: at 2340 x 1080 the factor is 1.5, so a 100 x 50
// control becomes 150 x 75.
TEST_F(UiTest, LayoutKeepsAnchoredControlsInPlaceOnEveryScreen) {
    const Layout topLeft{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50}};
    // At 2340 x 1080 the margin of 20 becomes 30, so the left edge is 2340 - 30 - 150 = 2160 and
    // the top edge 1080 - 30 - 75 = 975.
    const Layout bottomRight{{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50}};
    // With stretched anchors the size is added to the parent's size: -40 about a centred pivot
    // leaves 20 units on every side, which is 30 pixels at a factor of 1.5.
    const Layout inset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}};
    // Stretched across but fixed in height: the width follows the screen, and only the 80 units of
    // height are scaled.
    const Layout topBar{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}};
    // The factor for the 1024 x 768 cases. The screen is narrower than 1280 x 720 in shape, yet
    // the height alone still sets the scale.
    const float s = 768.0f / 720.0f;
    struct Case {
        const char* name;
        Layout layout;
        int w, h;
        glm::vec4 want;
    };
    const Case cases[] = {
        {"top-left 720p", topLeft, 1280, 720, {20, 20, 100, 50}},
        {"top-left 19.5:9", topLeft, 2340, 1080, {30, 30, 150, 75}},
        {"top-left 4:3", topLeft, 1024, 768, {20 * s, 20 * s, 100 * s, 50 * s}},
        {"bottom-right 720p", bottomRight, 1280, 720, {1160, 650, 100, 50}},
        {"bottom-right 19.5:9", bottomRight, 2340, 1080, {2160, 975, 150, 75}},
        {"bottom-right 4:3", bottomRight, 1024, 768, {1024 - 120 * s, 768 - 70 * s, 100 * s, 50 * s}},
        {"centred 720p", kCentred, 1280, 720, {540, 320, 200, 80}},
        {"centred 19.5:9", kCentred, 2340, 1080, {1020, 480, 300, 120}},
        {"centred 4:3", kCentred, 1024, 768, {512 - 100 * s, 384 - 40 * s, 200 * s, 80 * s}},
        {"stretched inset 19.5:9", inset, 2340, 1080, {30, 30, 2280, 1020}},
        {"top bar 4:3", topBar, 1024, 768, {0, 0, 1024, 80 * s}},
    };
    for (const Case& c : cases) {
        auto* rt = Place(engine.CreateObject(c.name, canvas), c.layout);
        ExpectRect(rt->ScreenRect(c.w, c.h), c.want, c.name);
    }
}

// A notched phone: corner controls keep inside the insets at the height the insets leave; a
// background stretched over its canvas runs on under them, and what it holds lays out inside.
TEST_F(UiTest, SafeAreaHoldsControlsInsideWhileBackgroundsRunUnderIt) {
    // 44 pixels are lost on the left and right, none at the top and 21 at the bottom. The insets
    // are read from engine.screen even though the size is passed to ScreenRect.
    engine.screen.safeArea = {44, 0, 44, 21};
    const Layout topLeft{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50}};
    const Layout bottomRight{{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50}};
    const Layout fill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // The bottom inset leaves 1080 - 21 = 1059 pixels of height, and that replaces 1080 in the
    // scale.
    const float s = 1059.0f / 720.0f;
    auto* background = Place(engine.CreateObject("Background", canvas), fill);
    // Its parent reaches the screen edges, yet the expected rect equals that of BottomRight placed
    // straight on the canvas: children of a full background are held inside the insets too.
    auto* inBackground = Place(engine.CreateObject("Close", &background->gameObject()), bottomRight);
    auto* panel = Place(engine.CreateObject("Panel", canvas), kCentred);
    // The same stretched layout under a smaller parent just fills that parent; running under the
    // insets is for a rect that fills the canvas. The panel is centred in the space left, at x =
    // 44 + 2252 / 2 = 1170 and y = 1059 / 2 = 529.5.
    auto* panelFill = Place(engine.CreateObject("PanelFill", &panel->gameObject()), fill);
    const struct {
        cl::RectTransform* rt;
        glm::vec4 want;
    } cases[] = {
        {Place(engine.CreateObject("TopLeft", canvas), topLeft), {44 + 20 * s, 20 * s, 100 * s, 50 * s}},
        {Place(engine.CreateObject("BottomRight", canvas), bottomRight),
         {2340 - 44 - 120 * s, 1059 - 70 * s, 100 * s, 50 * s}},
        {background, {0, 0, 2340, 1080}},
        {inBackground, {2340 - 44 - 120 * s, 1059 - 70 * s, 100 * s, 50 * s}},
        {panelFill, {1170 - 100 * s, 529.5f - 40 * s, 200 * s, 80 * s}},
    };
    for (const auto& c : cases) ExpectRect(c.rt->ScreenRect(2340, 1080), c.want, c.rt->gameObject().name.c_str());
    // Insets that leave less than half the screen are no layout at all: the whole screen is used.
    engine.screen.safeArea = {700, 0, 700, 0};
    // 700 on both sides leaves 940 of 2340 pixels, below half, so the insets are dropped and the
    // corner control is back at 20 * 1.5 = 30 with no offset.
    ExpectRect(cases[0].rt->ScreenRect(2340, 1080), {30, 30, 150, 75}, "insets too wide");
}

TEST_F(UiTest, AnObjectsOwnScaleStretchesItsRectAboutThePivot) {
    // A bar growing from its left end, and a badge shrinking about its centre.
    const Layout bar{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {-100, 0}, {400, 20}};
    auto* barObj = engine.CreateObject("Bar", canvas);
    auto* barRect = Place(barObj, bar);
    // The pivot is on the left edge, at 640 - 100 = 540, so that edge stays put while the width
    // goes from 400 to 100.
    barObj->transform().SetLocalScale({0.25f, 1.0f, 1.0f});
    ExpectRect(barRect->ScreenRect(1280, 720), {540, 350, 100, 20}, "bar at a quarter");
    auto* badgeObj = engine.CreateObject("Badge", canvas);
    auto* badge = Place(badgeObj, kCentred);
    // With a centred pivot both sides move in equally: 200 x 80 becomes 100 x 40 around (640,
    // 360), which starts at (590, 340).
    badgeObj->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRect(badge->ScreenRect(1280, 720), {590, 340, 100, 40}, "badge at half");
}

TEST_F(UiTest, LayoutNestsInParentRectsAndPassesThroughPlainObjects) {
    // A panel in the bottom-right corner; a group without a RectTransform; an icon in
    // the panel's top-left corner.
    auto* panel = engine.CreateObject("Panel", canvas);
    Place(panel, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {400, 200}});
    // It gets no RectTransform on purpose: the icon below it must lay out against the panel's rect
    // as if the group were not there.
    auto* group = engine.CreateObject("Group", panel);
    auto* icon = Place(engine.CreateObject("Icon", group), {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}});
    ExpectRect(panel->GetComponent<cl::RectTransform>()->ScreenRect(2340, 1080), {1740, 780, 600, 300}, "panel");
    // The panel starts at (1740, 780) and the icon's offset of 10 units is 15 pixels, which gives
    // (1755, 795).
    ExpectRect(icon->ScreenRect(2340, 1080), {1755, 795, 75, 75}, "icon");
    // The canvas itself always covers the screen.
    ExpectRect(Place(canvas, kCentred)->ScreenRect(1024, 768), {0, 0, 1024, 768}, "canvas");
}

// A click needs both ends of the gesture on the button; sliding onto it with the pointer already
// down must not count as a press.
TEST_F(UiTest, PointerPressesOnlyWhenDownAndUpLandOnTheButton) {
    // The centred button covers x 540..740, y 320..400 on the 1280 x 720 screen.
    const cl::Vec2 on{640, 360}, off{100, 100}, alsoOn{545, 395};
    struct Case {
        const char* name;
        cl::Vec2 down, up;
        int presses;
    };
    const Case cases[] = {
        {"down and up on it", on, alsoOn, 1},
        {"slid off before up", on, off, 0},
        {"slid onto it", off, on, 0},
    };
    for (const Case& c : cases) {
        auto* b = MakeButton(c.name, canvas, kCentred, probe);
        probe->pressed = 0;
        Tap(c.down, c.up);
        EXPECT_EQ(probe->pressed, c.presses) << c.name;
        // Holds for the cancelled gestures too: the pressed look must not outlive the release.
        EXPECT_FALSE(b->pressed) << c.name;
        // All cases use the same rect, so the old button has to be gone before the next one is
        // placed there.
        engine.Destroy(&b->gameObject());
        engine.Frame(kFrame);
    }
}

// No engine frame runs here: the EventSystem updates the button and its own state inside each
// call, and the click reaches the probe within PointerUp.
TEST_F(UiTest, PointerShowsPressedLookAndFrameEdges) {
    auto* b = MakeButton("Play", canvas, kCentred, probe);
    events->PointerDown({640, 360});
    EXPECT_TRUE(b->pressed);
    EXPECT_TRUE(events->pointer().down);
    EXPECT_TRUE(events->pointer().pressedThisFrame);
    // Sliding off drops the pressed look but not the press itself, so coming back restores it
    // without a new PointerDown.
    events->PointerMove({10, 10});
    EXPECT_FALSE(b->pressed);
    events->PointerMove({600, 350});
    EXPECT_TRUE(b->pressed);
    // BeginFrame ends the one-frame edges and leaves down alone, which lasts until the release.
    events->BeginFrame();
    EXPECT_FALSE(events->pointer().pressedThisFrame);
    EXPECT_TRUE(events->pointer().down);
    events->PointerUp({600, 350});
    EXPECT_TRUE(events->pointer().releasedThisFrame);
    EXPECT_FALSE(events->pointer().down);
    EXPECT_EQ(events->pointer().position, cl::Vec2(600, 350));
    EXPECT_EQ(probe->pressed, 1);
}

// Posted events wait in a queue until DispatchPosted. A release that was posted together with its
// press is kept for the next dispatch, so at least one frame sees the button held.
TEST_F(UiTest, APressAndReleaseBetweenTwoFramesIsHeldForAFrameAndClicks) {
    using Phase = cl::EventSystem::Phase;
    struct Case {
        const char* name;
        int finger;
        std::vector<std::pair<Phase, cl::Vec2>> events;  // all before one frame
        int clicks;
    };
    const cl::Vec2 on{640, 360}, alsoOn{600, 350}, off{100, 100};
    const Case cases[] = {
        {"mouse click", cl::EventSystem::kPointerId, {{Phase::Down, on}, {Phase::Up, on}}, 1},
        {"touchpad tap that moved a little", cl::EventSystem::kPointerId,
         {{Phase::Down, on}, {Phase::Move, alsoOn}, {Phase::Up, alsoOn}}, 1},
        {"finger tap", 0, {{Phase::Down, on}, {Phase::Up, on}}, 1},
        {"flick off the button", 0, {{Phase::Down, on}, {Phase::Move, off}, {Phase::Up, off}}, 0},
    };
    for (const Case& c : cases) {
        auto* b = MakeHoldButton(c.name, kCentred);
        probe->pressed = probe->held = probe->downs = 0;
        for (const auto& [phase, p] : c.events) events->Post(phase, c.finger, p);
        events->DispatchPosted();
        // The flick may already have left the button in this first dispatch, so the pressed look
        // is required only in the cases that end in a click.
        EXPECT_TRUE(b->pressed || c.clicks == 0) << c.name << ": the frame sees the press";
        EXPECT_EQ(probe->downs, 1) << c.name;
        engine.Frame(kFrame);
        events->BeginFrame();
        // The second dispatch delivers the release that was held back, which empties the queue,
        // fires the click and frees the finger.
        events->DispatchPosted();
        EXPECT_EQ(events->posted(), 0u) << c.name;
        EXPECT_EQ(probe->pressed, c.clicks) << c.name;
        EXPECT_EQ(probe->held, 0) << c.name << ": released";
        EXPECT_FALSE(b->pressed) << c.name;
        EXPECT_FALSE(events->Touching(c.finger)) << c.name;
        engine.Destroy(&b->gameObject());
        engine.Frame(kFrame);
    }
}

// The second press must neither merge with the first nor be lost: two downs, two clicks and
// nothing left held.
TEST_F(UiTest, TwoQuickClicksInOneFrameBothArrive) {
    using Phase = cl::EventSystem::Phase;
    MakeHoldButton("Twice", kCentred);
    for (int i = 0; i < 2; ++i) {
        events->Post(Phase::Down, cl::EventSystem::kPointerId, {640, 360});
        events->Post(Phase::Up, cl::EventSystem::kPointerId, {640, 360});
    }
    // Four events were posted, so four frames are enough even if each dispatch were to deliver
    // just one.
    for (int frame = 0; frame < 4; ++frame) {
        events->DispatchPosted();
        engine.Frame(kFrame);
    }
    EXPECT_EQ(probe->pressed, 2);
    EXPECT_EQ(probe->downs, 2);
    EXPECT_EQ(probe->held, 0);
}

// Down and Up bindings follow the finger across the button's edge, not just the start and end of
// the touch, so every Down is matched by one Up. A pedal bound to them would otherwise stay stuck.
TEST_F(UiTest, AFingerSlidingOffAButtonReleasesItAndSlidingBackHoldsItAgain) {
    auto* b = MakeHoldButton("Pedal", kCentred);
    events->TouchDown(0, {640, 360});
    EXPECT_EQ(probe->held, 1);
    events->TouchMove(0, {700, 380});
    EXPECT_EQ(probe->held, 1) << "moving within the button keeps it held";
    events->TouchMove(0, {100, 100});
    EXPECT_EQ(probe->held, 0);
    EXPECT_FALSE(b->pressed);
    events->TouchMove(0, {120, 100});
    EXPECT_EQ(probe->held, 0) << "no second release off the button";
    events->TouchMove(0, {640, 360});
    EXPECT_EQ(probe->held, 1);
    // Sliding back counts as a new hold, hence a second Down, although the finger was never
    // lifted.
    EXPECT_EQ(probe->downs, 2);
    EXPECT_TRUE(b->pressed);
    events->TouchUp(0, {640, 360});
    EXPECT_EQ(probe->held, 0);
    EXPECT_EQ(probe->pressed, 1);
    // Lifted off the button: released once, no click.
    events->TouchDown(0, {640, 360});
    // The finger jumps off with no move in between, so the release itself must send the Up and
    // decide against the click.
    events->TouchUp(0, {100, 100});
    EXPECT_EQ(probe->held, 0);
    EXPECT_EQ(probe->pressed, 1);
    // A button drawn over the held one does not take it away: the finger is still on its rect.
    auto* over = MakeButton("Over", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 0}, {60, 60}}, nullptr);
    // Over covers x 690 to 750, so (720, 360) lies on both buttons. ButtonAt reports the upper
    // one, but the hold is tested against the rect of the button that was pressed first.
    events->TouchDown(0, {600, 360});
    events->TouchMove(0, {720, 360});
    EXPECT_EQ(events->ButtonAt({720, 360}), over);
    EXPECT_EQ(probe->held, 1);
    events->TouchUp(0, {600, 360});
    EXPECT_EQ(probe->held, 0);
}

// HoldButton presses a given button under an id of the caller's choice, with no position and no
// hit test. That is why it works on a button fully covered by another.
TEST_F(UiTest, AHeldKeyHoldsItsButtonWhereverItIsAndClicksWhenLetGo) {
    auto* covered = MakeHoldButton("Engine", kCentred);
    MakeButton("Cover", canvas, kCentred, nullptr);
    // The search goes by the method a button calls, not by what is on top: Cover has no binding
    // and is passed over, and a method no button calls gives nullptr.
    ASSERT_EQ(events->ButtonCalling("Press"), covered);
    EXPECT_EQ(events->ButtonCalling("Volume"), nullptr);
    events->HoldButton(-1000, *covered);
    EXPECT_TRUE(covered->pressed);
    EXPECT_EQ(probe->held, 1);
    EXPECT_TRUE(events->touches().empty()) << "a key is not a finger on the screen";
    events->LetGo(-1000);
    EXPECT_EQ(probe->held, 0);
    EXPECT_EQ(probe->pressed, 1);
    EXPECT_FALSE(covered->pressed);
    events->LetGo(-1000);
    EXPECT_EQ(probe->pressed, 1) << "a second let-go is nothing";

    // Hidden meanwhile: let go without a click, as a finger on a button that went away.
    events->HoldButton(-1000, *covered);
    // A hidden button is no longer found by its method, and letting go of it must still balance
    // the Down with an Up while skipping the click.
    covered->gameObject().SetActive(false);
    EXPECT_EQ(events->ButtonCalling("Press"), nullptr);
    events->LetGo(-1000);
    EXPECT_EQ(probe->pressed, 1);
    EXPECT_EQ(probe->held, 0);
}

// Each case first clicks the intact button with success, then spoils it and expects a refusal, so
// the refusal can come from nothing but the spoiled property.
TEST_F(UiTest, ClickIsRefusedWithAReason) {
    struct Case {
        const char* name;
        // Turns the working button into one that must refuse; it may reach up to the parent as
        // well.
        std::function<void(cl::Button&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"hidden parent", [](cl::Button& b) { b.gameObject().parent()->SetActive(false); }, "not shown"},
        {"hidden itself", [](cl::Button& b) { b.gameObject().SetActive(false); }, "not shown"},
        {"disabled", [](cl::Button& b) { b.SetEnabled(false); }, "disabled"},
        {"not interactable", [](cl::Button& b) { b.interactable = false; }, "not interactable"},
    };
    for (const Case& c : cases) {
        // A fresh panel for each case, as one of them hides the parent. It has no RectTransform,
        // so the button is still centred on the screen.
        auto* panel = engine.CreateObject(std::string(c.name) + " panel", canvas);
        auto* b = MakeButton(c.name, panel, kCentred, probe);
        probe->pressed = 0;
        std::string why;
        ASSERT_TRUE(events->Click(*b, why)) << c.name;
        EXPECT_TRUE(why.empty()) << c.name;
        c.spoil(*b);
        EXPECT_FALSE(events->Click(*b, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_NE(why.find(b->gameObject().name), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(events->ButtonAt({640, 360}), nullptr) << c.name;
        Tap({640, 360}, {640, 360});
        // The 1 comes from the first Click; neither the refused Click nor the tap at the button's
        // place may add to it.
        EXPECT_EQ(probe->pressed, 1) << c.name;
        engine.Destroy(panel);
        engine.Frame(kFrame);
    }
}

// Canvas order decides first, and creation order breaks a tie. Buttons without bindings are
// enough, since ButtonAt is asked directly.
TEST_F(UiTest, TopMostOfOverlappingButtonsWins) {
    struct Case {
        const char* name;
        int firstOrder, secondOrder;
        bool firstWins;
    };
    const Case cases[] = {
        {"same order: later canvas on top", 0, 0, false},
        {"earlier canvas sorted higher", 5, 0, true},
        {"later canvas sorted higher", 0, 5, false},
    };
    for (const Case& c : cases) {
        auto* first = MakeButton("First", MakeCanvas("A", c.firstOrder), kCentred, nullptr);
        auto* second = MakeButton("Second", MakeCanvas("B", c.secondOrder), kCentred, nullptr);
        EXPECT_EQ(events->ButtonAt({640, 360}), c.firstWins ? first : second) << c.name;
        EXPECT_EQ(events->ButtonAt({10, 10}), nullptr) << c.name;
        engine.Destroy(first->gameObject().parent());
        engine.Destroy(second->gameObject().parent());
        engine.Frame(kFrame);
    }
    // Within one canvas a child draws over its parent, and a later sibling over both.
    auto* parent = MakeButton("Parent", canvas, kCentred, nullptr);
    // Anchors stretched over the parent with no size of their own give the child exactly the
    // parent's rect, so draw order alone decides which of the two is hit.
    auto* child = MakeButton("Child", &parent->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, nullptr);
    EXPECT_EQ(events->ButtonAt({640, 360}), child);
    auto* sibling = MakeButton("Sibling", canvas, kCentred, nullptr);
    EXPECT_EQ(events->ButtonAt({640, 360}), sibling);
    // Hidden objects drop out of the hit test, so the button below comes back into reach.
    sibling->gameObject().SetActive(false);
    EXPECT_EQ(events->ButtonAt({640, 360}), child);
}

// A binding outlives its target. Click still returns true, because the button itself could be
// clicked; the lost target shows up in the log alone.
TEST_F(UiTest, BindingToDestroyedTargetLogsAndDoesNotCrash) {
    auto* b = MakeButton("Play", canvas, kCentred, probe);
    engine.Destroy(&probe->gameObject());
    engine.Frame(kFrame);
    std::string why;
    EXPECT_TRUE(events->Click(*b, why));
    EXPECT_TRUE(engine.log().Contains("gone"));
}

// The order of the two components matters: the bystander is added first, so an empty component
// name passes only if the search goes on to the first component that has the operation.
TEST_F(UiTest, BindingFindsItsComponentOrLogs) {
    auto* target = engine.CreateObject("Target");
    target->AddComponent<UiBystander>();
    auto* p = target->AddComponent<UiProbe>();
    struct Case {
        const char* component;
        const char* method;
        int presses;
        const char* logged;
    };
    const Case cases[] = {
        {"", "Press", 1, nullptr},  // the first component that has it
        {"UiProbe", "Press", 1, nullptr},
        {"UiBystander", "Press", 0, "no operation 'Press'"},
        {"Gameplay", "Press", 0, "no Gameplay component"},
        {"", "Pause", 0, "no component with that operation"},
    };
    for (const Case& c : cases) {
        // The cases that succeed expect an empty log, so messages from the case before must be
        // gone.
        engine.log().Clear();
        p->pressed = 0;
        // Invoked directly with no button in between, so only the lookup of component and method
        // is tested.
        cl::UiBinding{target, c.component, c.method, {}}.Invoke(engine);
        EXPECT_EQ(p->pressed, c.presses) << c.component << "." << c.method;
        if (c.logged)
            EXPECT_TRUE(engine.log().Contains(c.logged)) << c.component << "." << c.method;
        else
            EXPECT_TRUE(engine.log().Lines().empty()) << c.component << "." << c.method;
    }
}

// An argument keeps its JSON type, as int, float or string, and true is refused. With no component
// named, "loud" loads even though Volume takes a float. With one named, a misspelt method is
// already caught at load time.
TEST_F(UiTest, BindingLoadsFromSceneJson) {
    TestContext ctx;
    ctx.objects["probe"] = &probe->gameObject();
    struct Case {
        const char* json;
        // Tested as a pointer, so an empty string is not the same as null: it means an error about
        // the binding as a whole, such as a missing method.
        const char* errorPath;  // null: loads
        cl::Arg arg;
    };
    const Case cases[] = {
        {R"({"target": "probe", "component": "UiProbe", "method": "Press"})", nullptr, {}},
        {R"({"target": "probe", "method": "Volume", "arg": 3})", nullptr, 3},
        {R"({"target": "probe", "method": "Volume", "arg": 0.5})", nullptr, 0.5f},
        {R"({"target": "probe", "method": "Volume", "arg": "loud"})", nullptr, std::string("loud")},
        {R"({"target": "probe"})", "", {}},
        {R"({"target": "probe", "method": "Volume", "arg": true})", "/arg", {}},
        {R"({"target": "probe", "component": "NoSuchType", "method": "Press"})", "/component", {}},
        {R"({"target": "probe", "component": "UiProbe", "method": "Pasue"})", "/method", {}},
        {R"({"target": "nobody", "method": "Press"})", "/target", {}},
        {R"({"target": null, "method": "Press"})", "/target", {}},
        {R"(["probe", "Press"])", "", {}},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a failed load can be seen to leave the old method name in
        // place.
        cl::UiBinding b{nullptr, "untouched", "untouched", {}};
        auto err = cl::FieldTraits<cl::UiBinding>::Load(b, cl::Json::parse(c.json), ctx);
        if (!c.errorPath) {
            ASSERT_FALSE(err) << c.json << ": " << err->reason;
            EXPECT_EQ(b.target.get(), &probe->gameObject()) << c.json;
            EXPECT_EQ(b.arg, c.arg) << c.json;
        } else {
            ASSERT_TRUE(err) << c.json;
            EXPECT_EQ(err->path, c.errorPath) << c.json << ": " << err->reason;
            EXPECT_FALSE(err->reason.empty());
            EXPECT_EQ(b.method, "untouched") << c.json;
        }
    }
}

// A slider bound to Volume, whose value follows x across its width: (x - 540) / 200 * 10, so 590
// gives 2.5 and 690 gives 7.5.
struct UiSliderTest : UiTest {
    cl::Slider* slider = nullptr;
    void SetUp() override {
        // Has to run first, as it creates the canvas and the probe used below.
        UiTest::SetUp();
        // 200 pixels wide from x 540 on the 1280 x 720 screen.
        auto* o = engine.CreateObject("Volume", canvas);
        Place(o, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40}});
        slider = o->AddComponent<cl::Slider>();
        slider->maxValue = 10.0f;
        // The binding has no argument of its own, so the slider's new value is passed instead.
        slider->onValueChanged.push_back({&probe->gameObject(), "UiProbe", "Volume", {}});
    }
};

TEST_F(UiSliderTest, FollowsThePointerWithinItsRect) {
    events->PointerDown({590, 360});
    events->PointerMove({2000, 360});
    events->PointerMove({2000, 10});  // off the slider it still follows x
    events->PointerMove({0, 360});
    events->PointerUp({690, 360});
    // Five events but four reports: the second move to x = 2000 leaves the value at 10, and an
    // unchanged value is not reported. The release at 690 still moves it to 7.5.
    EXPECT_EQ(probe->values, (std::vector<float>{2.5f, 10.0f, 0.0f, 7.5f}));
    EXPECT_FLOAT_EQ(slider->value, 7.5f);
    events->PointerMove({540, 360});
    EXPECT_FLOAT_EQ(slider->value, 7.5f);  // released: no more drag
    slider->interactable = false;
    events->PointerDown({590, 360});
    events->PointerUp({590, 360});
    EXPECT_FLOAT_EQ(slider->value, 7.5f);
}

TEST_F(UiSliderTest, APressCallsItsOwnBindingsBeforeTheValueMoves) {
    // This binding carries its own argument, so Volume gets 1 here and not the slider's value; the
    // integer arrives as the float 1.
    slider->onPointerDown.push_back({&probe->gameObject(), "UiProbe", "Volume", 1});
    events->PointerDown({640, 360});
    events->PointerMove({690, 360});
    events->PointerUp({690, 360});
    // The press keeps its argument (1), then the drag reports 5 and 7.5.
    EXPECT_EQ(probe->values, (std::vector<float>{1.0f, 5.0f, 7.5f}));
    events->PointerDown({100, 100});  // off the slider: no press
    EXPECT_EQ(probe->values.size(), 3u);
}

// The value is clamped to 0..10 before it is compared, and the clamped value is what gets
// reported. From 0, setting 15 reports 10; from 10, setting 99 ends at 10 again and reports
// nothing.
TEST_F(UiSliderTest, SetValueClampsAndReportsChangesOnly) {
    struct Case {
        float start, set, want;
        std::vector<float> reported;
    };
    const Case cases[] = {
        {0, 5, 5, {5}}, {0, 15, 10, {10}}, {0, -3, 0, {}}, {5, 5, 5, {}}, {10, 99, 10, {}},
    };
    for (const Case& c : cases) {
        // Writing the field sets the start without going through SetValue.
        slider->value = c.start;
        probe->values.clear();
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.want) << c.start << " -> " << c.set;
        EXPECT_EQ(probe->values, c.reported) << c.start << " -> " << c.set;
    }
}

// The names _Color and _MainTex stand for the material's own color and mainTexture members; other
// names go into the maps.
TEST(UiMaterial, ColourFloatAndTextureProperties) {
    cl::Material m("Bus");
    cl::Texture paint("Paint"), glow("Glow");
    const cl::Color32 red{255, 0, 0, 255}, amber{255, 190, 0, 255};
    m.SetColor("_Color", red);
    m.SetColor("_EmissionColor", amber);
    EXPECT_EQ(m.color, red);
    EXPECT_EQ(m.GetColor("_Color"), red);
    EXPECT_EQ(m.GetColor("_EmissionColor"), amber);
    // Keeping a second copy in the map would let the two drift apart, as the direct write to
    // m.color below would show.
    EXPECT_EQ(m.colors.count("_Color"), 0u);
    m.color = amber;
    EXPECT_EQ(m.GetColor("_Color"), amber);

    // A float that was never set reads as 0 and is not an error.
    EXPECT_EQ(m.GetFloat("_Exposure"), 0.0f);
    m.SetFloat("_Exposure", 1.3f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Exposure"), 1.3f);

    m.SetTexture("_MainTex", &paint);
    m.SetTexture("_EmissionMap", &glow);
    EXPECT_EQ(m.mainTexture, &paint);
    EXPECT_EQ(m.textures.at("_EmissionMap"), &glow);
    EXPECT_EQ(m.textures.count("_MainTex"), 0u);
}

// One definition text holds all three kinds of asset, and the sprite and the material refer to the
// texture by name. The references must end up as pointers to the very object that Get returns.
TEST(UiAssets, TexturesSpritesAndMaterialsLoadFromDefinitions) {
    cl::RegisterRenderTypes(cl::Registry::Get());
    cl::AssetLibrary lib;
    std::string error;
    ASSERT_TRUE(lib.LoadJson(cl::Json::parse(R"({
        "texture": {"Atlas": {"file": "textures/atlas.png", "width": 512, "height": 256}},
        "sprite": {"Coin": {"texture": "Atlas", "rect": [0.5, 0, 0.25, 0.5]}},
        "material": {"Sky": {"shader": "skybox", "mainTexture": "Atlas", "color": [10, 20, 30],
                             "colors": {"_Tint": [1, 2, 3, 4]}, "floats": {"_Exposure": 1.25},
                             "textures": {"_FrontTex": "Atlas"}}}
    })"),
                             "assets.json", error))
        << error;
    auto* atlas = lib.Get<cl::Texture>("Atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->file, "textures/atlas.png");
    EXPECT_EQ(atlas->width, 512);
    auto* coin = lib.Get<cl::Sprite>("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->texture, atlas);
    EXPECT_EQ(coin->rect, glm::vec4(0.5f, 0, 0.25f, 0.5f));
    auto* sky = lib.Get<cl::Material>("Sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->shader, cl::MaterialShader::Skybox);
    EXPECT_EQ(sky->mainTexture, atlas);
    // Three numbers in the JSON give a colour with full alpha, 255; _Tint has four and sets its
    // own.
    EXPECT_EQ(sky->color, (cl::Color32{10, 20, 30, 255}));
    EXPECT_EQ(sky->GetColor("_Tint"), (cl::Color32{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1.25f);
    EXPECT_EQ(sky->textures.at("_FrontTex"), atlas);
}

// An error must carry the path to the exact value at fault, down to an array index: in [0, 0, 300]
// the third channel is out of range, so the path ends in /color/2.
TEST(UiAssets, BadDefinitionsNameTheirPlace) {
    cl::RegisterRenderTypes(cl::Registry::Get());
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"texture": {"T": {"width": 4}}})", "/texture/T: missing \"file\""},
        {R"({"texture": {"T": {"file": "t.png", "height": -1}}})", "/texture/T/height"},
        {R"({"sprite": {"S": {"texture": "Nowhere"}}})", "/sprite/S/texture: no texture named 'Nowhere'"},
        {R"({"texture": {"T": {"file": "t.png"}}, "sprite": {"S": {"texture": "T", "rect": [0, 0, 1]}}})",
         "/sprite/S/rect"},
        {R"({"material": {"M": {"mainTexture": "Nowhere"}}})", "/material/M/mainTexture"},
        {R"({"material": {"M": {"color": [0, 0, 300]}}})", "/material/M/color/2"},
        {R"({"material": {"M": {"colors": {"_Glow": "red"}}}})", "/material/M/colors/_Glow"},
        {R"({"material": {"M": {"floats": {"_Exposure": "high"}}}})", "/material/M/floats/_Exposure"},
        {R"({"material": {"M": {"textures": {"_Detail": 3}}}})", "/material/M/textures/_Detail"},
        {R"({"material": {"M": [1, 2]}})", "/material/M: expected an object"},
    };
    for (const Case& c : cases) {
        // A new library for each case, so that no asset from an earlier definition can satisfy a
        // reference in a later one.
        cl::AssetLibrary lib;
        std::string error;
        EXPECT_FALSE(lib.LoadJson(cl::Json::parse(c.json), "assets.json", error)) << c.json;
        // Looks for the expected text anywhere in the message, so it may have other words around
        // it.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST_F(UiTest, CameraAspectAndMainCamera) {
    // Created before the tagged camera, so picking the other one shows that the tag counts and not
    // the order.
    auto* other = engine.CreateObject("Mirror")->AddComponent<cl::Camera>();
    auto* mainObj = engine.CreateObject("Main");
    mainObj->tag = "MainCamera";
    auto* cam = mainObj->AddComponent<cl::Camera>();
    EXPECT_EQ(cl::Camera::main(engine), cam);
    // With the tagged camera disabled, main falls back to another that is shown and enabled, and
    // to nullptr when none is left.
    cam->SetEnabled(false);
    EXPECT_EQ(cl::Camera::main(engine), other);
    other->gameObject().SetActive(false);
    EXPECT_EQ(cl::Camera::main(engine), nullptr);

    struct Case {
        int w, h;
        glm::vec4 viewport;
        float override, want;
    };
    // The aspect is the screen size times the viewport's share of it: half the width of 1024 x 768
    // gives 512 / 768. An override of 0 means none, while 2 replaces the computed value.
    const Case cases[] = {
        {1280, 720, {0, 0, 1, 1}, 0, 16.0f / 9.0f},
        {2340, 1080, {0, 0, 1, 1}, 0, 2340.0f / 1080.0f},
        {1024, 768, {0, 0, 0.5f, 1}, 0, 512.0f / 768.0f},
        {1024, 768, {0, 0, 1, 1}, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        engine.screen = {c.w, c.h, {}, false};
        cam->viewport = c.viewport;
        cam->aspectOverride = c.override;
        EXPECT_FLOAT_EQ(cam->aspect(), c.want) << c.w << "x" << c.h;
    }
}

}  // namespace
