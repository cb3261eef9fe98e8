/*
 * Keeps the settings rows in step with the progress store, which holds the values; the panel
 * itself remembers only the focused row. A press goes through Choose, which works out the next
 * value, saves it, then has Apply push the text scale to the display and ShowValues rebuild the
 * captions from the store. The same row number indexes the kinds table, the value buttons, the
 * captions and the key steps, so all of them must keep one order.
 */
#include "assists/AssistsPanel.hpp"

#include <algorithm>
#include <string>

#include "assists/Remapping.hpp"
#include "platform/Engine.hpp"
#include "platform/input/KeyTable.hpp"
#include "platform/render/DisplayOptions.hpp"
#include "platform/store/ProgressStore.hpp"
#include "state/Assists.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

// Each row's key; a switch has no choices, the Controls row no key.
struct RowKind {
    const char* key;
    const int* choices;
    int count;
};

// Indexed directly by the Row enum, so a new row needs its entry at the same position here. A null
// `choices` makes the row a switch, and a null `key` means there is nothing to save.
constexpr RowKind kKinds[AssistsPanel::kRows] = {
    {assists::kToggles, nullptr, 0},
    {assists::kStopAssist, nullptr, 0},
    {assists::kAudioCues, nullptr, 0},
    {assists::kColourAssist, nullptr, 0},
    {assists::kTextScale, assists::kTextScales, static_cast<int>(std::size(assists::kTextScales))},
    {assists::kGameSpeed, assists::kGameSpeeds, static_cast<int>(std::size(assists::kGameSpeeds))},
    {assists::kLargeControls, nullptr, 0},
    {nullptr, nullptr, 0},
};

int Current(const cl::ProgressStore& store, const RowKind& k) {
    if (!k.choices) return assists::On(store, k.key) ? 1 : 0;
    const int v = store.GetInt(k.key);
    // A saved number that is not among the choices counts as the first one. Choose relies on this:
    // its search for the current value then cannot miss.
    return std::find(k.choices, k.choices + k.count, v) != k.choices + k.count ? v : k.choices[0];
}

}  // namespace

void PlaceKeysAt(cl::Engine& engine, int row) {
    const auto* table = engine.Service<cl::KeyTable>();
    auto* ui = engine.Service<cl::EventSystem>();
    if (!table || !ui) return;
    for (std::size_t l = 0; l < table->lists.size(); ++l)
        if (std::find(table->lists[l].begin(), table->lists[l].end(), "FocusRow") != table->lists[l].end()) {
            // Lists before this one that have no place yet are filled with -1 as the vector grows.
            if (ui->keyPlaces.size() <= l) ui->keyPlaces.resize(l + 1, -1);
            ui->keyPlaces[l] = row;
        }
}

void AssistsPanel::Restore(cl::Engine& engine) {
    if (!engine.hasStore()) return;
    if (auto* table = engine.Service<cl::KeyTable>()) remap::Restore(*table, engine.store(), engine.log());
    Apply(engine);
}

void AssistsPanel::Apply(cl::Engine& engine) {
    if (!engine.hasStore()) return;
    // The store holds a percentage and the display takes a factor, so 150 would become 1.5.
    cl::DisplayOf(engine).textScale = static_cast<float>(assists::TextScale(engine.store())) / 100.0f;
}

void AssistsPanel::OnEnable() {
    ShowValues();
    FocusRow(0);
}

void AssistsPanel::FocusRow(int row) {
    // With no buttons the upper bound below would be -1, and std::clamp needs a range that is not
    // reversed.
    if (values.empty()) return;
    focused_ = std::clamp(row, 0, static_cast<int>(values.size()) - 1);
    if (frame && values[static_cast<std::size_t>(focused_)])
        frame->SetParent(values[static_cast<std::size_t>(focused_)].get(), false);
    PlaceKeysAt(engine(), focused_);
}

void AssistsPanel::Choose(int row) {
    if (row < 0 || row >= kRows) return;
    FocusRow(row);
    // Has to come before the store code, since this row has no key to read or write.
    if (row == Controls) {
        SetShown(controls, true);
        return;
    }
    if (!engine().hasStore()) return;
    cl::ProgressStore& store = engine().store();
    const RowKind& k = kKinds[row];
    int next = Current(store, k) == 0 ? 1 : 0;
    if (k.choices) {
        const int* at = std::find(k.choices, k.choices + k.count, Current(store, k));
        // Steps through the choices in a ring: in a list of three, the places go 0, 1, 2 and back
        // to 0.
        next = (at + 1 == k.choices + k.count) ? k.choices[0] : *(at + 1);
    }
    store.SetInt(k.key, next);
    Apply(engine());
    ShowValues();
}

void AssistsPanel::ShowValues() {
    const cl::ProgressStore* store = engine().hasStore() ? &engine().store() : nullptr;
    for (int row = 0; row < kRows && row < static_cast<int>(labels.size()); ++row) {
        cl::Text* label = labels[static_cast<std::size_t>(row)].get();
        if (!label) continue;
        const RowKind& k = kKinds[row];
        if (!k.key) {
            label->text = "Change keys";
            continue;
        }
        // Without a store the rows still show something: the first choice, or "Off" for a switch.
        const int v = store ? Current(*store, k) : (k.choices ? k.choices[0] : 0);
        label->text = k.choices ? std::to_string(v) + " %" : (v ? "On" : "Off");
    }
}

void AssistsPanel::Describe(cl::TypeBuilder<AssistsPanel>& t) {
    t.Field("values", &AssistsPanel::values)
        .Field("labels", &AssistsPanel::labels)
        .Field("frame", &AssistsPanel::frame)
        .Field("controls", &AssistsPanel::controls)
        .Method("FocusRow", &AssistsPanel::FocusRow)
        .Method("PressRow", &AssistsPanel::PressRow)
        .Method("Choose", &AssistsPanel::Choose);
}

}  // namespace coachline
