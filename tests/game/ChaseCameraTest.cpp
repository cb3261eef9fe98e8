#include <gtest/gtest.h>

#include "level/ChaseCamera.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"

namespace {

using coachline::ChaseCamera;

constexpr float kFrame = 1.0f / 60.0f;
const cl::Vec3 kWanted{0, 5.2f, -15};  // the level's driving camera, behind and above the bus

// A bus (no body: the camera only asks the world) heading +z with its camera, and a wall
// across the camera's line behind it, its near face 6.5 m behind the bus.
struct CameraScene {
    cl::Engine engine;
    cl::GameObject* bus = nullptr;
    cl::GameObject* wall = nullptr;
    ChaseCamera* chase = nullptr;

    CameraScene() {
        engine.log().SetEcho(nullptr);
        engine.SetPhysics(cl::CreateBulletPhysics(engine));
        bus = engine.CreateObject("Bus");
        cl::GameObject* cam = engine.CreateObject("Main Camera", bus);
        cam->transform().SetLocalPosition(kWanted);
        chase = cam->AddComponent<ChaseCamera>();
        wall = engine.CreateObject("Wall");
        wall->transform().SetPosition({0, 5, -8});
        wall->AddComponent<cl::BoxCollider>()->size = {30, 10, 3};
    }
    // Enough frames for a physics step, which places what was built or moved since the last.
    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    cl::Vec3 Camera() const { return chase->transform().localPosition(); }
};

TEST(ChaseCamera, ComesInFrontOfAWallBehindTheBusAtOnce) {
    CameraScene s;
    s.Frames();
    // The lens sphere stops its radius short of the face at z = -6.5, on the line to the wanted place.
    EXPECT_NEAR(s.Camera().z, -6.0f, 0.05f);
    const float along = 6.0f / 15.0f;
    EXPECT_NEAR(s.Camera().y, 3.4f + (5.2f - 3.4f) * along, 0.05f);
    EXPECT_NEAR(s.Camera().x, 0.0f, 1e-4f);
}

TEST(ChaseCamera, GoesBackOutAtItsSpeedOnceTheWayIsClear) {
    CameraScene s;
    s.Frames();
    const float in = s.chase->distance();
    s.wall->SetActive(false);
    s.Frames(30);
    EXPECT_NEAR(s.chase->distance(), in + 0.5f * s.chase->returnSpeed, 0.15f);
    s.Frames(120);
    EXPECT_NEAR(s.chase->distance(), s.chase->wantedDistance(), 1e-4f);
    EXPECT_NEAR(glm::length(s.Camera() - kWanted), 0.0f, 1e-4f);
}

TEST(ChaseCamera, FollowsTheBusRoundAndStaysWhereTheSceneSetItInTheOpen) {
    CameraScene s;
    s.wall->SetActive(false);
    // Turned about, the bus's camera looks back at where the wall would be, on the other side.
    s.bus->transform().SetEulerAngles({0, 180, 0});
    s.wall->SetActive(true);
    s.wall->transform().SetPosition({0, 5, 8});
    s.Frames();
    EXPECT_NEAR(s.Camera().z, -6.0f, 0.05f);
    s.wall->transform().SetPosition({0, 5, -8});  // now ahead of the bus: nothing behind it
    s.Frames(200);
    EXPECT_NEAR(glm::length(s.Camera() - kWanted), 0.0f, 1e-4f);
}

}  // namespace
