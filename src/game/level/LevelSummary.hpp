#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The completion panel's account of the level: fares earned, fines, tolls and fuel paid,
// what the level added in all and the balance now, from the level's ledger.
class LevelSummary : public cl::Component {
public:
    static constexpr const char* TypeName = "LevelSummary";

    cl::Ref<cl::Text> earnedText;   // the fares earned in the level
    cl::Ref<cl::Text> finesText;    // the fines paid
    cl::Ref<cl::Text> tollsText;    // the tolls paid
    cl::Ref<cl::Text> fuelText;     // the fuel paid for
    cl::Ref<cl::Text> totalText;    // what the level added in all
    cl::Ref<cl::Text> balanceText;  // the coin balance now

    void OnEnable() override;
    void Update() override;

    // "+9000" for money in, "-200" for money out, "0" for none.
    static std::string Signed(long long amount);

    static void Describe(cl::TypeBuilder<LevelSummary>& t);

private:
    void Show();
};

}  // namespace coachline
