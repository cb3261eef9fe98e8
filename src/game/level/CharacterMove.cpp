/*
 * Holds a waiting passenger still until PlayerScript::Move is set, then switches on its
 * WaypointWalker and walk animation on each frame the flag stays set.
 */
#include "level/CharacterMove.hpp"

#include "level/PlayerScript.hpp"
#include "platform/Engine.hpp"
#include "platform/walker/WaypointWalker.hpp"

namespace coachline {

void CharacterMove::Start() {
    char_ = Character ? Character->GetComponent<cl::Animator>() : nullptr;
    if (!char_) engine().log().Error("CharacterMove on '" + gameObject().Path() + "': its Character has no Animator");
}

void CharacterMove::Update() {
    if (!PlayerScript::Move) return;
    // The walker is looked up on this object, while the animator belongs to Character.
    if (auto* walker = gameObject().GetComponent<cl::WaypointWalker>()) walker->SetEnabled(true);
    if (char_) char_->SetBool("walk", true);
}

void CharacterMove::Describe(cl::TypeBuilder<CharacterMove>& t) { t.Field("Character", &CharacterMove::Character); }

}  // namespace coachline
