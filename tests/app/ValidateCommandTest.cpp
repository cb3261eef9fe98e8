#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct CommandResult {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs the built executable as CI and engineers do.
CommandResult RunCoachline(const std::string& args) {
    CommandResult r;
    const std::string line = std::string("'") + COACHLINE_EXE + "' " + args + " 2>&1";
    std::FILE* p = popen(line.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

const fs::path kFixture = fs::path(COACHLINE_SOURCE_DIR) / "tests/app/fixtures/unknown-fill/content";
constexpr const char* kRefusal =
    "content/scenes/menu.scene.json: /objects/0/children/0/components/1/fillMethod: unknown value \"radail\" "
    "(allowed: none, horizontal, vertical, radial)\n";

TEST(ValidateCommand, RefusesAnUnknownFillMethodWithTheFileThePointerAndTheAllowedNames) {
    const std::string named = " scenes/menu.scene.json", absolute = " " + (kFixture / "scenes/menu.scene.json").string();
    for (const std::string& files : {std::string(), named, absolute}) {
        SCOPED_TRACE("validate" + files);
        const CommandResult r = RunCoachline("--content '" + kFixture.string() + "' validate" + files);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.output, kRefusal);
    }
}

}  // namespace
