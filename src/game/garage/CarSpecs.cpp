/*
 * Scales four bars and fills the upgrade rows from the saved levels of bus carNumb. The bars are
 * recomputed every frame, while the labels are written here only on enable. The kBars table ties
 * each bar to its starting length and to the categories that lengthen it, so ShowBars needs no
 * case per bar.
 */
#include "garage/CarSpecs.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "state/GarageCatalogue.hpp"
#include "state/Upgrades.hpp"

namespace coachline {

namespace {

using namespace upgrades;

void SetLabel(cl::GameObject* row, std::size_t child, const std::string& text) {
    cl::GameObject* o = row ? row->Child(child) : nullptr;
    if (auto* label = o ? o->GetComponent<cl::Text>() : nullptr) label->text = text;
}

// What each bar measures, and how much of each upgrade's way to the top goes into it: a bar
// grows from its scene value at level 0 to full at the top levels, as the bus drives.
struct BarShare {
    cl::Ref<cl::GameObject> CarSpecs::*bar;
    float CarSpecs::*value;
    float share[kCategories];  // Engine, Nitro, Handling, Speed
};

// Each row of shares adds up to 1, so a bar is full when its categories all stand at 1; a row
// adding up to more could push the scale past full length.
constexpr BarShare kBars[] = {
    {&CarSpecs::top, &CarSpecs::topValue, {0.0f, 0.0f, 0.0f, 1.0f}},
    {&CarSpecs::handle, &CarSpecs::handleValue, {0.0f, 0.0f, 1.0f, 0.0f}},
    {&CarSpecs::accel, &CarSpecs::accelValue, {0.75f, 0.25f, 0.0f, 0.0f}},
    {&CarSpecs::grip, &CarSpecs::gripValue, {0.0f, 0.0f, 1.0f, 0.0f}},
};

}  // namespace

void CarSpecs::OnEnable() {
    ShowBars();
    if (!engine().hasStore()) return;
    const cl::ProgressStore& store = engine().store();
    for (int row = 0; row < kCategories; ++row) {
        cl::GameObject* r = upgradePannal ? upgradePannal->Child(static_cast<std::size_t>(row)) : nullptr;
        // The row index doubles as the upgrade category, so the panel's rows must stand in the
        // order of the categories.
        const int level = store.GetInt(LevelKey(row, carNumb));
        SetLabel(r, 0, "Lvl " + std::to_string(level));
        SetLabel(r, 1,
                 level == garage::kMaxUpgradeLevel ? std::string("Max")
                                                   : "$" + std::to_string(store.GetInt(PriceKey(row, carNumb))));
    }
}

// Every frame, so an upgrade moves its bars at once.
void CarSpecs::Update() { ShowBars(); }

void CarSpecs::ShowBars() {
    // Without a store these stay 0 and the bars show their level 0 lengths.
    float along[kCategories] = {};
    if (engine().hasStore())
        for (int c = 0; c < kCategories; ++c) along[c] = Share(Level(engine().store(), c, carNumb));
    for (const BarShare& b : kBars) {
        const cl::Ref<cl::GameObject>& bar = this->*b.bar;
        if (!bar) continue;
        float grown = 0.0f;
        for (int c = 0; c < kCategories; ++c) grown += b.share[c] * along[c];
        const float base = this->*b.value;
        // Only the gap up to 1 is filled: for accel with a base of 0.4, Engine at 0.5 and Nitro at
        // 0 give grown = 0.375, so the scale is 0.4 + 0.6 * 0.375 = 0.625.
        bar->transform().SetLocalScale({base + (1.0f - base) * grown, 1.0f, 1.0f});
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
