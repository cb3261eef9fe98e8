#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/Command.hpp"

namespace coachline::scenario {

// The most a line may ask for, so a run is always bounded: frames of `frames`, seconds of
// `wait`, `wait-until ... within` and `drive`, the time scale, and minutes of `clock advance`
// either way. Beyond them a line is a script error.
inline constexpr int kMaxFrames = 216000;  // an hour at 60 frames a second
inline constexpr double kMaxSeconds = 3600.0;
inline constexpr double kMaxTimeScale = 100.0;
inline constexpr double kMaxClockMinutes = 5256000.0;  // ten years
// A whole file: its lines, and the time its lines may run (frames, waits, wait-untils' limits
// and drives added up), so no file asks for more than a day or costs memory by its length.
inline constexpr int kMaxLines = 50000;
inline constexpr double kMaxScriptSeconds = 86400.0;

struct SyntaxError {
    int line = 0;
    std::string text;
    std::string reason;
};

struct Script {
    std::vector<Command> commands;
    std::vector<SyntaxError> errors;  // every bad line; a script with any runs nothing
};

// Reads scenario text into commands. Every line is checked before anything runs, so a
// typo at the end does not waste the run before it.
class ScenarioParser {
public:
    static Script Parse(std::string_view source);
    // One line: a command, or nullopt with `error` set (empty for a blank or comment line).
    static std::optional<Command> ParseLine(int number, std::string_view line, std::string& error);
};

}  // namespace coachline::scenario
