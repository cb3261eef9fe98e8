#pragma once
#include <ctime>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Coroutine.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace cl {
class DeviceClock;
}

namespace coachline {

// The daily reward: seven days of coins, each due 24 hours after the last claim, with a
// countdown while the next one is not due.
class Timer24hrs : public cl::Component {
public:
    static constexpr const char* TypeName = "Timer24hrs";
    static constexpr int kDays = 7;
    static constexpr int kMinutesBetweenRewards = 1440;

    cl::Ref<cl::Text> txt_timer;                   // status message: "No Reward Yet!!" or "Claim Your Reward!!"
    cl::Ref<cl::Text> txt_timer1;                  // the countdown
    std::vector<cl::Ref<cl::GameObject>> buttons;  // element d-1 marks day d as claimable
    // Element d-1 is the claim button of day d; every claim button calls ClaimReward.
    std::vector<cl::Ref<cl::GameObject>> ClaimButton;
    cl::Ref<cl::Text> highscoretext;  // the coin balance, written after a claim
    cl::Ref<cl::GameObject> Money;    // popup telling the player that coins were received

    void Start() override;
    void Update() override;
    void ClaimReward();
    cl::Coroutine CheckTimer();

    // The day number last made claimable (1 to 7 pay).
    float rewardDay() const { return rewards; }

    static void Describe(cl::TypeBuilder<Timer24hrs>& t);

private:
    std::time_t Now();
    // Day d (1 to 7) when `rewards` is one of them, else 0.
    int PayingDay() const;
    void HideDays();

    float rewards = 0.0f;
};

}  // namespace coachline
