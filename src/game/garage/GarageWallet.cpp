#include "garage/GarageWallet.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/ProgressKeys.hpp"

namespace coachline {

// The bare number, as an item's purchase shows it.
void GarageWallet::OnEnable() {
    if (youHave && engine().hasStore()) youHave->text = std::to_string(engine().store().GetInt(keys::kCoins));
}

void GarageWallet::Describe(cl::TypeBuilder<GarageWallet>& t) { t.Field("youHave", &GarageWallet::youHave); }

}  // namespace coachline
