/*
 * Runs validate against a fixture folder holding a misspelled fill method, and expects exit status
 * 1 and one exact message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommandLine.hpp"

namespace {

namespace fs = std::filesystem;

using coachline::testing::CommandResult;
using coachline::testing::RunCoachline;

const fs::path kFixture = fs::path(COACHLINE_SOURCE_DIR) / "tests/app/fixtures/unknown-fill/content";
// The path starts at content/ however the scene was named on the command line.
constexpr const char* kRefusal =
    "content/scenes/menu.scene.json: /objects/0/children/0/components/1/fillMethod: unknown value \"radail\" "
    "(allowed: none, horizontal, vertical, radial)\n";

TEST(ValidateCommand, RefusesAnUnknownFillMethodWithTheFileThePointerAndTheAllowedNames) {
    const std::string named = " scenes/menu.scene.json", absolute = " " + (kFixture / "scenes/menu.scene.json").string();
    // The empty string gives validate no file, so it must find the bad scene by itself.
    for (const std::string& files : {std::string(), named, absolute}) {
        SCOPED_TRACE("validate" + files);
        const CommandResult r = RunCoachline("--content '" + kFixture.string() + "' validate" + files);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, kRefusal);
    }
}

}  // namespace
