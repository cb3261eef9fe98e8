#pragma once
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"

namespace coachline {

// The ticks on the menu's level buttons: level i of the chosen mode wears its tick once it has
// been completed (the progress key the completion panel writes), so the player sees how far
// each mode has come.
class FinishedMarks : public cl::Component {
public:
    static constexpr const char* TypeName = "FinishedMarks";

    std::vector<cl::Ref<cl::GameObject>> ticks;  // one per level

    void OnEnable() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<FinishedMarks>& t);

private:
    void Show();

    int shownMode_ = -1;  // the store is read again only when the mode changes
};

}  // namespace coachline
