#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// Marks the days of the daily reward that were claimed already, every frame from the saved
// day count: a day before the last one made claimable was claimed, and so was that one once
// nothing waits for its claim.
class DailyClaimedMarks : public cl::Component {
public:
    static constexpr const char* TypeName = "DailyClaimedMarks";

    std::vector<cl::Ref<cl::GameObject>> marks;  // element d-1 on day d's card

    void OnEnable() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<DailyClaimedMarks>& t);

private:
    void Show();
};

}  // namespace coachline
