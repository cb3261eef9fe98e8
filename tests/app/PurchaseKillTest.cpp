// A player action that writes several keys reaches the save whole: killed after any commit of
// the action, the game leaves a save holding that action's keys as they were before it or as
// they are after it, never a mix (paid and not bought, claimed and not dated).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "BootedGame.hpp"
#include "garage/VehicleSelection.hpp"
#include "menu/MainMenu.hpp"
#include "menu/Timer24hrs.hpp"
#include "platform/store/ProgressStore.hpp"

namespace coachline {
namespace {

namespace fs = std::filesystem;
using Keys = std::map<std::string, std::string>;

struct Action {
    const char* name;
    std::vector<std::string> keys;            // what the action writes; none: whatever it changes
    std::function<void(cl::ProgressStore&)> given;  // the save before the game starts
    bool atStart;                             // the action is the menu's first frame itself
    std::function<void(App&)> act;
};

template <class T>
T& Script(App& app) {
    T* t = app.engine().FindObjectOfType<T>(true);
    if (!t) std::abort();
    return *t;
}

void Rich(cl::ProgressStore& s) { s.SetInt("coins", 90000); }

const std::vector<Action>& Actions() {
    static const std::vector<Action> actions = {
        {"starting gift", {"onceOnce", "coins"}, [](cl::ProgressStore&) {}, true, [](App&) {}},
        {"driver hire", {"coins", "D1"}, Rich, false,
         [](App& app) { Script<MainMenu>(app).DiverHiring(0); }},
        {"mode unlock", {"coins", "m1"}, Rich, false,
         [](App& app) { Script<MainMenu>(app).BuyMode(1); }},
        {"free coins", {"coins", "share"}, Rich, false,
         [](App& app) { Script<MainMenu>(app).FreeMoney(3); }},
        {"daily claim", {"coins", "once", "Rewards", "SavedDate"}, Rich, false,
         [](App& app) { Script<Timer24hrs>(app).ClaimReward(); }},
        {"upgrade", {}, Rich, false, [](App& app) { Script<VehicleSelection>(app).EngineUpgrade(); }},
        {"skin", {}, Rich, false, [](App& app) { Script<VehicleSelection>(app).BuySkinMethod(3); }},
        {"paint", {}, Rich, false, [](App& app) { Script<VehicleSelection>(app).BuyColorMethod(3); }},
        {"logo", {}, Rich, false, [](App& app) { Script<VehicleSelection>(app).BuyLogoMethod(2); }},
        {"design pack", {}, Rich, false,
         [](App& app) { Script<VehicleSelection>(app).BuyDesignMethod(0); }},
    };
    return actions;
}

Keys Read(const fs::path& dir, const std::vector<std::string>& keys) {
    cl::Log log;
    log.SetEcho(nullptr);
    auto store = cl::ProgressStore::Open(dir, log);
    Keys out;
    for (const auto& e : store->All())
        if (keys.empty() || std::find(keys.begin(), keys.end(), e.key) != keys.end()) out[e.key] = e.value;
    return out;
}

// A game booted on the save in `dir`, holding what the action is given.
std::unique_ptr<App> Booted(const Action& a, const fs::path& dir) {
    auto app = testing::BootedGame(dir);
    if (!app) std::abort();
    a.given(app->store());
    return app;
}

// Plays the action in a game on the save in `dir`; with killAfter > 0 the process dies at
// once after that many commits of the action. Returns the number of commits it made.
int Play(const Action& a, const fs::path& dir, int killAfter) {
    const std::unique_ptr<App> game = Booted(a, dir);
    App& app = *game;
    int commits = 0;
    auto arm = [&] {
        app.store().SetCommitHook([&commits, killAfter](int) {
            if (++commits == killAfter) kill(getpid(), SIGKILL);
        });
    };
    if (a.atStart) arm();
    if (!app.Start()) std::abort();
    app.Frames(2);
    if (!a.atStart) arm();
    a.act(app);
    app.Frames(2);
    return commits;
}

class PurchaseKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("coachline-kill-" + std::to_string(getpid()) + "-" +
                                             std::to_string(std::random_device{}()));
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(PurchaseKillTest, KilledAfterAnyCommitTheSaveHoldsTheActionWholeOrNotAtAll) {
    for (const Action& a : Actions()) {
        // The save just before the action, and just after it, from an undisturbed run.
        const fs::path before = root_ / a.name / "before", after = root_ / a.name / "after";
        int commits = 0;
        {
            const std::unique_ptr<App> app = Booted(a, before);
            if (!a.atStart) {
                ASSERT_TRUE(app->Start());
                app->Frames(2);
            }
        }
        commits = Play(a, after, 0);
        std::vector<std::string> keys = a.keys;
        if (keys.empty()) {
            const Keys all = Read(before, {}), changed = Read(after, {});
            for (const auto& [k, v] : changed)
                if (!all.contains(k) || all.at(k) != v) keys.push_back(k);
            ASSERT_GE(keys.size(), 2u) << a.name << ": writes " << keys.size() << " key(s)";
        }
        const Keys was = Read(before, keys), is = Read(after, keys);
        ASSERT_NE(was, is) << a.name << ": the action changed nothing";
        ASSERT_GT(commits, 0) << a.name;

        for (int n = 1; n <= commits; ++n) {
            const fs::path dir = root_ / a.name / std::to_string(n);
            const pid_t pid = fork();
            if (pid == 0) {
                Play(a, dir, n);
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << a.name << ": not killed at commit " << n;
            const Keys saved = Read(dir, keys);
            EXPECT_TRUE(saved == was || saved == is) << a.name << ": killed after commit " << n << " of " << commits
                                                     << ", the save holds part of the action";
        }
    }
}

}  // namespace
}  // namespace coachline
