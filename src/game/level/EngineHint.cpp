/*
 * Shows the prompt while the engine flag is off and blanks the text while it is on.
 */
#include "level/EngineHint.hpp"

#include "level/Gameplay.hpp"

namespace coachline {

void EngineHint::LateUpdate() {
    if (words) words->text = Gameplay::EngineSoundOn ? std::string() : prompt;
}

void EngineHint::Describe(cl::TypeBuilder<EngineHint>& t) {
    t.Field("words", &EngineHint::words).Field("prompt", &EngineHint::prompt);
}

}  // namespace coachline
