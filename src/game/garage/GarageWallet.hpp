#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The garage's coin box: shows the balance whenever the garage opens, as the menu may have
// changed it since the garage's own last purchase; the purchases rewrite it while it is open.
class GarageWallet : public cl::Component {
public:
    static constexpr const char* TypeName = "GarageWallet";

    cl::Ref<cl::Text> youHave;  // the coin box's label, the garage's `youHave`

    void OnEnable() override;
    static void Describe(cl::TypeBuilder<GarageWallet>& t);
};

}  // namespace coachline
