/*
 * Shows the key table's bindings in pages and runs the wait for a new key or button. Listen
 * records which binding is awaited and raises the table's `listening` flag; Update then takes the
 * first press after the opening frame, passes it to remap::Bind and redraws through Show. Every
 * way out of a wait goes through StopListening, which lowers the flag again. Rows are numbered
 * within the page, while `waiting_` counts through all bindings, so the two must not be mixed.
 */
#include "assists/ControlsList.hpp"

#include <algorithm>
#include <string>

#include "assists/AssistsPanel.hpp"
#include "assists/Remapping.hpp"
#include "platform/Engine.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/KeyTable.hpp"
#include "platform/input/Keyboard.hpp"
#include "state/SetShown.hpp"

namespace coachline {

namespace {

// The key that leaves a binding as it was, instead of binding itself.
constexpr const char* kKeepKey = "Escape";

}  // namespace

int ControlsList::Pages() const {
    const auto* table = engine().Service<cl::KeyTable>();
    // At least 1, so that a list without rows does not divide by zero.
    const int perPage = std::max(1, static_cast<int>(rows.size()));
    const int lines = table ? static_cast<int>(remap::Bindings(*table).size()) : 0;
    // Rounds up: 14 bindings at 6 a page give (14 + 5) / 6 = 3 pages. The minimum of 1 keeps the
    // range in PageStep valid.
    return std::max(1, (lines + perPage - 1) / perPage);
}

void ControlsList::OnEnable() {
    page_ = 0;
    StopListening();
    if (prompt) prompt->gameObject().SetActive(false);
    // Show comes before FocusRow, which looks at which cells are active to find a row it may mark.
    Show();
    FocusRow(0);
}

// Closing the list in the middle of a wait must lower the table's `listening` flag too, because
// Update is what otherwise ends the wait.
void ControlsList::OnDisable() { StopListening(); }

void ControlsList::FocusRow(int row) {
    if (cells.empty()) return;
    // Clamps first, then walks up past hidden or unset cells. With two bindings on a page of six,
    // asking for row 5 ends on row 1. Row 0 is accepted even when it is hidden.
    focused_ = std::clamp(row, 0, static_cast<int>(cells.size()) - 1);
    // Past the last binding of the last page: the last shown.
    while (focused_ > 0 && !(cells[static_cast<std::size_t>(focused_)] && cells[static_cast<std::size_t>(focused_)]->activeSelf()))
        --focused_;
    if (frame && cells[static_cast<std::size_t>(focused_)])
        frame->SetParent(cells[static_cast<std::size_t>(focused_)].get(), false);
    PlaceKeysAt(engine(), focused_);
}

void ControlsList::Listen(int row) {
    auto* table = engine().Service<cl::KeyTable>();
    if (!table || row < 0 || row >= static_cast<int>(rows.size())) return;
    const std::vector<remap::Binding> lines = remap::Bindings(*table);
    // Turns the page's row into a place among all bindings: row 1 on the third page (`page_` 2) of
    // six rows is 2 * 6 + 1 = 13.
    const int at = page_ * static_cast<int>(rows.size()) + row;
    if (at >= static_cast<int>(lines.size())) return;
    FocusRow(row);
    waiting_ = at;
    armed_ = false;
    table->listening = true;
    if (prompt) {
        const remap::Binding& line = lines[static_cast<std::size_t>(at)];
        prompt->text = "Press the new key" + std::string(line.hasPad ? " or pad button" : "") + " for " + line.name +
                       " (Escape keeps it)";
        prompt->gameObject().SetActive(true);
    }
}

void ControlsList::Update() {
    if (waiting_ < 0) return;
    // The key or click that began the wait may still be down this frame: it is not the answer.
    if (!armed_) {
        armed_ = true;
        return;
    }
    auto* table = engine().Service<cl::KeyTable>();
    const auto* keyboard = engine().Service<cl::Keyboard>();
    const auto* pad = engine().Service<cl::Gamepad>();
    if (!table) return StopListening();
    std::string key, button;
    // Only one name is taken, even when several keys went down in the same frame.
    if (keyboard && !keyboard->pressedThisFrame().empty()) key = *keyboard->pressedThisFrame().begin();
    if (pad && !pad->pressedThisFrame().empty()) button = *pad->pressedThisFrame().begin();
    if (key.empty() && button.empty()) return;
    // Copied, since the vector is a temporary that ends with this statement. The place found in
    // Listen still fits, as rebinding changes the names in the table's rows but not the rows
    // themselves.
    const remap::Binding line = remap::Bindings(*table)[static_cast<std::size_t>(waiting_)];
    cl::ProgressStore* store = engine().hasStore() ? &engine().store() : nullptr;
    bool refused = false;
    // A key goes before a pad button pressed in the same frame. Escape together with a button
    // therefore matches neither branch and nothing is bound.
    if (!key.empty() && key != kKeepKey)
        remap::Bind(*table, store, line, remap::Device::Keys, key);
    else if (key.empty())
        refused = !remap::Bind(*table, store, line, remap::Device::Pad, button);
    // Must precede the prompt code below: it hides the prompt, which is then shown again only for
    // a refusal.
    StopListening();
    if (prompt) {
        prompt->text = line.name + ": the pad's " + remap::Shown(*table, line, remap::Device::Pad) + " only";
        prompt->gameObject().SetActive(refused);
    }
    // Redraws the whole page, because a swap may have changed another row as well.
    Show();
}

// Can be called with no wait running. It then leaves the `listening` flag alone but still hides a
// refusal message that is on screen.
void ControlsList::StopListening() {
    if (waiting_ >= 0)
        if (auto* table = engine().Service<cl::KeyTable>()) table->listening = false;
    waiting_ = -1;
    if (prompt && prompt->gameObject().activeSelf()) prompt->gameObject().SetActive(false);
}

void ControlsList::PageStep(int step) {
    StopListening();
    page_ = std::clamp(page_ + step, 0, Pages() - 1);
    Show();
    // Keeps the same row on the new page, or moves up to the last one shown if that page is
    // shorter.
    FocusRow(focused_);
}

void ControlsList::Reset() {
    // The wait ends first, while the table it flagged is still the one in use; remap::Reset
    // assigns a whole new table.
    StopListening();
    if (auto* table = engine().Service<cl::KeyTable>())
        remap::Reset(*table, engine().hasStore() ? &engine().store() : nullptr);
    Show();
}

void ControlsList::Show() {
    const auto* table = engine().Service<cl::KeyTable>();
    if (!table) return;
    const std::vector<remap::Binding> lines = remap::Bindings(*table);
    const std::size_t perPage = rows.size();
    for (std::size_t i = 0; i < perPage; ++i) {
        // Rows whose place runs past the last binding are hidden along with their cells, and their
        // old texts are left as they are.
        const std::size_t at = static_cast<std::size_t>(page_) * perPage + i;
        const bool shown = at < lines.size();
        SetShown(rows[i], shown);
        if (i < cells.size()) SetShown(cells[i], shown);
        if (!shown) continue;
        if (i < names.size() && names[i]) names[i]->text = lines[at].name;
        if (i < keys.size() && keys[i]) keys[i]->text = remap::Shown(*table, lines[at], remap::Device::Keys);
        if (i < pads.size() && pads[i]) pads[i]->text = remap::Shown(*table, lines[at], remap::Device::Pad);
    }
    if (page) page->text = std::to_string(page_ + 1) + " / " + std::to_string(Pages());
}

void ControlsList::Describe(cl::TypeBuilder<ControlsList>& t) {
    t.Field("names", &ControlsList::names)
        .Field("rows", &ControlsList::rows)
        .Field("cells", &ControlsList::cells)
        .Field("keys", &ControlsList::keys)
        .Field("pads", &ControlsList::pads)
        .Field("frame", &ControlsList::frame)
        .Field("page", &ControlsList::page)
        .Field("prompt", &ControlsList::prompt)
        .Method("FocusRow", &ControlsList::FocusRow)
        .Method("PressRow", &ControlsList::PressRow)
        .Method("Listen", &ControlsList::Listen)
        .Method("PageStep", &ControlsList::PageStep)
        .Method("Reset", &ControlsList::Reset);
}

}  // namespace coachline
