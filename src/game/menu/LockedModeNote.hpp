#pragma once
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// Answers a press on a locked mode: the mode's price and how many coins are still needed.
// Bound after the purchase on the same press, so a mode just bought says nothing.
class LockedModeNote : public cl::Component {
public:
    static constexpr const char* TypeName = "LockedModeNote";

    cl::Ref<cl::GameObject> note;  // the note's box; it hides itself again
    cl::Ref<cl::Text> priceText;   // the mode's name and price
    cl::Ref<cl::Text> neededText;  // how many coins are still needed
    std::vector<std::string> modeNames;  // by mode number

    void Explain(int mode);

    // "65000 more needed" under "Hills: 70000 coins" for a balance of 5000; none when it suffices.
    static std::string Needed(long long price, long long balance);

    static void Describe(cl::TypeBuilder<LockedModeNote>& t);
};

}  // namespace coachline
