/*
 * Runs a seven-day coin reward whose state lives in the progress store, so it survives restarts.
 * CheckTimer compares the saved due date with the device clock, then either counts down or marks
 * the next day as due. Update polls that stored mark and shows the matching day's objects, while
 * ClaimReward pays, saves the next due date and restarts CheckTimer. Without a store nothing is
 * shown or paid.
 */
#include "menu/Timer24hrs.hpp"

#include <array>
#include <string>

#include "menu/DateTimeExtension.hpp"
#include "platform/Engine.hpp"
#include "platform/services/DeviceClock.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"
#include "state/SetShown.hpp"
#include "state/CoinBalance.hpp"

namespace coachline {

namespace {

constexpr const char* kSavedDate = "SavedDate";
// 1 from the moment a day is made due until it is claimed, so the day number advances once per
// claim.
constexpr const char* kOnce = "once";
constexpr const char* kNotYet = "No Reward Yet!!";
constexpr const char* kClaim = "Claim Your Reward!!";
constexpr float kTick = 1.0f;

// Coins paid on day d, at index d - 1.
constexpr std::array<int, Timer24hrs::kDays> kDailyCoins = {2500, 3500, 4000, 5500, 6950, 7900, 10000};

// Hours (without days), minutes and seconds, plain numbers: 23:5:9. A due time just passed
// reads 0:0:0.
std::string Countdown(std::time_t remaining) {
    const long long left = remaining > 0 ? static_cast<long long>(remaining) : 0;
    // 83109 seconds left gives 23 hours, 5 minutes and 9 seconds.
    return std::to_string(left / 3600 % 24) + ":" + std::to_string(left / 60 % 60) + ":" + std::to_string(left % 60);
}

}  // namespace

std::time_t Timer24hrs::Now() {
    auto* clock = engine().Service<cl::DeviceClock>();
    return clock ? clock->Now() : std::time(nullptr);
}

int Timer24hrs::PayingDay() const {
    // Exact float comparison works because small whole numbers have exact float values; 0 or 8
    // matches no day and gives 0.
    for (int d = 1; d <= kDays; ++d)
        if (rewards == static_cast<float>(d)) return d;
    return 0;
}

void Timer24hrs::Start() {
    StartCoroutine("CheckTimer");
    if (engine().hasStore()) rewards = engine().store().GetFloat(keys::kRewardscore);
}

void Timer24hrs::Update() {
    // Reading the stored mark each frame brings the buttons back after a restart, when CheckTimer
    // finds the day already marked.
    if (!engine().hasStore() || engine().store().GetFloat(keys::kRewards) != 1.0f) return;
    const int day = PayingDay();
    if (day == 0) return;
    const auto i = static_cast<std::size_t>(day - 1);
    if (i < buttons.size()) SetShown(buttons[i], true);
    if (i < ClaimButton.size()) SetShown(ClaimButton[i], true);
}

void Timer24hrs::HideDays() {
    for (const auto& b : buttons) SetShown(b, false);
    for (const auto& b : ClaimButton) SetShown(b, false);
}

cl::Coroutine Timer24hrs::CheckTimer() {
    if (!engine().hasStore()) co_return;
    cl::ProgressStore& store = engine().store();
    cl::DeviceClock* clock = engine().Service<cl::DeviceClock>();
    if (!clock) {
        engine().log().Error("Timer24hrs: no device clock; the daily reward waits");
        co_return;
    }
    const std::time_t saved = DateTimeExtension::GetSavedDate(store, *clock, kSavedDate, engine().log());
    std::time_t remaining = saved - clock->Now();
    if (remaining > 0) {
        if (txt_timer) txt_timer->text = kNotYet;
        HideDays();
    } else {
        if (txt_timer) txt_timer->text = kClaim;
        // If day 3 is due and the game restarts unclaimed, this is already 1 and the day stays 3
        // instead of moving to 4.
        if (store.GetInt(kOnce) == 0) {
            cl::ProgressStore::Transaction due(store);
            store.SetInt(kOnce, 1);
            store.SetFloat(keys::kRewards, 1.0f);
            rewards = store.GetFloat(keys::kRewardscore) + 1.0f;
            store.SetFloat(keys::kRewardscore, rewards);
        }
    }
    while (remaining > 0) {
        remaining = saved - clock->Now();
        if (txt_timer1) txt_timer1->text = Countdown(remaining);
        co_await cl::WaitForSeconds{kTick};
    }
}

void Timer24hrs::ClaimReward() {
    if (!engine().hasStore()) return;
    cl::ProgressStore& store = engine().store();
    {
        // The coins and the next claim's date go together: a kill between them would pay the next day at once.
        cl::ProgressStore::Transaction claim(store);
        // Clearing both marks lets CheckTimer advance the day again and stops Update from showing
        // the claimed day's buttons.
        store.SetInt(kOnce, 0);
        store.SetFloat(keys::kRewards, 0.0f);
        // Day 3 pays element 2, 4000 coins; outside days 1 to 7 no coins are added, but the next
        // date is still saved.
        if (const int day = PayingDay()) {
            store.SetInt(keys::kCoins,
                         CoinBalance(store.GetInt(keys::kCoins), kDailyCoins[static_cast<std::size_t>(day - 1)]));
            SetShown(Money, true);
        }
        DateTimeExtension::SaveDate(store, Now() + kMinutesBetweenRewards * 60, kSavedDate);
    }
    if (highscoretext) highscoretext->text = std::to_string(store.GetInt(keys::kCoins));
    // A countdown still running holds the old due date and would write to the same text as the new
    // one.
    StopAllCoroutines();
    StartCoroutine("CheckTimer");
}

void Timer24hrs::Describe(cl::TypeBuilder<Timer24hrs>& t) {
    t.Field("txt_timer", &Timer24hrs::txt_timer)
        .Field("txt_timer1", &Timer24hrs::txt_timer1)
        .Field("buttons", &Timer24hrs::buttons)
        .Field("ClaimButton", &Timer24hrs::ClaimButton)
        .Field("highscoretext", &Timer24hrs::highscoretext)
        .Field("Money", &Timer24hrs::Money)
        .Field("rewards", &Timer24hrs::rewards);
    t.Method("ClaimReward", &Timer24hrs::ClaimReward).Routine("CheckTimer", &Timer24hrs::CheckTimer);
}

}  // namespace coachline
