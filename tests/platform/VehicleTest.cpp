#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BusRig.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/Vehicle.hpp"
#include "platform/vehicle/VehicleController.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Metres per second to kilometres per hour; speed() is in m/s, while topSpeed and reverseSpeed are
// compared in km/h.
constexpr float kKmh = 3.6f;

// A flat road four kilometres long and a bus as the level builds it: frozen until released.
struct VehicleTest : coachline::testing::BusRigTest {
    void SetUp() override {
        cl::RegisterUiTypes(cl::Registry::Get());
        cl::RegisterAudioTypes(cl::Registry::Get());
        // The slab is 1 m thick and centred at y = -0.5, which puts the road surface at y = 0. It
        // runs from z = -2000 to 2000, so a bus starting at -1800 has 3800 m ahead of it.
        BuildRig({0, -0.5f, 0}, {400, 1, 4000}, {0, 0, -1800});
        engine.Frame(kFrame);
    }

    float Kmh() const { return car->speed() * kKmh; }
    float Z() const { return bus->transform().position().z; }
    // Full throttle until the bus goes `kmh`, then the pedal is let go.
    void Reach(float kmh) {
        body->isKinematic = false;
        car->Hold({1, 0, 0});
        // Gives up after 120 simulated seconds. The assertion below then fails the test but
        // returns only from Reach, so the caller's remaining lines still run.
        for (int i = 0; i < 60 * 120 && Kmh() < kmh; ++i) engine.Frame(kFrame);
        ASSERT_GE(Kmh(), kmh);
        car->Hold({});
    }
    bool Upright() const {
        const cl::Vec3 up = bus->transform().up();
        // The up vector's y is the cosine of the lean, so this allows a tilt of less than 3
        // degrees in any direction.
        return up.y > std::cos(glm::radians(3.0f));
    }
};

TEST_F(VehicleTest, ThrottlePullsAwayGentlyAndShiftsUpThroughTheGears) {
    body->isKinematic = false;
    car->Hold({1, 0, 0});
    std::vector<int> gears;
    float previous = 0.0f, hardest = 0.0f;
    for (int second = 0; second < 40; ++second) {
        Seconds(1);
        // Speed is sampled once a second, so the difference is the mean acceleration over that
        // second in m/s².
        hardest = std::max(hardest, car->speed() - previous);
        previous = car->speed();
        // Records a gear only when it differs from the last one noted, so the list is the sequence
        // of shifts as seen at whole seconds.
        if (gears.empty() || gears.back() != car->gear()) gears.push_back(car->gear());
        ASSERT_TRUE(Upright()) << "at " << second << " s";
        ASSERT_EQ(car->wheelsOnGround(), 4) << "at " << second << " s";
    }
    EXPECT_GT(Z(), -1800.0f + 300.0f);
    EXPECT_NEAR(bus->transform().position().x, 0.0f, 0.05f) << "a straight pull stays straight";
    EXPECT_LE(hardest, 1.5f) << "m/s gained in the briskest second";
    EXPECT_TRUE(std::is_sorted(gears.begin(), gears.end())) << "no shift down under full throttle";
    EXPECT_EQ(gears.front(), 1);
    EXPECT_GE(gears.back(), 4);
    EXPECT_GT(car->rpm(), 1000.0f);
}

TEST_F(VehicleTest, ReachesTheTopSpeedAndNeverPassesIt) {
    body->isKinematic = false;
    car->Hold({1, 0, 0});
    float fastest = 0.0f;
    // 75 simulated seconds. The maximum is taken on every frame so that a brief overshoot counts
    // too, while the lower bound below looks only at the final speed.
    for (int i = 0; i < 60 * 75; ++i) {
        engine.Frame(kFrame);
        fastest = std::max(fastest, Kmh());
    }
    EXPECT_LE(fastest, car->topSpeed + 0.5f);
    EXPECT_GE(Kmh(), car->topSpeed - 4.0f);
}

TEST_F(VehicleTest, BrakeStopsTheBusAndHoldsIt) {
    Reach(40.0f);
    const float from = Z();
    car->Hold({0, 0, 1});
    Seconds(4);
    EXPECT_NEAR(Kmh(), 0.0f, 0.2f);
    const float stoppedAt = Z();
    // 40 km/h at about 5 m/s² takes some 12 m; a bus that skids or barely brakes is far off.
    EXPECT_GT(stoppedAt - from, 8.0f);
    EXPECT_LT(stoppedAt - from, 20.0f);
    car->Hold({});
    Seconds(5);
    EXPECT_NEAR(Z(), stoppedAt, 0.05f) << "a standing bus with no pedal pressed stays put";
}

TEST_F(VehicleTest, BrakePedalBrakesAForwardBusThenReversesIt) {
    Reach(20.0f);
    // A throttle of -1 is the brake pedal: it slows a bus that rolls forward and drives it
    // backwards once it has stopped. The third value of Hold, used in the test above, only brakes.
    car->Hold({-1, 0, 0});
    float furthest = Z();
    bool reversedWhileRolling = false;
    for (int i = 0; i < 60 * 15; ++i) {
        engine.Frame(kFrame);
        // Z grows forwards, so the maximum marks where the bus stopped before backing up.
        furthest = std::max(furthest, Z());
        if (car->speed() > 1.0f && car->gear() < 0) reversedWhileRolling = true;
    }
    EXPECT_FALSE(reversedWhileRolling);
    EXPECT_LT(Z(), furthest - 10.0f) << "the bus backs away from where it stopped";
    EXPECT_EQ(car->gear(), -1);
    // Speed is negative in reverse. The two bounds want the bus within 1 km/h of its reversing
    // speed and no more than 0.5 km/h beyond it.
    EXPECT_LT(Kmh(), -car->reverseSpeed + 1.0f);
    EXPECT_GE(Kmh(), -car->reverseSpeed - 0.5f);
    EXPECT_TRUE(Upright());
}

TEST_F(VehicleTest, FrozenBusIgnoresTheThrottleUntilReleased) {
    const cl::Vec3 start = bus->transform().position();
    car->Hold({1, 0.5f, 0});
    Seconds(3);
    // Compared exactly, not within a tolerance: a frozen body must not creep at all under full
    // throttle.
    EXPECT_EQ(bus->transform().position(), start);
    EXPECT_EQ(car->speed(), 0.0f);
    EXPECT_FALSE(car->driving());

    body->isKinematic = false;
    Seconds(3);
    EXPECT_TRUE(car->driving());
    EXPECT_GT(Z(), start.z + 1.0f);

    // Frozen again mid-drive, as at a station: the bus stops where it is.
    body->isKinematic = true;
    // A few frames let the freeze take effect before the position is sampled; the bus must then
    // keep exactly that position.
    Seconds(0.1f);
    const cl::Vec3 held = bus->transform().position();
    Seconds(2);
    EXPECT_EQ(bus->transform().position(), held);
}

TEST_F(VehicleTest, StationDragStopsACoastingBus) {
    struct Case {
        float drag;
        bool stops;
    };
    // The same bus runs both cases in turn. With strong drag it must be nearly stopped after 4 s;
    // with the slight drag it may lose at most 11 of its 36 km/h in the same time, which shows
    // that the drag did the stopping.
    for (const Case c : {Case{2.5f, true}, Case{0.01f, false}}) {
        SCOPED_TRACE(c.drag);
        Reach(36.0f);
        body->drag = c.drag;
        Seconds(4);
        if (c.stops)
            EXPECT_LT(Kmh(), 1.0f);
        else
            EXPECT_GT(Kmh(), 25.0f);
        // Puts the slight drag back and brakes to a stand, so that the next case's Reach has to
        // build the speed up again instead of returning at once.
        body->drag = 0.01f;
        car->Hold({0, 0, 1});
        Seconds(8);
    }
}

TEST_F(VehicleTest, SteeringLockShrinksWithSpeed) {
    struct Case {
        float kmh;
        float least, most;  // degrees of lock
    };
    for (const Case c : {Case{5, 32, 35}, Case{30, 10, 20}, Case{60, 3.5f, 4.5f}, Case{80, 1.5f, 3}}) {
        SCOPED_TRACE(c.kmh);
        // LockAt takes metres per second, so 60 km/h is passed as about 16.7.
        EXPECT_GE(car->LockAt(c.kmh / kKmh), c.least);
        EXPECT_LE(car->LockAt(c.kmh / kKmh), c.most);
    }
    // The lock must fall strictly at each quarter of a metre per second, up to 24.75 m/s or about
    // 89 km/h, with no flat stretch.
    for (int i = 1; i < 100; ++i) ASSERT_LT(car->LockAt(i * 0.25f), car->LockAt((i - 1) * 0.25f));

    // Held full right at 60 km/h the wheels turn only as far as the lock there, and the bus
    // bends gently to the right without leaning over.
    Reach(60.0f);
    car->Hold({0.6f, 1, 0});
    Seconds(2);
    EXPECT_NEAR(car->steerAngle(), car->LockAt(car->speed()), 0.5f);
    EXPECT_LT(car->steerAngle(), 5.0f);
    EXPECT_GT(bus->transform().position().x, 1.0f);
    EXPECT_TRUE(Upright());
    EXPECT_EQ(car->wheelsOnGround(), 4);
}

TEST_F(VehicleTest, FullLockAtWalkingPaceTurnsTightly) {
    body->isKinematic = false;
    car->Hold({0.15f, -1, 0});
    Seconds(25);
    EXPECT_LT(Kmh(), 12.0f);
    // Left is negative, so the angle must lie between -fullLock, with a hair of tolerance, and
    // four fifths of it.
    EXPECT_GT(car->steerAngle(), -car->fullLock - 0.01f);
    EXPECT_LT(car->steerAngle(), -car->fullLock * 0.8f);
    // Steered left, the bus has swung round by more than a quarter turn on a tight circle.
    const float yaw = std::remainder(cl::YawOf(bus->transform().rotation()), 360.0f);
    EXPECT_LT(yaw, -90.0f);
    EXPECT_LT(bus->transform().position().x, -5.0f);
    EXPECT_TRUE(Upright());
}

TEST_F(VehicleTest, AKeyTakesAJunctionAtTownSpeedAndLetsGoQuickly) {
    Reach(20.0f);
    car->ReleaseHold();
    auto keys = std::make_shared<cl::DrivingInput>();
    engine.Provide(keys);
    keys->steer = 1;
    keys->steerKey = true;
    const cl::Vec3 start = bus->transform().position();
    float yaw = 0.0f;
    for (int i = 0; i < 60 * 10 && yaw < 90.0f; ++i) {
        engine.Frame(kFrame);
        yaw = std::remainder(cl::YawOf(bus->transform().rotation()), 360.0f);
    }
    ASSERT_GE(yaw, 90.0f);
    // A quarter turn in under 10 m ahead: turned from a few metres before the stop line, it ends
    // in the cross street's kerb lane (the lock a wheel may use at that speed needs about 12 m).
    const cl::Vec3 at = bus->transform().position() - start;
    EXPECT_LT(at.z, 10.0f);
    EXPECT_GT(car->steerAngle(), car->LockAt(car->speed()));
    EXPECT_LE(car->steerAngle(), car->fullLock);

    // Let go, the wheels are straight again within a fifth of a second.
    keys->steer = 0;
    keys->steerKey = false;
    Seconds(0.2f);
    EXPECT_EQ(car->steerAngle(), 0.0f);

    // The same input from a stick (not a key) keeps the lock the speed allows.
    keys->steer = 1;
    Seconds(1);
    EXPECT_NEAR(car->steerAngle(), car->LockAt(car->speed()), 0.5f);
}

struct VehicleSoundTest : VehicleTest {
    cl::AudioClip idleClip{"idle"}, revClip{"rev"}, hornClip{"horn"};
    cl::AudioSource* idle = nullptr;
    cl::AudioSource* rev = nullptr;
    cl::AudioSource* horn = nullptr;
    bool gate = false;

    void SetUp() override {
        VehicleTest::SetUp();
        idle = Source("EngineIdle", idleClip);
        rev = Source("EngineRev", revClip);
        horn = Source("Horn", hornClip);
        car->idleSound = idle;
        car->revSound = rev;
        car->hornSound = horn;
        car->soundGate = [this] { return gate; };
        cl::SoundLogOf(engine).clear();
    }
    cl::AudioSource* Source(const char* name, cl::AudioClip& clip) {
        clip.length = 0.8f;
        cl::GameObject* o = engine.CreateObject(name, bus);
        auto* s = o->AddComponent<cl::AudioSource>();
        s->clip = &clip;
        return s;
    }
    int Played(const std::string& clip) const {
        return static_cast<int>(std::count_if(cl::SoundLogOf(engine).begin(), cl::SoundLogOf(engine).end(),
                                              [&](const cl::PlayedSound& p) { return p.clip == clip; }));
    }
};

TEST_F(VehicleSoundTest, EngineSoundsChangeOnlyInStepsTheGateAllows) {
    // Shut: revving changes nothing and nothing starts.
    const float idleBefore = idle->volume, revBefore = rev->volume;
    body->isKinematic = false;
    car->Hold({1, 0, 0});
    Seconds(6);
    ASSERT_GT(car->revs(), 0.5f);
    // Exact equality is meant here: with the gate shut the volumes must not be written at all,
    // even though the revs have climbed.
    EXPECT_EQ(idle->volume, idleBefore);
    EXPECT_EQ(rev->volume, revBefore);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_FALSE(rev->isPlaying());

    // Open: both loops play and the revving one is the louder at high revs.
    gate = true;
    Seconds(0.5f);
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_TRUE(rev->isPlaying());
    EXPECT_TRUE(rev->loop);
    const float revHigh = rev->volume, idleHigh = idle->volume;
    EXPECT_GT(revHigh, idleHigh);

    // Shut again while the revs fall: the sounds keep their last state.
    gate = false;
    // Braking to a stand brings the revs down, so the volumes kept from high revs are now plainly
    // out of date, and an update slipping past the gate would show.
    car->Hold({0, 0, 1});
    Seconds(4);
    ASSERT_LT(car->revs(), 0.2f);
    EXPECT_EQ(rev->volume, revHigh);
    EXPECT_EQ(idle->volume, idleHigh);
    EXPECT_TRUE(rev->isPlaying());

    // Open at idle: the idle loop takes over.
    gate = true;
    Seconds(0.5f);
    EXPECT_LT(rev->volume, revHigh);
    EXPECT_GT(idle->volume, rev->volume);
    EXPECT_EQ(Played("idle"), 1) << "a playing loop is not restarted";
}

TEST_F(VehicleSoundTest, EnginePitchRisesWithTheRevsOnlyWhileTheGateAllows) {
    gate = true;
    Seconds(0.5f);
    // The x of each pitch range is the pitch at rest and the y the pitch at full revs.
    EXPECT_NEAR(idle->pitch, car->idlePitch.x, 0.05f) << "at rest the loops play near their own pitch";
    EXPECT_NEAR(rev->pitch, car->revPitch.x, 0.05f);
    body->isKinematic = false;
    car->Hold({1, 0, 0});
    Seconds(6);
    ASSERT_GT(car->revs(), 0.5f);
    const float r = car->revs();
    // Pitch is linear in the revs: at r = 0.5 it would lie halfway between x and y. The expected
    // value is taken from the current revs because six seconds of throttle do not end at a fixed
    // figure.
    EXPECT_NEAR(rev->pitch, car->revPitch.x + (car->revPitch.y - car->revPitch.x) * r, 0.02f);
    EXPECT_GT(idle->pitch, car->idlePitch.x + 0.2f);

    const float revHigh = rev->pitch;
    gate = false;
    car->Hold({0, 0, 1});
    Seconds(4);
    EXPECT_EQ(rev->pitch, revHigh) << "a shut gate keeps the last pitch too";
}

TEST_F(VehicleSoundTest, HornSoundsFromBothHornButtonsAndTheHornKey) {
    // Both buttons are wired by component and method name to the controller on the bus, as a click
    // handler set up in a level would be.
    cl::UiBinding toHorn{bus, "VehicleController", "Horn", {}};
    auto events = std::make_shared<cl::EventSystem>(engine);
    engine.Provide(events);
    for (const char* name : {"Steeringhorn", "Buttonhorn"}) {
        SCOPED_TRACE(name);
        cl::GameObject* o = engine.CreateObject(name);
        auto* b = o->AddComponent<cl::Button>();
        b->onClick.push_back(toHorn);
        // The log keeps growing from one button to the next, so each click is measured against the
        // count just before it.
        const int before = Played("horn");
        std::string why;
        ASSERT_TRUE(events->Click(*b, why)) << why;
        EXPECT_EQ(Played("horn"), before + 1);
        EXPECT_TRUE(horn->isPlaying());
        // Outlasts the 0.8 s clip, so the next button finds the horn silent.
        Seconds(1);
    }

    auto keys = std::make_shared<cl::DrivingInput>();
    engine.Provide(keys);
    const int before = Played("horn");
    keys->horn = true;
    Seconds(2);  // held past the clip's length: it sounds on
    // Held for 2 s, the clip starts at about 0, 0.8 and 1.6 s, which makes three. Letting go does
    // not cut the last one short; it runs out at about 2.4 s, within the second that follows.
    EXPECT_EQ(Played("horn"), before + 3);
    keys->horn = false;
    Seconds(1);
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_EQ(Played("horn"), before + 3);
}

// Both layouts on a canvas, as the level shows them.
struct VehicleControlsTest : VehicleTest {
    std::shared_ptr<cl::EventSystem> events;
    std::unique_ptr<cl::ProgressStore> store;
    cl::OnScreenControls* panel = nullptr;
    cl::GameObject* buttons = nullptr;
    cl::GameObject* wheelRoot = nullptr;
    cl::Image* wheel = nullptr;

    void SetUp() override {
        VehicleTest::SetUp();
        events = std::make_shared<cl::EventSystem>(engine);
        engine.Provide(events);
        cl::GameObject* canvas = engine.CreateObject("ControlsCanvas");
        canvas->AddComponent<cl::Canvas>();
        panel = canvas->AddComponent<cl::OnScreenControls>();
        buttons = engine.CreateObject("Buttons", canvas);
        wheelRoot = engine.CreateObject("SteeringWheel", canvas);
        panel->buttonsLayout = buttons;
        panel->wheelLayout = wheelRoot;
        // Positions are in canvas units from the centre, y up. The pedals of both layouts sit at
        // the same spots, so which layout is active decides whose button a touch reaches.
        panel->throttleButton = Pedal(buttons, "Throttle", {500, -250});
        panel->brakeButton = Pedal(buttons, "Brake", {350, -250});
        panel->leftButton = Pedal(buttons, "SteerLeft", {-500, -250});
        panel->rightButton = Pedal(buttons, "SteerRight", {-350, -250});
        panel->wheelThrottleButton = Pedal(wheelRoot, "Throttle", {500, -250});
        panel->wheelBrakeButton = Pedal(wheelRoot, "Brake", {350, -250});
        cl::GameObject* w = engine.CreateObject("Wheel", wheelRoot);
        Place(w, {-400, -150}, {240, 240});
        wheel = w->AddComponent<cl::Image>();
        panel->wheel = wheel;
        // The car takes its input from this panel whenever no Hold is in force.
        car->controls = panel;
        engine.Frame(kFrame);
    }
    static void Place(cl::GameObject* o, cl::Vec2 at, cl::Vec2 size) {
        auto* rt = o->AddComponent<cl::RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
    }
    cl::Button* Pedal(cl::GameObject* root, const char* name, cl::Vec2 at) {
        cl::GameObject* o = engine.CreateObject(name, root);
        // At 120 units square, the throttle spans x from 440 to 560 and the brake from 290 to 410,
        // so a touch at one centre cannot hit the other.
        Place(o, at, {120, 120});
        o->AddComponent<cl::Image>();
        return o->AddComponent<cl::Button>();
    }
    // Screen pixels of a point given in canvas units from the screen's centre, y up.
    static cl::Vec2 Screen(cl::Vec2 fromCentre) { return {640 + fromCentre.x, 360 - fromCentre.y}; }
    // The throttle at (500, -250) becomes pixel (1140, 610) on a screen of 1280 by 720, because
    // pixel y runs downwards from the top.
    void Press(cl::Vec2 at) { events->PointerDown(Screen(at)); }
    void Lift(cl::Vec2 at) { events->PointerUp(Screen(at)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The event system's frame is begun before the engine steps, so each step sees the
            // touches made since the last one.
            events->BeginFrame();
            engine.Frame(kFrame);
        }
    }
};

TEST_F(VehicleControlsTest, ShowsTheLayoutTheKitIsSetTo) {
    struct Case {
        cl::ControlLayout layout;
        bool buttonsShown;
    };
    for (const Case c : {Case{cl::ControlLayout::SteeringWheel, false}, Case{cl::ControlLayout::Buttons, true},
                         Case{cl::ControlLayout::SteeringWheel, false}}) {
        cl::ControlLayoutOf(engine) = c.layout;
        Frames(1);
        EXPECT_EQ(buttons->activeSelf(), c.buttonsShown);
        EXPECT_EQ(wheelRoot->activeSelf(), !c.buttonsShown);
        EXPECT_EQ(panel->shownLayout(), c.layout);
    }
}

TEST_F(VehicleControlsTest, HeldButtonsDriveTheBus) {
    cl::ControlLayoutOf(engine) = cl::ControlLayout::Buttons;
    body->isKinematic = false;
    Frames(1);
    struct Case {
        const char* name;
        cl::Vec2 at;
        float throttle, steer, brake;
    };
    // The STOP pedal is the wheel brakes, not reverse: held on a standing bus it keeps it there.
    for (const Case c : {Case{"throttle", {500, -250}, 1, 0, 0}, Case{"brake", {350, -250}, 0, 0, 1},
                         Case{"left", {-500, -250}, 0, -1, 0}, Case{"right", {-350, -250}, 0, 1, 0}}) {
        SCOPED_TRACE(c.name);
        Press(c.at);
        Frames(40);  // the steering buttons build up over a tenth of a second
        EXPECT_EQ(panel->input().throttle, c.throttle);
        EXPECT_FLOAT_EQ(panel->input().steer, c.steer);
        EXPECT_EQ(panel->input().brake, c.brake);
        EXPECT_EQ(car->input().throttle, c.throttle);
        EXPECT_EQ(car->input().brake, c.brake);
        Lift(c.at);
        Frames(40);
        EXPECT_EQ(panel->input().throttle, 0.0f);
        EXPECT_FLOAT_EQ(panel->input().steer, 0.0f);
    }

    const float z = Z();
    Press({500, -250});
    Frames(120);
    EXPECT_GT(Z(), z + 1.0f);
    // A scenario or the autopilot holding the controls overrides the finger.
    car->Hold({0, 0, 1});
    Frames(240);
    EXPECT_NEAR(Kmh(), 0.0f, 0.2f);
    car->ReleaseHold();
    const float held = Z();
    Frames(120);
    EXPECT_GT(Z(), held + 0.5f);
    Lift({500, -250});
}

// The R gear is touch's only way back: clicked in, GO backs the bus and both R faces light;
// clicked out, or the keys driving ahead, takes it out. STOP still only brakes.
TEST_F(VehicleControlsTest, ReverseGearBacksTheBusUntilTakenOut) {
    panel->reverseButton = Pedal(buttons, "Reverse", {200, -150});
    panel->wheelReverseButton = Pedal(wheelRoot, "Reverse", {200, -150});
    for (cl::Button* r : {panel->reverseButton.get(), panel->wheelReverseButton.get()})
        r->onClick.push_back({&panel->gameObject(), "OnScreenControls", "ToggleReverse", {}});
    const auto face = [](const cl::Ref<cl::Button>& b) { return b->gameObject().GetComponent<cl::Image>()->color; };
    const auto click = [&](cl::Vec2 at) {
        Press(at);
        Frames(1);
        Lift(at);
        Frames(1);
    };
    cl::ControlLayoutOf(engine) = cl::ControlLayout::Buttons;
    body->isKinematic = false;
    Frames(1);
    EXPECT_EQ(face(panel->reverseButton), panel->reverseUnlitColor);

    click({200, -150});
    ASSERT_TRUE(panel->reverseGear);
    EXPECT_EQ(face(panel->reverseButton), panel->reverseLitColor);
    EXPECT_EQ(face(panel->wheelReverseButton), panel->reverseLitColor);
    Press({350, -250});  // STOP in reverse still only brakes
    Frames(60);
    EXPECT_EQ(car->input().throttle, 0.0f);
    EXPECT_NEAR(Kmh(), 0.0f, 0.5f);
    Lift({350, -250});
    const float z = Z();
    Press({500, -250});
    Frames(180);
    EXPECT_EQ(car->input().throttle, -1.0f);
    EXPECT_LT(Kmh(), -3.0f);
    EXPECT_LT(Z(), z - 1.0f);
    Lift({500, -250});

    click({200, -150});
    EXPECT_FALSE(panel->reverseGear);
    EXPECT_EQ(face(panel->reverseButton), panel->reverseUnlitColor);

    // In again, the wheel layout's R; then the keys take the bus ahead and the gear out.
    cl::ControlLayoutOf(engine) = cl::ControlLayout::SteeringWheel;
    Frames(1);
    click({200, -150});
    ASSERT_TRUE(panel->reverseGear);
    auto keys = std::make_shared<cl::DrivingInput>();
    engine.Provide(keys);
    keys->throttle = 1;
    for (int i = 0; i < 60 * 10 && panel->reverseGear; ++i) Frames(1);
    EXPECT_FALSE(panel->reverseGear);
    EXPECT_GT(Kmh(), 0.0f);
}

// One pointer drives and steers: held on GO and slid sideways, it keeps GO held and steers by how
// far it slid, in both layouts; the hint shows while GO is held until the first slide, then never.
TEST_F(VehicleControlsTest, APointerHeldOnGoAndSlidSidewaysSteers) {
    cl::ProgressStore::OpenInMemory(engine.log()).swap(store);
    engine.SetStore(store.get());
    cl::GameObject* hint = engine.CreateObject("SlideHint", &panel->gameObject());
    hint->SetActive(false);
    panel->slideHint = hint;
    panel->slideLearnedKey = "SlideLearned";
    for (const cl::Ref<cl::Button>* go : {&panel->throttleButton, &panel->wheelThrottleButton}) (*go)->keepsFinger = true;
    const cl::Vec2 go{500, -250};
    struct Case {
        float slid;  // reference pixels sideways from where the pointer landed
        float steer;
    };
    bool learned = false;
    for (const cl::ControlLayout layout : {cl::ControlLayout::Buttons, cl::ControlLayout::SteeringWheel}) {
        cl::ControlLayoutOf(engine) = layout;
        Frames(1);
        Press(go);
        Frames(1);
        EXPECT_EQ(hint->activeSelf(), !learned) << "only until the first slide";
        for (const Case c : {Case{5, 0}, Case{-8, 0}, Case{49, 0.5f}, Case{-49, -0.5f}, Case{90, 1}, Case{-300, -1},
                             Case{0, 0}}) {
            SCOPED_TRACE(::testing::Message() << "layout " << static_cast<int>(layout) << ", slid " << c.slid);
            events->PointerMove(Screen(go + cl::Vec2(c.slid, 0)));
            Frames(1);
            // GO stays held off its rect, easing off as far as it steers.
            EXPECT_NEAR(panel->input().throttle, 1.0f - (1.0f - panel->slideThrottle) * std::abs(c.steer), 0.01f);
            EXPECT_TRUE(panel->throttleButton->pressed || panel->wheelThrottleButton->pressed);
            EXPECT_NEAR(panel->input().steer, c.steer, 0.01f);
            if (layout == cl::ControlLayout::SteeringWheel) {
                EXPECT_NEAR(panel->wheelAngle(), c.steer * panel->wheelTurn, 0.5f);
            }
            learned = learned || c.steer != 0.0f;
            EXPECT_EQ(hint->activeSelf(), !learned);
        }
        Lift(go + cl::Vec2(-300, 0));
        Frames(30);
        EXPECT_EQ(panel->input().throttle, 0.0f);
        EXPECT_EQ(panel->input().steer, 0.0f);
    }
    EXPECT_EQ(store->GetInt("SlideLearned"), 1);
    // A finger that lands beside GO and slides onto it neither drives nor steers.
    Press(go + cl::Vec2(0, 200));
    events->PointerMove(Screen(go + cl::Vec2(40, 0)));
    Frames(1);
    EXPECT_EQ(panel->input().throttle, 0.0f);
    EXPECT_EQ(panel->input().steer, 0.0f);
    Lift(go + cl::Vec2(40, 0));
}

// Cruise control holds the speed it was set at, with no pedal held and while steering; the brake,
// STOP, a pedal pressed anew, the button again, a frozen bus or a stop's drag lets go of it.
TEST_F(VehicleControlsTest, CruiseControlHoldsTheSpeedUntilTheBrakeOrAPedal) {
    cl::ControlLayoutOf(engine) = cl::ControlLayout::Buttons;
    auto keys = std::make_shared<cl::DrivingInput>();
    engine.Provide(keys);
    body->isKinematic = false;
    const auto set = [&](float kmh) {
        keys->throttle = 1;
        Frames(2);  // a physics step sees the pedal
        for (int i = 0; i < 60 * 60 && Kmh() < kmh; ++i) Frames(1);
        car->Cruise();
        ASSERT_TRUE(car->cruising);
        EXPECT_NEAR(car->cruiseKmh, Kmh(), 0.5f);
        // The pedal held when it was set drives on until it is let go.
        Frames(30);
        EXPECT_TRUE(car->cruising);
        keys->throttle = 0;
    };
    set(30);
    Frames(60 * 8);
    EXPECT_TRUE(car->cruising);
    EXPECT_NEAR(Kmh(), car->cruiseKmh, 1.0f) << "held without a pedal";
    keys->steer = 0.3f;
    Frames(60);
    keys->steer = 0;
    EXPECT_TRUE(car->cruising) << "steering keeps it";

    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Case cases[] = {
        {"the brake key", [&] { keys->brake = true; }, [&] { keys->brake = false; }},
        {"STOP", [&] { Press({350, -250}); }, [&] { Lift({350, -250}); }},
        {"GO", [&] { Press({500, -250}); }, [&] { Lift({500, -250}); }},
        {"the drive key", [&] { keys->throttle = 1; }, [&] { keys->throttle = 0; }},
        {"the back key", [&] { keys->throttle = -1; }, [&] { keys->throttle = 0; }},
        {"the button again", [&] { car->Cruise(); }, [] {}},
        {"a frozen bus", [&] { body->isKinematic = true; }, [&] { body->isKinematic = false; }},
        {"a stop's drag", [&] { body->drag = 2.5f; }, [&] { body->drag = 0.01f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(25);
        Frames(30);
        ASSERT_TRUE(car->cruising);
        c.apply();
        Frames(3);
        EXPECT_FALSE(car->cruising);
        c.undo();
        Frames(3);
        EXPECT_FALSE(car->cruising) << "it does not come back by itself";
    }
    // Standing, or at a crawl, there is no speed to hold.
    keys->brake = true;
    Frames(60 * 10);
    keys->brake = false;
    car->Cruise();
    EXPECT_FALSE(car->cruising);
}

// Every way of steering right at full takes a square junction at town speed in the road a key
// needs: the buttons, a slide on GO and the dragged wheel get the key's lock and rate.
TEST_F(VehicleControlsTest, EveryFullRightTurnTakesAJunctionAsTheKeyDoes) {
    for (const cl::Ref<cl::Button>* go : {&panel->throttleButton, &panel->wheelThrottleButton}) (*go)->keepsFinger = true;
    auto keys = std::make_shared<cl::DrivingInput>();
    engine.Provide(keys);
    const cl::Vec2 go{500, -250}, right{-350, -250}, wheelCentre{-400, -150};
    struct Case {
        const char* how;
        cl::ControlLayout layout;
        std::function<void()> hold, letGo;
    };
    const Case cases[] = {
        {"the key", cl::ControlLayout::Buttons, [&] { keys->steer = 1, keys->steerKey = true; },
         [&] { keys->steer = 0, keys->steerKey = false; }},
        {"the > button", cl::ControlLayout::Buttons, [&] { Press(right); }, [&] { Lift(right); }},
        {"a full slide on GO", cl::ControlLayout::Buttons,
         [&] {
             Press(go);
             Frames(1);
             events->PointerMove(Screen(go + cl::Vec2(panel->slideSteerRange, 0)));
         },
         [&] { Lift(go + cl::Vec2(panel->slideSteerRange, 0)); }},
        {"the wheel turned to full", cl::ControlLayout::SteeringWheel,
         [&] {
             // From its right edge half round clockwise on screen, a sixth of a turn a frame.
             Press(wheelCentre + cl::Vec2(100, 0));
             for (int step = 1; step <= 6; ++step) {
                 Frames(1);
                 const float a = glm::radians(30.0f * static_cast<float>(step));
                 events->PointerMove(Screen(wheelCentre + cl::Vec2(100 * std::cos(a), -100 * std::sin(a))));
             }
         },
         [&] { Lift(wheelCentre + cl::Vec2(-100, 0)); }},
    };
    float keyRoad = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Set on a fresh heading at 20 km/h, held there by cruise control.
        body->isKinematic = true;
        bus->transform().SetPosition({0, 0, -1800});
        bus->transform().SetRotation(cl::Quat(1, 0, 0, 0));
        cl::ControlLayoutOf(engine) = c.layout;
        Frames(2);
        Reach(20.0f);
        car->ReleaseHold();
        car->Cruise();
        ASSERT_TRUE(car->cruising);
        const cl::Vec3 start = bus->transform().position();
        c.hold();
        float yaw = 0.0f;
        for (int i = 0; i < 60 * 10 && yaw < 90.0f; ++i) {
            Frames(1);
            yaw = std::remainder(cl::YawOf(bus->transform().rotation()), 360.0f);
        }
        ASSERT_GE(yaw, 90.0f);
        const float road = (bus->transform().position() - start).z;
        EXPECT_GT(car->steerAngle(), car->LockAt(car->speed()));
        if (keyRoad == 0.0f) keyRoad = road;
        EXPECT_LT(road, 10.0f);
        EXPECT_LT(road, keyRoad + 0.5f) << "metres ahead before facing the cross street";
        // Let go, the wheels are straight again within a fifth of a second.
        c.letGo();
        Frames(12);
        EXPECT_EQ(car->steerAngle(), 0.0f);
        car->cruising = false;
    }
}

TEST_F(VehicleControlsTest, DraggedWheelSteersAndShowsItsTurn) {
    cl::ControlLayoutOf(engine) = cl::ControlLayout::SteeringWheel;
    Frames(1);
    const cl::Vec2 centre{-400, -150};
    // From the wheel's right edge down to its bottom: a quarter turn clockwise on screen.
    Press(centre + cl::Vec2(100, 0));
    Frames(1);
    for (int step = 1; step <= 9; ++step) {
        const float a = glm::radians(10.0f * step);
        events->PointerMove(Screen(centre + cl::Vec2(100 * std::cos(a), -100 * std::sin(a))));
        Frames(1);
    }
    EXPECT_NEAR(panel->wheelAngle(), 90.0f, 0.5f);
    EXPECT_NEAR(panel->input().steer, 90.0f / panel->wheelTurn, 0.01f);
    EXPECT_NEAR(std::remainder(wheel->transform().localEulerAngles().z, 360.0f), -90.0f, 0.5f);

    // Let go, it spins back to the centre.
    Lift(centre + cl::Vec2(0, -100));
    Frames(30);
    EXPECT_EQ(panel->wheelAngle(), 0.0f);
    EXPECT_EQ(panel->input().steer, 0.0f);

    // A touch that starts off the wheel does not take hold of it.
    Press(centre + cl::Vec2(300, 0));
    Frames(1);
    events->PointerMove(Screen(centre + cl::Vec2(0, -300)));
    Frames(1);
    EXPECT_EQ(panel->wheelAngle(), 0.0f);
    Lift(centre + cl::Vec2(0, -300));
}

}  // namespace
