#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BootedGame.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/Scenes.hpp"
#include "traffic/TrafficCar.hpp"
#include "traffic/TrafficSystem.hpp"

namespace coachline {
namespace {

// The paint of every car on the road of level 6, the level's own traffic off and cars put in by
// hand, one after the other, ahead of the bus.
std::vector<std::string> PaintsOfCarsPutIn() {
    auto app = testing::BootedGame();
    if (!app) return {};
    MainMenu::LevelNumber = 6;
    app->engine().store().SetInt("Traffic", 0);
    EXPECT_TRUE(app->engine().LoadSceneNow(kLevelScene));
    app->Frames(3);
    TrafficSystem* traffic = TrafficSystem::Active(app->engine());
    if (!traffic) {
        ADD_FAILURE() << "no traffic in the level";
        return {};
    }
    std::vector<std::string> out;
    for (int k = 0; k < 12; ++k) {
        std::string error;
        EXPECT_TRUE(traffic->SpawnOnRoute("ahead", 10.0f + 14.0f * k, 0.0f, error)) << error;
    }
    for (const Car& c : traffic->sim().cars()) {
        // The paint is what the body's painted pieces show: every one of them the same.
        const TrafficCar* car = traffic->cars[c.slot].get();
        std::set<std::string> painted;
        if (car && car->body)
            for (const cl::GameObject* part : car->body->children())
                if (const auto* mesh = part->GetComponent<cl::MeshRenderer>();
                    mesh && mesh->material && mesh->material->name.rfind("CarPaint", 0) == 0)
                    painted.insert(mesh->material->name);
        EXPECT_EQ(painted.size(), 1u);
        out.push_back(painted.empty() ? "" : *painted.begin());
    }
    return out;
}

// Cars come in many paints, and the same run's traffic in the same paints again.
TEST(TrafficPaint, EachCarGetsAPaintOfItsOwnTheSameEveryRun) {
    const std::vector<std::string> first = PaintsOfCarsPutIn();
    ASSERT_EQ(first.size(), 12u);
    const std::set<std::string> kinds(first.begin(), first.end());
    EXPECT_GE(kinds.size(), 4u) << "a varied palette";
    EXPECT_EQ(PaintsOfCarsPutIn(), first);
}

}  // namespace
}  // namespace coachline
