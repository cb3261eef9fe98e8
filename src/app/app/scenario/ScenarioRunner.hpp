#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scenario/ScenarioParser.hpp"
#include "platform/GameObject.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"

namespace coachline::scenario {

class ScenarioHost;

// The tally of one file. Checks are the commands that can FAIL without stopping the file:
// `expect`, `wait-until`, `click`, `press` and `type`.
struct FileResult {
    int passed = 0;
    int failed = 0;
    bool scriptError = false;
};

// Plays one script against a running game, one `ok` / `FAIL` line per command.
class ScenarioRunner {
public:
    // `baseDir` is the scenario file's folder: `pick-image` files are found from there.
    ScenarioRunner(ScenarioHost& host, std::FILE* out, std::filesystem::path baseDir = {})
        : host_(host), out_(out), baseDir_(std::move(baseDir)) {}

    FileResult Run(const Script& script);

    // How a command ended: a check that held or not, or a script error (`found` is the reason).
    enum class Status { Ok, Failed, ScriptError };
    struct StepResult {
        Status status = Status::Ok;
        std::string expected;
        std::string found;
    };
    StepResult Execute(const Command& command);

private:
    struct Executor;
    friend struct Executor;

    void Print(const Command& command, const StepResult& r);
    void RunFrames(double seconds);

    // A finger `press` put down on a UI element, until `release` lifts it.
    struct HeldPress {
        cl::Ref<cl::GameObject> target;
        int finger;
        cl::Vec2 at;
    };

    ScenarioHost& host_;
    std::FILE* out_;
    std::filesystem::path baseDir_;
    bool started_ = false;
    std::vector<HeldPress> presses_;
    int nextPressFinger_ = kFirstPressFinger;
    // Fingers of `press`, clear of the ids a script gives `touch`.
    static constexpr int kFirstPressFinger = 1 << 20;
};

// `FAIL <line-no>: <command> -- script error / <reason>`, for errors outside a command too.
void PrintScriptError(std::FILE* out, int line, const std::string& text, const std::string& reason);

}  // namespace coachline::scenario
