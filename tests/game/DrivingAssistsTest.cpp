/*
 * Boots the whole game, loads the level and works the bus by mouse, keyboard and gamepad to check
 * the assist that turns holds into toggles. A press enters through the UI, a device object or the
 * provided driving input, passes through the app's frames and is judged at the far end: the car's
 * input, the body's drag, the button's state or the horn's sound. All cases run in one level, so
 * each must leave its control released for the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "BootedGame.hpp"
#include "app/App.hpp"
#include "level/Gameplay.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/OnScreenControls.hpp"
#include "platform/vehicle/VehicleController.hpp"
#include "state/Assists.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

// The level as a player finds it, the bus's kit and its on-screen controls at hand.
struct DrivingAssistsTest : ::testing::Test {
    std::unique_ptr<App> app = testing::BootedGame();
    cl::VehicleController* car = nullptr;
    cl::OnScreenControls* controls = nullptr;
    cl::Rigidbody* body = nullptr;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the body can use these
        // pointers unchecked.
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->engine().LoadSceneNow(kLevelScene));
        app->Frames(2);
        ASSERT_TRUE(Gameplay::Instance);
        car = Gameplay::Instance->Bus->GetComponent<cl::VehicleController>();
        ASSERT_TRUE(car);
        controls = car->controls.get();
        body = Gameplay::Instance->Bus->GetComponent<cl::Rigidbody>();
        ASSERT_TRUE(controls && body);
    }
    cl::Engine& engine() { return app->engine(); }
    cl::Vec2 Centre(const cl::GameObject& o) {
        // The rectangle holds x, y, width and height in that order. One at (100, 40) that is 80
        // wide and 60 high has its centre at (140, 70).
        const glm::vec4 r = o.GetComponent<cl::RectTransform>()->ScreenRect(engine().screen.width, engine().screen.height);
        return {r.x + r.z / 2, r.y + r.w / 2};
    }
    // The frame between down and up lets the game see the control held; the one after lets it see
    // the release.
    void Tap(const cl::GameObject& o) {
        app->ui().PointerDown(Centre(o));
        app->Frame();
        app->ui().PointerUp(Centre(o));
        app->Frame();
    }
    bool HornSounding() {
        const auto* horn = car->hornSound.get();
        return horn && horn->isPlaying();
    }
};

// With holds as toggles on, each held control latches on its first press and lets go on the
// next, whatever it is pressed with; off, each lets go with the finger or key.
TEST_F(DrivingAssistsTest, HoldsLatchOnTheFirstPressAndLetGoOnTheNextWhileTogglesAreOn) {
    // The test keeps a pointer to the input it provides, so the trigger's case can set the
    // analogue throttle directly.
    auto devices = std::make_shared<cl::DrivingInput>();
    engine().Provide(devices);
    struct Case {
        const char* input;
        std::function<void()> press;  // a press and release, a frame each
        std::function<bool()> on;
    };
    // The inner function copies the key's name, since it is called after this helper has returned
    // and its parameter is gone.
    const auto key = [&](const char* k) {
        return [this, k] {
            app->keyboard().Set(k, true);
            app->Frame();
            app->keyboard().Set(k, false);
            app->Frame();
        };
    };
    const auto pad = [&](const char* b) {
        return [this, b] {
            app->gamepad().Set(b, true);
            app->Frame();
            app->gamepad().Set(b, false);
            app->Frame();
        };
    };
    // GO must show both in the car's input and on the on-screen button, so a latch that reached
    // just one of them fails.
    const auto go = [&] { return car->input().throttle > 0.5f && controls->throttleButton->pressed; };
    // Braking is judged by its effect as well: the body's drag must be exactly 1.
    const auto brakes = [&] { return car->input().brake > 0.5f && body->drag == 1.0f; };
    const Case cases[] = {
        {"GO by the mouse", [&] { Tap(controls->throttleButton->gameObject()); }, go},
        {"STOP by the mouse", [&] { Tap(controls->brakeButton->gameObject()); }, brakes},
        {"HORN by the mouse", [&] { Tap(*Gameplay::Instance->Buttonhorn); }, [&] { return HornSounding(); }},
        {"the drive key", key("W"), [&] { return car->input().throttle > 0.5f; }},
        {"the back key", key("Down"), [&] { return car->input().throttle < -0.5f; }},
        {"the brake key", key("Space"), brakes},
        {"the horn key", key("H"), [&] { return car->input().horn && HornSounding(); }},
        {"the pad's brake", pad("a"), brakes},
        {"the pad's horn", pad("x"), [&] { return car->input().horn; }},
        {"the pad's trigger",
         [&] {
             devices->throttle = 1.0f;
             app->Frame();
             devices->throttle = 0.0f;
             app->Frame();
         },
         [&] { return car->input().throttle > 0.5f; }},
    };
    // The assist is off in the first pass and on in the second.
    for (const int toggles : {0, 1}) {
        engine().store().SetInt(assists::kToggles, toggles);
        app->gamepad().inUse = false;  // the screen touched again after the pad: the controls show
        app->Frame();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.input) + (toggles ? ", toggles on" : ", toggles off"));
            c.press();
            app->Frames(90);  // past the horn's own length
            // One check serves both passes. With toggles off, the control has let go by now and
            // must read off; with them on, the first press must still hold after the 90 frames.
            EXPECT_EQ(c.on(), toggles == 1);
            // With toggles on, this second press releases the latch, which also hands the next
            // case a released control.
            c.press();
            app->Frames(90);
            EXPECT_FALSE(c.on());
        }
    }
    // A latch ends when the assist is switched off, at once.
    engine().store().SetInt(assists::kToggles, 1);
    app->gamepad().inUse = false;
    app->Frame();
    Tap(controls->throttleButton->gameObject());
    // GO is latched by the mouse and the brake by a key, so switching off has to clear latches
    // from two kinds of input.
    key("Space")();
    ASSERT_TRUE(go() && brakes());
    engine().store().SetInt(assists::kToggles, 0);
    app->Frames(2);
    EXPECT_FALSE(go());
    EXPECT_FALSE(brakes());
}

}  // namespace
}  // namespace coachline
