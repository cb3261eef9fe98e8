/*
 * Describe adds nothing; the menu's choices live in static members.
 */
#include "menu/MainMenu.hpp"

namespace coachline {

void MainMenu::Describe(cl::TypeBuilder<MainMenu>& t) {}

}  // namespace coachline
