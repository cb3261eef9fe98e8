// `set key` reports a write the progress store could not keep.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenario/ScenarioFiles.hpp"
#include "platform/store/SaveLock.hpp"

namespace coachline {
namespace {

namespace fs = std::filesystem;

// Plays one script twice on the same data folder, first while the test itself holds the save lock,
// then with the lock gone. The locked run must fail the `set key` step yet keep the value in
// memory, so the later `expect key` still passes; the second run must succeed outright.
TEST(ScenarioSave, SetKeyThatCannotBeSavedIsAFailLine) {
    std::string pattern = (fs::temp_directory_path() / "coachline-scenario-save-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so pattern names a real folder only after this call.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    const fs::path script = dir / "save.scn";
    std::ofstream(script) << "set key int coins 250\nstart\nexpect key coins == 250\n";

    ScenarioOptions options;
    options.contentRoot = fs::path(COACHLINE_SOURCE_DIR) / "tests/app/fixtures/content";
    options.dataDir = dir / "save";
    options.quiet = true;
    auto play = [&] {
        std::FILE* out = std::tmpfile();
        const int status = RunScenarioFiles(options, {script}, out);
        // The read shares the stream's position with the writes, so without this it would start at
        // their end.
        std::rewind(out);
        std::string text;
        // ch is an int so that EOF stays distinct from a 0xFF byte.
        for (int ch; (ch = std::fgetc(out)) != EOF;) text += static_cast<char>(ch);
        std::fclose(out);
        return std::make_pair(text, status);
    };

    fs::create_directories(dir / "save");
    {
        // Another copy of the game holds the save: the run plays from memory only.
        cl::SaveLock other;
        ASSERT_EQ(other.Acquire(dir / "save" / "progress.db"), cl::SaveLock::State::Held);
        const auto [output, status] = play();
        EXPECT_EQ(status, 1) << output;
        EXPECT_EQ(output,
                  "FAIL 1: set key int coins 250 -- coins saved / the progress store could not write it (see the log)\n"
                  "ok   2: start\n"
                  "ok   3: expect key coins == 250\n"
                  "1 passed, 1 failed\n");
    }
    // `other` went out of scope with the block above, so this run can take the lock.
    const auto [output, status] = play();
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(output.starts_with("ok   1: set key int coins 250\n")) << output;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace coachline
