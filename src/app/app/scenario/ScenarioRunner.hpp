#pragma once
#include <cstdio>
#include <string>

#include "app/scenario/ScenarioParser.hpp"

namespace coachline::scenario {

class ScenarioHost;

// The tally of one file. Checks are the commands that can FAIL without stopping the file:
// `expect`, `wait-until` and `click`.
struct FileResult {
    int passed = 0;
    int failed = 0;
    bool scriptError = false;
};

// Plays one script against a running game, one `ok` / `FAIL` line per command.
class ScenarioRunner {
public:
    ScenarioRunner(ScenarioHost& host, std::FILE* out) : host_(host), out_(out) {}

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

    ScenarioHost& host_;
    std::FILE* out_;
    bool started_ = false;
};

// `FAIL <line-no>: <command> -- script error / <reason>`, for errors outside a command too.
void PrintScriptError(std::FILE* out, int line, const std::string& text, const std::string& reason);

}  // namespace coachline::scenario
