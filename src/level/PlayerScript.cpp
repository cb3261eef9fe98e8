/*
 * Awake publishes this bus as Instance, and doorOpen, callable by its registered name, only writes
 * a log line.
 */
#include "level/PlayerScript.hpp"

#include "platform/Engine.hpp"

namespace coachline {

void PlayerScript::Awake() { Instance = this; }

void PlayerScript::doorOpen() { engine().log().Info("door open"); }

void PlayerScript::Describe(cl::TypeBuilder<PlayerScript>& t) { t.Method("doorOpen", &PlayerScript::doorOpen); }

}  // namespace coachline
