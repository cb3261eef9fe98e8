#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "garage/ShowroomFraming.hpp"
#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"
#include "platform/ui/Ui.hpp"
#include "state/RegisterGame.hpp"

namespace {

using coachline::ShowroomFraming;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1024, kHeight = 768;  // 4:3: 960 x 720 canvas lines

// A camera looking at a coach 12 m ahead, turned so it does not sit square in the view, and
// panels of the canvas's lines at either side of the screen.
struct ShowroomFramingTest : ::testing::Test {
    cl::Log log;
    std::unique_ptr<cl::Engine> engine;
    cl::Camera* camera = nullptr;
    cl::GameObject* coach = nullptr;
    ShowroomFraming* framing = nullptr;

    void SetUp() override {
        coachline::RegisterAllTypes();
        log.SetEcho(nullptr);
        engine = std::make_unique<cl::Engine>();
        engine->SetLog(&log);
        engine->screen = {kWidth, kHeight, {}, false};
        coach = engine->CreateObject("Coach");
        coach->transform().SetPosition({1.5f, 0.0f, 12.0f});
        coach->transform().SetEulerAngles({0.0f, 35.0f, 0.0f});
        coach->transform().SetLocalScale({2.5f, 3.2f, 9.0f});
        coach->AddComponent<cl::MeshRenderer>();
        cl::GameObject* cam = engine->CreateObject("GarageCamera");
        camera = cam->AddComponent<cl::Camera>();
        framing = cam->AddComponent<ShowroomFraming>();
        framing->showpiece = coach;
    }
    cl::GameObject* Panel(const std::string& name, float side, float width) {
        cl::GameObject* o = engine->CreateObject(name);
        auto* rt = o->AddComponent<cl::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {side, 0.5f};
        rt->sizeDelta = {width, 600.0f};
        o->SetActive(false);
        framing->panels.push_back(o);
        return o;
    }
    float CoachCentre() const {
        const glm::vec4 box = cl::ScreenBox(*camera, *coach, kWidth, kHeight);
        return box.x + box.z * 0.5f;
    }
};

TEST_F(ShowroomFramingTest, TheCoachSlidesIntoThePartOfTheScreenTheShownPanelsLeave) {
    const float px = static_cast<float>(kHeight) / 720.0f;  // screen pixels per canvas line
    const float gap = framing->margin * px;
    cl::GameObject* right = Panel("ItemPanel", 1.0f, 346.0f);
    cl::GameObject* left = Panel("Tabs", 0.0f, 220.0f);
    cl::GameObject* wide = Panel("Wide", 1.0f, 900.0f);
    // At 768 / 720 = 1.067 pixels a line, the right panel covers about 369 pixels and the left one
    // about 235, each with the margin added.
    const float rightEdge = kWidth - 346.0f * px - gap, leftEdge = 220.0f * px + gap;
    const struct {
        const char* name;
        std::vector<cl::GameObject*> shown;
        float centre;  // of the coach's screen box
    } cases[] = {
        {"no panel", {}, kWidth * 0.5f},
        {"a panel on the right", {right}, rightEdge * 0.5f},
        {"panels at both sides", {right, left}, (leftEdge + rightEdge) * 0.5f},
        {"tabs on the left", {left}, (leftEdge + kWidth) * 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hiding all three first keeps a case from inheriting the panels of the one before.
        for (cl::GameObject* p : {right, left, wide}) p->SetActive(false);
        for (cl::GameObject* p : c.shown) p->SetActive(true);
        for (int k = 0; k < 120; ++k) engine->Frame(kFrame);
        EXPECT_NEAR(CoachCentre(), c.centre, 1.0f);
    }

    // No room between the panels: the lens goes back to the middle rather than off the screen.
    left->SetActive(true);
    // 900 and 220 lines make 1120, more than the 960 the canvas has across.
    wide->SetActive(true);
    for (int k = 0; k < 120; ++k) engine->Frame(kFrame);
    EXPECT_NEAR(camera->lensShift.x, 0.0f, 1e-3f);
}

TEST_F(ShowroomFramingTest, ThePictureSlidesOverAFewFramesNotAtOnce) {
    Panel("ItemPanel", 1.0f, 346.0f)->SetActive(true);
    engine->Frame(kFrame);
    const float afterOne = camera->lensShift.x;
    EXPECT_LT(afterOne, 0.0f) << "towards the free part, on the left";
    for (int k = 0; k < 120; ++k) engine->Frame(kFrame);
    // Both values are negative: the settled shift must lie over three times as far left as after
    // one frame, which an instant jump would fail.
    EXPECT_LT(camera->lensShift.x, afterOne * 3.0f);
}

// A close-up leaves the orbit for its subject, seen along the orbit's direction from its
// distance and lift, only while its panel and its condition are both shown; once they hide the
// camera comes back to exactly where the orbit puts it. The orbit (RG_RotateAround in the
// garage) places the camera before every frame's framing, as here.
TEST_F(ShowroomFramingTest, ACloseUpGoesToItsSubjectWhileItsPanelIsShownAndBackToTheOrbit) {
    cl::GameObject* tyres = Panel("TyrePanel", 1.0f, 346.0f);
    cl::GameObject* roofPack = engine->CreateObject("RoofPack");
    roofPack->SetActive(false);
    cl::GameObject* wheel = engine->CreateObject("Wheel");
    wheel->transform().SetPosition({2.0f, 0.5f, 9.0f});
    wheel->AddComponent<cl::MeshRenderer>();
    framing->focusPanels = {tyres};
    framing->focusShown = {roofPack};
    framing->focusPoints = {wheel};
    framing->focusDistance = {4.0f};
    framing->focusLift = {1.0f};
    const cl::Vec3 orbitAt{0.0f, 2.0f, -4.0f};
    const cl::Quat orbitTurn = cl::QuatFromEuler({10.0f, 5.0f, 0.0f});
    const auto run = [&](int frames) {
        for (int k = 0; k < frames; ++k) {
            camera->transform().SetPosition(orbitAt);
            camera->transform().SetRotation(orbitTurn);
            engine->Frame(kFrame);
        }
    };
    const cl::Vec3 closeAt = wheel->transform().position() - orbitTurn * cl::Vec3(0, 0, 1) * 4.0f + cl::Vec3(0, 1, 0);

    tyres->SetActive(true);
    run(240);
    EXPECT_LT(glm::distance(camera->transform().position(), orbitAt), 1e-4f) << "the condition is not shown";
    roofPack->SetActive(true);
    run(240);
    EXPECT_LT(glm::distance(camera->transform().position(), closeAt), 0.01f);
    const cl::Vec3 toWheel = glm::normalize(wheel->transform().position() - camera->transform().position());
    EXPECT_GT(glm::dot(camera->transform().forward(), toWheel), 0.9999f);
    EXPECT_EQ(framing->Subject(), wheel);

    tyres->SetActive(false);
    run(240);
    EXPECT_LT(glm::distance(camera->transform().position(), orbitAt), 1e-4f);
    EXPECT_GT(glm::dot(camera->transform().forward(), orbitTurn * cl::Vec3(0, 0, 1)), 0.99999f);
    EXPECT_EQ(framing->Subject(), coach);
}

}  // namespace
