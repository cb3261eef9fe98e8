/*
 * Moves figures to their marked places in one go, or moves none. SetPosition first checks the list
 * sizes and every pair, and only then starts moving, so a gap in the lists can't leave the group
 * half placed.
 */
#include "level/dropCharPos.hpp"

#include <string>

#include "platform/Engine.hpp"

namespace coachline {

// The latest one to wake replaces any earlier Instance.
void dropCharPos::Awake() { Instance = this; }

void dropCharPos::SetPosition() {
    if (Char.size() < tempPos.size()) {
        engine().log().Error("dropCharPos: " + std::to_string(tempPos.size()) + " places but only " +
                             std::to_string(Char.size()) + " figures; nothing moved");
        return;
    }
    for (std::size_t i = 0; i < tempPos.size(); ++i) {
        if (!tempPos[i] || !Char[i]) {
            engine().log().Error("dropCharPos: place or figure " + std::to_string(i) + " is missing; nothing moved");
            return;
        }
    }
    // Only positions are copied, so rotations stay. With 4 places and 6 figures, the last two
    // figures are left where they are.
    for (std::size_t i = 0; i < tempPos.size(); ++i)
        Char[i]->transform().SetPosition(tempPos[i]->transform().position());
}

void dropCharPos::Describe(cl::TypeBuilder<dropCharPos>& t) {
    t.Field("tempPos", &dropCharPos::tempPos)
        .Field("Char", &dropCharPos::Char)
        .Method("SetPosition", &dropCharPos::SetPosition);
}

}  // namespace coachline
