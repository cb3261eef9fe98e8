/*
 * Runs the daily-reward timer inside a small headless engine and checks its labels, its day
 * markers and what it writes to the progress store. The fixture owns the log, store and clock, and
 * rebuilds the panel over them to imitate reopening the menu, so saved progress carries across
 * loads. A load decides whether a day is claimable, a claim pays it and saves the next due time,
 * and frames move the countdown. Device time and frame time are separate here: advancing the clock
 * shows nothing until frames run or the menu is reloaded.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "menu/Timer24hrs.hpp"
#include "platform/Engine.hpp"
#include "platform/services/DeviceClock.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "LocalTime.hpp"

namespace {

using coachline::Timer24hrs;

constexpr float kFrame = 1.0f / 60.0f;
// Sixty frames of kFrame add up to about one second of engine time, enough for the countdown to
// take its next step.
constexpr int kFramesPerSecond = 60;

using testing_time::Local;

// The daily-reward panel in miniature: the two labels, seven markers and claim buttons,
// the balance label and the popup, over a store and a clock that outlive a menu load.
struct DailyPanel {
    cl::Engine engine;
    Timer24hrs* timer;
    cl::Text *status, *countdown, *balance;
    std::vector<cl::GameObject*> markers, claims;
    cl::GameObject* money;

    // The log, store and clock are installed before any component exists. The timer's references
    // are filled in after it is added, which works because no frame runs until the constructor has
    // returned.
    DailyPanel(cl::Log& log, cl::ProgressStore& store, std::shared_ptr<cl::DeviceClock> clock) {
        engine.SetLog(&log);
        engine.SetStore(&store);
        engine.Provide<cl::DeviceClock>(std::move(clock));
        cl::GameObject* panel = engine.CreateObject("DailyPanel");
        status = engine.CreateObject("Status", panel)->AddComponent<cl::Text>();
        countdown = engine.CreateObject("Countdown", panel)->AddComponent<cl::Text>();
        balance = engine.CreateObject("Balance", panel)->AddComponent<cl::Text>();
        money = engine.CreateObject("Money", panel);
        money->SetActive(false);
        timer = panel->AddComponent<Timer24hrs>();
        for (int d = 0; d < Timer24hrs::kDays; ++d) {
            markers.push_back(engine.CreateObject("Day" + std::to_string(d + 1), panel));
            // Each claim button is a child of its day's marker, and both start hidden, so one seen
            // active later was switched on by the timer.
            claims.push_back(engine.CreateObject("Claim" + std::to_string(d + 1), markers.back()));
            markers.back()->SetActive(false);
            claims.back()->SetActive(false);
            timer->buttons.emplace_back(markers.back());
            timer->ClaimButton.emplace_back(claims.back());
        }
        timer->txt_timer = status;
        timer->txt_timer1 = countdown;
        timer->highscoretext = balance;
        timer->Money = money;
    }
};

struct DailyRewardTest : ::testing::Test {
    cl::Log log;
    std::unique_ptr<cl::ProgressStore> store;
    std::shared_ptr<cl::FixedClock> clock;
    std::unique_ptr<DailyPanel> panel;

    // Ends with a first load on an empty store, so every test body starts with day one already
    // claimable at 10:00 on 5 January.
    void SetUp() override {
        coachline::RegisterAllTypes();
        coachline::ResetStatics();
        log.SetEcho(nullptr);
        store = cl::ProgressStore::OpenInMemory(log);
        clock = std::make_shared<cl::FixedClock>(Local(2026, 1, 5, 10, 0, 0));
        LoadMenu();
    }
    // The engine holds raw pointers to the log and the store, so the panel goes before them.
    void TearDown() override { panel.reset(); }

    // A fresh panel over the same store and clock, as a new menu scene would build it.
    void LoadMenu() {
        // Destroys the old engine first; assigning directly would build the new panel while the
        // old one was still alive on the same store.
        panel.reset();
        panel = std::make_unique<DailyPanel>(log, *store, clock);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) panel->engine.Frame(kFrame);
    }
    // Moves the device clock and lets the countdown take one more step.
    void Seconds(int s) {
        // The clock advances in minutes, hence the division, and 60.0 keeps it from truncating to
        // zero for less than a minute.
        clock->Advance(s / 60.0);
        Frames(kFramesPerSecond);
    }
    // Days count from 1 while the vectors count from 0. Passing 0 matches no day and so asserts
    // that everything is hidden.
    void ExpectOnlyDayShown(int day) {
        for (int d = 1; d <= Timer24hrs::kDays; ++d) {
            EXPECT_EQ(panel->markers[d - 1]->activeSelf(), d == day) << d;
            EXPECT_EQ(panel->claims[d - 1]->activeSelf(), d == day) << d;
        }
    }
    void Claim() {
        panel->timer->ClaimReward();
        Frames(1);
    }
    int Coins() const { return store->GetInt("coins"); }
};

TEST_F(DailyRewardTest, FirstVisitMakesDayOneClaimableAndTheClaimPaysIt) {
    EXPECT_EQ(panel->status->text, "Claim Your Reward!!");
    EXPECT_FLOAT_EQ(store->GetFloat("Rewardscore"), 1.0f);
    EXPECT_EQ(store->GetInt("once"), 1);
    EXPECT_FLOAT_EQ(store->GetFloat("Rewards"), 1.0f);
    ExpectOnlyDayShown(1);

    Claim();
    EXPECT_EQ(Coins(), 2500);
    EXPECT_EQ(panel->balance->text, "2500");
    EXPECT_TRUE(panel->money->activeSelf());
    // Claimed at 10:00 on 5 January, so the saved date is the next due time, one day later, not
    // the time of the claim.
    EXPECT_EQ(store->GetString("SavedDate"), "2026-01-06T10:00:00");
    EXPECT_EQ(store->GetInt("once"), 0);
    EXPECT_FLOAT_EQ(store->GetFloat("Rewards"), 0.0f);
    EXPECT_EQ(panel->status->text, "No Reward Yet!!");
    ExpectOnlyDayShown(0);
}

TEST_F(DailyRewardTest, ReloadingWhileClaimableDoesNotAdvanceTheDay) {
    for (int i = 0; i < 3; ++i) LoadMenu();
    // Three unclaimed days pass, yet the day stays at 1: it moves on only after a claim.
    clock->Advance(3 * 1440);
    LoadMenu();
    EXPECT_FLOAT_EQ(store->GetFloat("Rewardscore"), 1.0f);
    ExpectOnlyDayShown(1);
    Claim();
    EXPECT_EQ(Coins(), 2500);
}

TEST_F(DailyRewardTest, SevenDaysPayTheTableAndTheEighthShowsNoButton) {
    const int expected[] = {2500, 3500, 4000, 5500, 6950, 7900, 10000};
    int total = 0;
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        ExpectOnlyDayShown(day);
        Claim();
        total += expected[day - 1];
        EXPECT_EQ(Coins(), total);
        // Lands exactly on the saved due time, so this also checks that a reward is claimable at
        // that very second.
        clock->Advance(1440);
        LoadMenu();
    }
    EXPECT_EQ(panel->status->text, "Claim Your Reward!!");
    EXPECT_FLOAT_EQ(store->GetFloat("Rewardscore"), 8.0f);
    ExpectOnlyDayShown(0);
    // Calls the claim directly, since day eight has no button. Neither the coins nor the money
    // popup may change.
    Claim();
    EXPECT_EQ(Coins(), total);
    EXPECT_FALSE(panel->money->activeSelf());
}

TEST_F(DailyRewardTest, CountdownReadsHoursMinutesAndSecondsWithoutLeadingZeros) {
    Claim();  // at 10:00, so the next reward is due at 10:00 tomorrow
    clock->Advance(1440 - 1 / 60.0);
    Frames(kFramesPerSecond);
    EXPECT_EQ(panel->countdown->text, "0:0:1");

    clock->Advance(-(23 * 60 + 5) - 8 / 60.0);  // 23 h 5 min 9 s before the due time
    Frames(kFramesPerSecond);
    EXPECT_EQ(panel->countdown->text, "23:5:9");
}

TEST_F(DailyRewardTest, DueTimePassingWhileOpenStopsAtZeroAndWaitsForTheNextLoad) {
    Claim();
    clock->Advance(1440 - 2 / 60.0);
    Seconds(1);
    EXPECT_EQ(panel->countdown->text, "0:0:1");
    // Jumps from one second before the due time to 29 seconds after it, so a countdown without a
    // floor would go negative.
    Seconds(30);  // well past the due time between two steps
    EXPECT_EQ(panel->countdown->text, "0:0:0");
    Seconds(1);
    EXPECT_EQ(panel->countdown->text, "0:0:0");
    EXPECT_EQ(panel->status->text, "No Reward Yet!!");
    EXPECT_EQ(store->GetInt("once"), 0);
    ExpectOnlyDayShown(0);

    LoadMenu();
    EXPECT_EQ(panel->status->text, "Claim Your Reward!!");
    ExpectOnlyDayShown(2);
}

TEST_F(DailyRewardTest, ClockMovedBackLengthensTheWait) {
    Claim();
    clock->Advance(-120);
    LoadMenu();
    EXPECT_EQ(panel->status->text, "No Reward Yet!!");
    // Runs a second of frames with the clock standing still, so the label is refreshed at exactly
    // 08:00.
    Seconds(0);
    EXPECT_EQ(panel->countdown->text, "2:0:0");  // 26 hours away shows only its hours within a day
}

TEST_F(DailyRewardTest, SavedDateThatIsNoDateCountsAsMissingWithOneLogLine) {
    // Clearing this flag undoes the claimable state left by SetUp, so the next load has to read
    // the saved date. The day then goes from 2 to 3.
    store->SetInt("once", 0);
    store->SetFloat("Rewardscore", 2.0f);
    store->SetString("SavedDate", "06.01.2026 10:00:00");
    LoadMenu();
    EXPECT_EQ(panel->status->text, "Claim Your Reward!!");
    EXPECT_FLOAT_EQ(store->GetFloat("Rewardscore"), 3.0f);
    ExpectOnlyDayShown(3);
    int lines = 0;
    // Adds one for each matching line; the log outlives the panels, so a repeated warning from any
    // load would be counted.
    for (const auto& line : log.Lines()) lines += line.find("which is not a date") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(DailyRewardTest, SavedDateInTheOlderCultureFormStillCountsDown) {
    // These four values imitate a store after day one's claim, with the due time 90 minutes ahead
    // of the 10:00 clock.
    store->SetInt("once", 0);
    store->SetString("SavedDate", "1/5/2026 11:30:00 AM");
    store->SetFloat("Rewardscore", 1.0f);
    store->SetFloat("Rewards", 0.0f);
    LoadMenu();
    EXPECT_EQ(panel->status->text, "No Reward Yet!!");
    EXPECT_EQ(panel->countdown->text, "1:30:0");
    EXPECT_FALSE(log.Contains("not a date"));
}

}  // namespace
