#include "menu/ChoiceHighlight.hpp"

#include "menu/MainMenu.hpp"
#include "platform/GameObject.hpp"

namespace coachline {

namespace {

// A choice outside the list marks nothing.
void MarkOnly(const std::vector<cl::Ref<cl::GameObject>>& marks, int chosen) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool shown = chosen >= 0 && static_cast<std::size_t>(chosen) == i;
        if (marks[i] && marks[i]->activeSelf() != shown) marks[i]->SetActive(shown);
    }
}

}  // namespace

void ChoiceHighlight::OnEnable() { Show(); }

void ChoiceHighlight::Update() { Show(); }

void ChoiceHighlight::Show() {
    MarkOnly(modeMarks, MainMenu::mode);
    MarkOnly(levelMarks, MainMenu::LevelNumber);
}

void ChoiceHighlight::Describe(cl::TypeBuilder<ChoiceHighlight>& t) {
    t.Field("modeMarks", &ChoiceHighlight::modeMarks).PerLevel("levelMarks", &ChoiceHighlight::levelMarks);
}

}  // namespace coachline
