#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The Assists panel's Controls list: every binding of the key table (remap::Bindings) with its
// keys and pad buttons, a page at a time. A press on a binding (or Return, the pad's A on the
// chosen row) waits for the next key or pad button and binds it, swapping with the action that
// had it; Escape keeps the binding as it was. "Reset" puts every default back.
class ControlsList : public cl::Component {
public:
    static constexpr const char* TypeName = "ControlsList";

    std::vector<cl::Ref<cl::Text>> names;       // each row's action
    std::vector<cl::Ref<cl::GameObject>> rows;  // each row's name button, hidden past the last binding
    std::vector<cl::Ref<cl::GameObject>> cells;  // each row's binding button, which waits for a key
    std::vector<cl::Ref<cl::Text>> keys;         // the row's keys
    std::vector<cl::Ref<cl::Text>> pads;         // the row's pad buttons
    cl::Ref<cl::GameObject> frame;               // marks the chosen row, on its binding button
    cl::Ref<cl::Text> page;                      // "2 / 5"
    cl::Ref<cl::Text> prompt;                    // shown while a key is awaited, and after a refusal

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FocusRow(int row);
    void PressRow() { Listen(focused_); }
    // Waits for the key or pad button of the row's binding.
    void Listen(int row);
    void PageStep(int step);
    void Reset();

    int focused() const { return focused_; }
    int shownPage() const { return page_; }
    bool listening() const { return waiting_ >= 0; }
    static void Describe(cl::TypeBuilder<ControlsList>& t);

private:
    void Show();
    void StopListening();
    int Pages() const;
    int page_ = 0;
    int focused_ = 0;
    int waiting_ = -1;   // the binding awaited, by its place in remap::Bindings
    bool armed_ = false;  // a frame has passed since the wait began: the key that began it is not taken
};

}  // namespace coachline
