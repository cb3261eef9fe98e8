/*
 * Checks the table of game-wide statics through live process state: ResetStatics puts each value
 * back to its recorded initial and empties the handles, and FindStatic returns a pointer to the
 * table's own entry, or null for an unknown name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "atmosphere/AudioSystem.hpp"
#include "level/Gameplay.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace coachline {
namespace {

// The table is built before main, so it keeps what each class declares, not what ran since.
TEST(Statics, EachEntryStartsAtTheValueItsClassDeclares) {
    ResetStatics();
    EXPECT_EQ(FindStatic("AudioSystem.carsound")->initial, 1.0) << "carsound starts on";
    EXPECT_EQ(FindStatic("MainMenu.mode")->initial, 0.0);
    EXPECT_TRUE(AudioSystem::carsound);
}

TEST(Statics, ResetPutsBackEveryValueAndClearsEveryHandle) {
    // Moves each value off its initial one, 0 to 1 and anything else to 0, so the comparison after
    // the reset cannot pass by luck.
    for (const StaticValue& s : Statics()) s.Set(s.initial == 0.0 ? 1.0 : 0.0);
    cl::Engine engine;
    Gameplay::Instance = engine.CreateObject("Level")->AddComponent<Gameplay>();
    ASSERT_TRUE(Gameplay::Instance);

    ResetStatics();
    for (const StaticValue& s : Statics()) EXPECT_EQ(s.Get(), s.initial) << s.name;
    EXPECT_FALSE(Gameplay::Instance) << "a live object is let go, not kept across runs";
}

TEST(Statics, NamesAreUniqueAndFoundByName) {
    std::set<std::string> names;
    for (const StaticValue& s : Statics()) {
        EXPECT_TRUE(names.insert(s.name).second) << s.name << " is listed twice";
        EXPECT_EQ(FindStatic(s.name), &s);
    }
    // Handles go into the same set as values, so a handle may not reuse a value's name either.
    for (const StaticHandle& h : StaticHandles()) EXPECT_TRUE(names.insert(h.name).second) << h.name;
    EXPECT_EQ(FindStatic("MainMenu.colour"), nullptr);
}

}  // namespace
}  // namespace coachline
