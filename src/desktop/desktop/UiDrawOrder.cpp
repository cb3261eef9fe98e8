/*
 * Flattens the scene tree into one sorted list of active objects. Collect walks it depth first
 * with its own stack, tags each object with its canvas's order and its visiting index, then sorts.
 * The returned reference is to a member that the next Collect overwrites.
 */
#include "desktop/UiDrawOrder.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

namespace {

// The nearest canvas going upwards decides, the object's own included; without one the order is 0.
int SortingOrderOf(const cl::GameObject& obj) {
    for (const cl::GameObject* o = &obj; o; o = o->parent())
        if (auto* canvas = o->GetComponent<cl::Canvas>()) return canvas->sortingOrder;
    return 0;
}

}  // namespace

const std::vector<cl::GameObject*>& UiDrawOrder::Collect(const cl::Engine& engine) {
    roots_.clear();
    for (const auto& o : engine.objects())
        if (!o->parent() && !o->destroyed()) roots_.push_back(o.get());
    stack_.clear();
    entries_.clear();
    // Pushed backwards, so the first root, and below the first child, is popped first.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack_.push_back(*it);
    while (!stack_.empty()) {
        cl::GameObject* o = stack_.back();
        stack_.pop_back();
        // Skipping an object here drops its whole subtree, as its children are never pushed.
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        entries_.push_back({SortingOrderOf(*o), entries_.size(), o});
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack_.push_back(*it);
    }
    // Sorting order first, scene order after: std::sort with the index as a tie-break is
    // stable without stable_sort's scratch buffer.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    result_.clear();
    for (const Entry& e : entries_) result_.push_back(e.object);
    return result_;
}

}  // namespace coachline
