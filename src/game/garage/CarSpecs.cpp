/*
 * Sets the garage's performance bars and upgrade labels each time the component is enabled. Bar
 * lengths come from the component's own value fields, while levels and prices are read from the
 * progress store under keys that end in the car number, so carNumb has to be right before
 * enabling. Without a store the bars are still scaled and the labels keep their text.
 */
#include "garage/CarSpecs.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "state/GarageCatalogue.hpp"

namespace coachline {

namespace {

// Order matches the child rows of upgradePannal. Each stem becomes part of the store keys: row 0
// of car 2 reads "LvlEngine2" and "priceEngine2".
constexpr const char* kStems[] = {"Engine", "Nitro", "Handle", "Speed"};

// A missing row, child or Text is passed over, so a partly built panel still fills what it has.
void SetLabel(cl::GameObject* row, std::size_t child, const std::string& text) {
    cl::GameObject* o = row ? row->Child(child) : nullptr;
    if (auto* label = o ? o->GetComponent<cl::Text>() : nullptr) label->text = text;
}

}  // namespace

void CarSpecs::OnEnable() {
    const struct {
        const cl::Ref<cl::GameObject>& bar;
        float value;
    } bars[] = {{top, topValue}, {handle, handleValue}, {accel, accelValue}, {grip, gripValue}};
    for (const auto& b : bars)
        if (b.bar) b.bar->transform().SetLocalScale({b.value, 1.0f, 1.0f});
    if (!engine().hasStore()) return;
    const cl::ProgressStore& store = engine().store();
    const std::string n = std::to_string(carNumb);
    for (std::size_t row = 0; row < std::size(kStems); ++row) {
        cl::GameObject* r = upgradePannal ? upgradePannal->Child(row) : nullptr;
        const int level = store.GetInt(std::string("Lvl") + kStems[row] + n);
        SetLabel(r, 0, "Lvl " + std::to_string(level));
        SetLabel(r, 1, level == garage::kMaxUpgradeLevel
                           ? std::string("Max")
                           : "$" + std::to_string(store.GetInt(std::string("price") + kStems[row] + n)));
    }
}

void CarSpecs::Describe(cl::TypeBuilder<CarSpecs>& t) {
    t.Field("top", &CarSpecs::top)
        .Field("handle", &CarSpecs::handle)
        .Field("accel", &CarSpecs::accel)
        .Field("grip", &CarSpecs::grip)
        .Field("upgradePannal", &CarSpecs::upgradePannal)
        .Field("carNumb", &CarSpecs::carNumb)
        .Field("topValue", &CarSpecs::topValue)
        .Field("handleValue", &CarSpecs::handleValue)
        .Field("accelValue", &CarSpecs::accelValue)
        .Field("gripValue", &CarSpecs::gripValue);
}

}  // namespace coachline
