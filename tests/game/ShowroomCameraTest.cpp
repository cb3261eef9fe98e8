/*
 * Drives the garage's orbiting camera through whole engine frames and checks its yaw, pitch,
 * distance and the view requests it answers. Input comes from a simulated event system, as pointer
 * or touch calls or through a button's handlers. The drag flag and the requested view are statics
 * shared with the camera and would outlive a test, so they are reset before and after it. Expected
 * angles are worked out from the frame time, the speeds and the pixels moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "garage/VehicleSelection.hpp"
#include "menu/RG_RotateAround.hpp"
#include "platform/Engine.hpp"
#include "platform/ui/Ui.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::RG_RotateAround;
using coachline::VehicleSelection;

constexpr float kFrame = 1.0f / 60.0f;

struct ShowroomCameraTest : ::testing::Test {
    cl::Log log;
    std::unique_ptr<cl::Engine> engine;
    std::shared_ptr<cl::EventSystem> ui;
    cl::GameObject *bus, *seatCam;
    RG_RotateAround* cam;

    void SetUp() override {
        coachline::RegisterAllTypes();
        coachline::ResetStatics();
        log.SetEcho(nullptr);
        engine = std::make_unique<cl::Engine>();
        engine->SetLog(&log);
        ui = std::make_shared<cl::EventSystem>(*engine);
        engine->Provide(ui);
        bus = engine->CreateObject("Bus");
        bus->transform().SetPosition({2.0f, 1.0f, 3.0f});
        seatCam = engine->CreateObject("SeatCam");
        // Starts hidden, so a test that finds it shown knows the request did it.
        seatCam->SetActive(false);
        cl::GameObject* camera = engine->CreateObject("GarageCamera");
        camera->transform().SetEulerAngles({10.0f, 30.0f, 0.0f});
        cam = camera->AddComponent<RG_RotateAround>();
        cam->target = bus;
        cam->SeatCam = seatCam;
    }
    void TearDown() override { coachline::ResetStatics(); }

    // A frame as the application runs it: this frame's pointer edges are spent afterwards.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(kFrame);
            ui->BeginFrame();
        }
    }
    // The first frame of a move starts the drag; the camera follows the moves after it.
    void Drag(cl::Vec2 from, cl::Vec2 to) {
        cam->DragStart();
        ui->PointerDown(from);
        ui->PointerMove((from + to) * 0.5f);
        Frames();
        ui->PointerMove(to);
        Frames();
        cam->DragEnd();
        ui->PointerUp(to);
        // After this frame xMouseMoved and yMouseMoved hold the whole move from press to lift, not
        // just the half that turned the camera.
        Frames();
    }
    float DistanceToBus() const { return glm::length(cam->transform().position() - bus->transform().position()); }
};

TEST_F(ShowroomCameraTest, OrbitsTheBusAtItsDistanceAndTurnsSlowlyWhenASpeedIsSet) {
    Frames();
    // With no input yet, yaw and pitch are the camera's own starting angles from SetUp, 30 and 10
    // degrees.
    EXPECT_NEAR(cam->x, 30.0f, 1e-3f);
    EXPECT_NEAR(cam->y, 10.0f, 1e-3f);
    EXPECT_NEAR(DistanceToBus(), 10.0f, 1e-3f);
    // Looking at the bus: its forward points from the camera to the target.
    const cl::Vec3 toBus = glm::normalize(bus->transform().position() - cam->transform().position());
    EXPECT_NEAR(glm::dot(toBus, cam->transform().forward()), 1.0f, 1e-4f);

    cam->rotationSpeed = 2.0f;
    Frames(60);
    // One second at speed 2 gives 2 x 250 x 0.02 = 10 degrees, so yaw ends near 40.
    EXPECT_NEAR(cam->x, 30.0f + 60 * 2.0f * kFrame * 250.0f * 0.02f, 1e-2f);
}

TEST_F(ShowroomCameraTest, ClampAngleWrapsOnceThenClamps) {
    // -370 gains one turn and becomes -10, and 400 loses one and becomes 40. 725 also loses just
    // one turn and is still 365, so it is clamped to 80 instead of coming back as 5.
    const struct {
        float in, out;
    } cases[] = {{-370.0f, -10.0f}, {400.0f, 40.0f}, {85.0f, 80.0f}, {-25.0f, -20.0f}, {725.0f, 80.0f}, {15.0f, 15.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(RG_RotateAround::ClampAngle(c.in, -20.0f, 80.0f), c.out) << c.in;
}

TEST_F(ShowroomCameraTest, PitchLimitDropsToTwentyAfterOneAndAHalfSeconds) {
    Frames();
    cam->y = 60.0f;
    Frames();
    EXPECT_FLOAT_EQ(cam->y, 60.0f);
    // Two frames have run already; these 89 and the one below make 92, or about 1.53 s, just past
    // the change of limit.
    Frames(89);
    // Set to 60 again so that the last frame itself has to bring it down to the new limit.
    cam->y = 60.0f;
    Frames();
    EXPECT_FLOAT_EQ(cam->yMaxLimit, 20.0f);
    EXPECT_FLOAT_EQ(cam->y, 20.0f);
}

TEST_F(ShowroomCameraTest, AMouseDragTurnsTheCameraAndOnlyADiagonalOneOutlastsTheRelease) {
    Frames();
    const struct {
        cl::Vec2 move;
        bool followsRelease;
    } cases[] = {{{4.0f, 30.0f}, false}, {{10.0f, 10.0f}, true}, {{30.0f, 2.0f}, false}};
    // The yaw check covers the second half of the move: 30 pixels sideways give 30 x 0.5 x 0.1 x
    // 250 x 0.02 = 7.5 degrees.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.move.x) + " x " + std::to_string(c.move.y));
        const float yawBefore = cam->x;
        Drag({600.0f, 300.0f}, cl::Vec2(600.0f, 300.0f) + c.move);
        // A tenth of a pixel per axis unit, times the speed and 0.02, for the second half.
        EXPECT_NEAR(cam->x - yawBefore, c.move.x * 0.5f * 0.1f * 250.0f * 0.02f, 1e-3f);
        EXPECT_FLOAT_EQ(cam->xMouseMoved, c.move.x);
        EXPECT_FLOAT_EQ(cam->yMouseMoved, c.move.y);
        EXPECT_EQ(RG_RotateAround::isDrag, c.followsRelease);
        // The diagonal release leaves isDrag set for a moment; two more frames clear it, so the
        // next case starts without a drag.
        Frames(2);
        EXPECT_FALSE(RG_RotateAround::isDrag);
    }
}

TEST_F(ShowroomCameraTest, MovesOutsideTheDragAreaTurnNothing) {
    Frames();
    ui->PointerDown({600.0f, 300.0f});
    // DragStart was not called, so even 100 pixels with the button held leave yaw at 30.
    ui->PointerMove({700.0f, 300.0f});
    Frames();
    EXPECT_FALSE(RG_RotateAround::isDrag);
    EXPECT_NEAR(cam->x, 30.0f, 1e-3f);
}

TEST_F(ShowroomCameraTest, OnAPhoneOneFingerTurnsTheCameraAndASecondStopsTheDrag) {
    ui->mobile = true;
    Frames();
    cam->DragStart();
    ui->TouchDown(0, {600.0f, 300.0f});
    ui->TouchMove(0, {610.0f, 300.0f});
    Frames();
    EXPECT_TRUE(RG_RotateAround::isDrag);
    const float yawBefore = cam->x;
    // On a phone the 10 pixels across give 10 x 250 x 0.008 = 20 degrees of yaw, and the 5 pixels
    // of height take 5 x 120 x 0.008 = 4.8 off the pitch, from 10 to 5.2.
    ui->TouchMove(0, {620.0f, 295.0f});
    Frames();
    EXPECT_NEAR(cam->x - yawBefore, 10.0f * 250.0f * 0.008f, 1e-3f);
    // The finger moved up: the camera pitches down, towards the limit.
    EXPECT_NEAR(cam->y, 10.0f - 5.0f * 120.0f * 0.008f, 1e-3f);

    ui->TouchDown(1, {200.0f, 200.0f});
    Frames();
    EXPECT_FALSE(RG_RotateAround::isDrag);
    // Pinching turns nothing: the drag stays off while both fingers are down.
    const float yawWithTwo = cam->x;
    ui->TouchMove(0, {660.0f, 300.0f});
    ui->TouchMove(1, {160.0f, 200.0f});
    Frames(2);
    EXPECT_FALSE(RG_RotateAround::isDrag);
    EXPECT_FLOAT_EQ(cam->x, yawWithTwo);
}

// The fingers of the event system, as a desktop's touch screen or a scenario's `touch` sends
// them: the first one drags at the mouse's rate, its lift is the release, and another finger
// stops the drag without ending it.
TEST_F(ShowroomCameraTest, OnADesktopFingersDragAsTheMouseDoesAndTheFirstOnesLiftIsTheRelease) {
    Frames();
    cam->DragStart();
    // The ids 3 and 4 show that the order of the touches decides which finger drags, not the
    // number 0.
    ui->TouchDown(3, {600.0f, 300.0f});
    ui->TouchMove(3, {610.0f, 300.0f});
    Frames();
    EXPECT_TRUE(RG_RotateAround::isDrag);
    float yawBefore = cam->x;
    ui->TouchMove(3, {630.0f, 300.0f});
    Frames();
    EXPECT_NEAR(cam->x - yawBefore, 20.0f * 0.1f * 250.0f * 0.02f, 1e-3f);

    ui->TouchDown(4, {200.0f, 200.0f});
    Frames();
    EXPECT_FALSE(RG_RotateAround::isDrag);
    ui->TouchUp(4, {200.0f, 200.0f});
    Frames();
    EXPECT_FLOAT_EQ(cam->xMouseMoved, 0.0f) << "the second finger's lift is no release";
    // The first move after the interruption only starts the drag again, so yaw is measured from
    // the move after it: 5 pixels, or 2.5 degrees.
    ui->TouchMove(3, {635.0f, 305.0f});
    Frames();
    EXPECT_TRUE(RG_RotateAround::isDrag) << "the first finger drags again";
    yawBefore = cam->x;
    ui->TouchMove(3, {640.0f, 310.0f});
    Frames();
    EXPECT_NEAR(cam->x - yawBefore, 5.0f * 0.1f * 250.0f * 0.02f, 1e-3f);

    cam->DragEnd();
    ui->TouchUp(3, {640.0f, 310.0f});
    Frames();
    // Measured from the first press at 600, 300 to the lift at 640, 310: the second finger's
    // interruption does not move the starting point.
    EXPECT_FLOAT_EQ(cam->xMouseMoved, 40.0f);
    EXPECT_FLOAT_EQ(cam->yMouseMoved, 10.0f);
    // 40 by 10 still counts as diagonal, while 30 by 2 in the mouse test does not.
    EXPECT_TRUE(RG_RotateAround::isDrag) << "a diagonal release follows one more call";
    Frames(2);
    EXPECT_FALSE(RG_RotateAround::isDrag);
}

TEST_F(ShowroomCameraTest, TheDragAreaButtonStartsAndEndsTheMovement) {
    cl::GameObject* area = engine->CreateObject("DragArea");
    auto* rect = area->AddComponent<cl::RectTransform>();
    // Corner anchors with no extra size stretch the area over its whole parent space, so the press
    // in the middle of the screen lands on it.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* button = area->AddComponent<cl::Button>();
    // The handler is bound by type and method names given as text, so the compiler does not catch
    // a mismatch after a rename.
    button->onPointerDown.push_back({cam->gameObject().GetComponent<RG_RotateAround>() ? &cam->gameObject() : nullptr,
                                     "RG_RotateAround", "DragStart", {}});
    button->onPointerUp.push_back({&cam->gameObject(), "RG_RotateAround", "DragEnd", {}});
    Frames();
    ui->PointerDown({640.0f, 360.0f});
    // The handler runs inside PointerDown itself, before the next frame; DragEnd does the same
    // inside PointerUp below.
    EXPECT_TRUE(cam->movementStart);
    ui->PointerMove({700.0f, 420.0f});
    Frames();
    EXPECT_TRUE(RG_RotateAround::isDrag);
    ui->PointerUp({700.0f, 420.0f});
    EXPECT_FALSE(cam->movementStart);
    Frames();
    EXPECT_FLOAT_EQ(cam->xMouseMoved, 60.0f);
}

TEST_F(ShowroomCameraTest, SeatCameraRequestIsClearedAtOnceAndItsReturnKeepsTheBackRequest) {
    Frames();
    // Request 7 shows the seat camera within one frame. The static goes back to 0 at once, while
    // backtargrtcount keeps the 7 until the return.
    VehicleSelection::target = 7;
    Frames();
    EXPECT_TRUE(seatCam->activeSelf());
    EXPECT_EQ(VehicleSelection::target, 0);
    EXPECT_EQ(cam->backtargrtcount, 7);
    cam->backTargetFun();
    Frames();
    EXPECT_FALSE(seatCam->activeSelf());
    EXPECT_EQ(cam->backtargrtcount, 0);
    EXPECT_TRUE(cam->backTarget);
}

TEST_F(ShowroomCameraTest, PresetMoveOneTurnsUntilThreeHundredTenAndItsReturnBackToThreeSixty) {
    Frames();
    cam->x = 360.0f;
    VehicleSelection::target = 1;
    // The cap of 600 frames, ten seconds, keeps a move that does not finish from hanging the test.
    int frames = 0;
    while (VehicleSelection::target != 0 && frames < 600) Frames(), ++frames;
    EXPECT_LE(cam->x, 310.0f);
    // One frame turns 90 / 60 x 250 x 0.02 = 7.5 degrees, so yaw may pass 310 by at most one step,
    // down to 302.5.
    EXPECT_GT(cam->x, 310.0f - 90.0f * kFrame * 250.0f * 0.02f - 1e-3f);
    EXPECT_EQ(cam->backtargrtcount, 1);
    cam->backTargetFun();
    frames = 0;
    while (cam->backTarget && frames < 600) Frames(), ++frames;
    EXPECT_GE(cam->x, 360.0f);
    EXPECT_EQ(cam->backtargrtcount, 0);
}

TEST_F(ShowroomCameraTest, TheSeatTabsTurnOnlyOutOfACloseUp) {
    Frames();
    // From the opening view request 3 stays pending: after 30 frames it is still set and yaw has
    // not moved, though backtargrtcount already holds it.
    VehicleSelection::target = 3;
    Frames(30);
    EXPECT_EQ(VehicleSelection::target, 3);
    EXPECT_EQ(cam->backtargrtcount, 3);
    EXPECT_NEAR(cam->x, 30.0f, 1e-3f);

    // The close-up: closer, higher, turned on to 500.
    cam->x = 360.0f;
    cam->y = 0.0f;
    cam->distance = 14.0f;
    VehicleSelection::target = 5;
    int frames = 0;
    while (VehicleSelection::target != 0 && frames < 600) Frames(), ++frames;
    EXPECT_GE(cam->x, 500.0f);
    // The distance changes in steps of 0.1, so the tolerance allows for one step.
    EXPECT_NEAR(cam->distance, 13.0f, 0.11f);
    EXPECT_GE(cam->y, 9.0f);
    // One frame raises the pitch by 20 / 60 x 250 x 0.02, about 1.67 degrees, so it stops within
    // one step above 9.
    EXPECT_LT(cam->y, 9.0f + 20.0f * kFrame * 250.0f * 0.02f);
    EXPECT_EQ(cam->backtargrtcount, 5);

    VehicleSelection::target = 4;
    frames = 0;
    while (VehicleSelection::target != 0 && frames < 900) Frames(), ++frames;
    EXPECT_LE(cam->x, 358.0f);
    // A tenth of a metre farther each frame of the turn back.
    EXPECT_NEAR(cam->distance, 13.0f + 0.1f * static_cast<float>(frames), 0.15f);
    // The turn back was requested as 4 but is remembered as 3, the same value request 3 leaves.
    EXPECT_EQ(cam->backtargrtcount, 3);
}

}  // namespace
