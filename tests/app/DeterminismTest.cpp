#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CommandLine.hpp"
#include "platform/store/ProgressStore.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = COACHLINE_SOURCE_DIR;

struct GameRun {
    std::string results;  // the runner's ok / FAIL lines
    std::string log;      // the game's own log
    std::string store;    // every saved key, type and value
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One run of a scenario in a process of its own, with its own data folder.
GameRun Play(const fs::path& scenario, int seed, const fs::path& dir) {
    fs::create_directories(dir / "data");
    const std::string args = "--content '" + (kSource / "content").string() + "' scenario --seed " +
                             std::to_string(seed) + " --data-dir '" + (dir / "data").string() + "' '" +
                             scenario.string() + "' 2> '" + (dir / "log.txt").string() + "'";
    GameRun run;
    run.results = coachline::testing::RunCoachline(args, false).output;
    run.log = ReadFile(dir / "log.txt");
    cl::Log quiet;
    quiet.SetEcho(nullptr);
    for (const auto& e : cl::ProgressStore::Open(dir / "data", quiet)->All())
        run.store += e.key + " " + std::to_string(e.type) + " " + e.value + "\n";
    return run;
}

// The built-in driver on a level with a fuel stop and a toll plaza: the same seed gives the
// same game, run after run.
TEST(Determinism, SameSeedGivesTheSameEventLogAndStore) {
    const fs::path scenario = kSource / "tests/scenarios/drive_low_fuel_toll.scn";
    const fs::path base = fs::temp_directory_path() / ("coachline-determinism-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const GameRun first = Play(scenario, 7, base / "first");
    const GameRun second = Play(scenario, 7, base / "second");
    fs::remove_all(base);

    EXPECT_THAT(first.results, ::testing::EndsWith(" passed, 0 failed\n"));
    EXPECT_THAT(first.log, ::testing::HasSubstr("autopilot: at the toll plaza, paying the toll"));
    EXPECT_THAT(first.store, ::testing::HasSubstr("fuelValue "));
    EXPECT_EQ(first.results, second.results);
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.store, second.store);
}

}  // namespace
