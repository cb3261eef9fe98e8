#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/physics/Physics.hpp"
#include "roadstops/CrossingArmGuard.hpp"
#include "state/CrossingNames.hpp"

namespace {

using coachline::CrossingArmGuard;
namespace crossing = coachline::crossing;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRaised = -82.0f;  // degrees about the arm's z, as the crossings stand

// One arm of a level crossing as the railway builds it: a post at the kerb (x = 0), its arm
// pivoting 1.1 m up with a solid 6 m boom across the lane (towards -x) in the plane z = 0,
// the guard's thin volume in that plane, and a coach-sized body on the road, its length along z.
struct ArmScene {
    cl::Engine engine;
    cl::GameObject* arm = nullptr;
    cl::Animator* animator = nullptr;
    CrossingArmGuard* guard = nullptr;
    cl::GameObject* coach = nullptr;

    explicit ArmScene(float coachZ) {
        engine.log().SetEcho(nullptr);
        engine.SetPhysics(cl::CreateBulletPhysics(engine));
        cl::GameObject* ground = engine.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<cl::BoxCollider>()->size = {60, 1, 60};

        cl::GameObject* post = engine.CreateObject("ArmPost");
        arm = engine.CreateObject("BarrierArm", post);
        arm->transform().SetLocalPosition({0, 1.1f, 0});
        arm->transform().SetLocalRotation(cl::QuatFromEuler({0, 0, kRaised}));
        animator = arm->AddComponent<cl::Animator>();
        animator->defaultClip = "Rest";
        animator->states = {{crossing::kArmHeld, "Rest"}, {crossing::kTrainDown, "Down"}, {crossing::kTrainUp, "Up"}};
        animator->clips = {Turn("Rest", kRaised, kRaised, 0.1f), Turn("Down", kRaised, 0, 2),
                           Turn("Up", 0, kRaised, 2)};
        cl::GameObject* boom = engine.CreateObject("Boom", arm);
        boom->transform().SetLocalPosition({-3, 0, 0});
        boom->transform().SetLocalScale({6, 0.16f, 0.16f});
        boom->AddComponent<cl::BoxCollider>();

        cl::GameObject* plane = engine.CreateObject("ArmGuard", post);
        auto* box = plane->AddComponent<cl::BoxCollider>();
        box->isTrigger = true;
        box->center = {-3, 2, 0};
        box->size = {6, 4, 0.04f};
        guard = plane->AddComponent<CrossingArmGuard>();
        guard->arm = arm;

        coach = engine.CreateObject("Coach");
        coach->transform().SetPosition({-3, 0.3f, coachZ});
        auto* hull = coach->AddComponent<cl::BoxCollider>();
        hull->size = {2.5f, 3.2f, 12};
        hull->center = {0, 1.6f, 0};
        coach->AddComponent<cl::Rigidbody>()->mass = 8000;
        Run(1.0f);  // settled on the road
    }
    static cl::Clip Turn(const char* name, float from, float to, float seconds) {
        cl::ClipTrack track{"", false, true, false, {}};
        track.keys = {cl::Keyframe{0, {}, {0, 0, from}, {1, 1, 1}}, cl::Keyframe{seconds, {}, {0, 0, to}, {1, 1, 1}}};
        return cl::Clip{name, false, {track}};
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.Frame(kFrame);
    }
    float ArmAngle() const {
        const float z = cl::EulerFromQuat(arm->transform().localRotation()).z;
        return z > 180.0f ? z - 360.0f : z;
    }
    cl::Vec3 CoachAt() const { return coach->transform().position(); }
};

struct ArmCase {
    const char* name;
    float coachZ;  // the coach's centre from the arm's plane; its ends are 6 m either way
    bool heldUp;   // the arm stays raised while the coach stands there
};

struct CrossingArmTest : ::testing::TestWithParam<ArmCase> {};

INSTANTIATE_TEST_SUITE_P(
    Coaches, CrossingArmTest,
    ::testing::Values(ArmCase{"LaneEmpty", -30.0f, false},
                      // Nose against the lowered boom's face, as a coach driven at it stops: not under it.
                      ArmCase{"NoseAtTheBoom", -6.1f, false},
                      // Its nose over the line already when the arm starts down.
                      ArmCase{"NoseOverTheLine", -5.0f, true}, ArmCase{"TailStillOnTheLine", 5.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(CrossingArmTest, AnArmComesDownOnlyWhereNoCoachStandsAndNeverMovesOne) {
    const ArmCase c = GetParam();
    ArmScene scene(c.coachZ);
    const cl::Vec3 before = scene.CoachAt();
    scene.animator->SetBool(crossing::kTrainDown, true);
    scene.Run(2.5f);

    EXPECT_EQ(scene.guard->occupied(), c.heldUp);
    EXPECT_NEAR(scene.ArmAngle(), c.heldUp ? kRaised : 0.0f, 0.5f);
    EXPECT_EQ(scene.guard->lowered(), !c.heldUp);
    const cl::Vec3 after = scene.CoachAt();
    EXPECT_NEAR(after.y, before.y, 0.02f) << "the arm lifted or pressed the coach";
    EXPECT_NEAR(after.z, before.z, 0.02f) << "the arm pushed the coach along the lane";
    if (!c.heldUp) return;

    // Once it has driven clear (here: towards where it came from), the arm comes down behind it.
    scene.coach->transform().SetPosition({-3, before.y, -30});
    scene.coach->GetComponent<cl::Rigidbody>()->Sleep();
    scene.Run(2.5f);
    EXPECT_FALSE(scene.guard->occupied());
    EXPECT_NEAR(scene.ArmAngle(), 0.0f, 0.5f);
}

TEST(CrossingArmGuard, ALoweredArmStopsACoachDrivenAtIt) {
    ArmScene scene(-9.0f);
    scene.animator->SetBool(crossing::kTrainDown, true);
    scene.Run(2.5f);
    // Sliding on its belly it would stop 3.6 m on, well past the arm.
    scene.coach->GetComponent<cl::Rigidbody>()->SetVelocity({0, 0, 6});
    scene.Run(3.0f);
    EXPECT_LT(scene.CoachAt().z + 6.0f, -0.05f) << "its nose short of the arm's plane";
    EXPECT_GT(scene.CoachAt().z + 6.0f, -0.5f);
    EXPECT_NEAR(scene.ArmAngle(), 0.0f, 0.5f) << "not held up by a coach pressing against it";
}

TEST(CrossingArmGuard, AnArmThatIsDownStaysDownWhateverComesUnderIt) {
    ArmScene scene(-30.0f);
    scene.animator->SetBool(crossing::kTrainDown, true);
    scene.Run(2.5f);
    ASSERT_NEAR(scene.ArmAngle(), 0.0f, 0.5f);
    // A coach nosing into the lowered arm's plane, as one that drove into it would.
    scene.coach->transform().SetPosition({-3, 0.3f, -5.0f});
    scene.Run(2.0f);
    EXPECT_TRUE(scene.guard->occupied());
    EXPECT_FALSE(scene.animator->GetBool(crossing::kArmHeld));
    EXPECT_NEAR(scene.ArmAngle(), 0.0f, 0.5f);

    // The next closing, after the train has passed and the arm rested, guards the coach again.
    scene.animator->SetBool(crossing::kTrainDown, false);
    scene.coach->transform().SetPosition({-3, 0.3f, -30.0f});
    scene.Run(2.5f);
    scene.coach->transform().SetPosition({-3, 0.3f, 5.5f});
    scene.Run(0.5f);
    scene.animator->SetBool(crossing::kTrainDown, true);
    scene.Run(2.5f);
    EXPECT_TRUE(scene.animator->GetBool(crossing::kArmHeld));
}

}  // namespace
