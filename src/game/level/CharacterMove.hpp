#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/anim/Animation.hpp"

namespace coachline {

// A passenger waiting at the pick-up: walks its path to its seat once the conductor is at the door.
class CharacterMove : public cl::Component {
public:
    static constexpr const char* TypeName = "CharacterMove";

    cl::Ref<cl::GameObject> Character;  // the figure whose animation walks

    void Start() override;
    void Update() override;

    static void Describe(cl::TypeBuilder<CharacterMove>& t);

private:
    cl::Ref<cl::Animator> char_;
};

}  // namespace coachline
