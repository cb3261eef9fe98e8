// coachline: the game, its headless demo, the scenario runner and the content checker.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "app/Demo.hpp"
#include "app/scenario/ScenarioFiles.hpp"
#include "state/RegisterGame.hpp"
#include "menu/MainMenu.hpp"
#include "state/Modes.hpp"
#include "platform/content/ContentReader.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/store/DataDir.hpp"
#include "platform/ui/ScreenLayout.hpp"

#ifdef COACHLINE_HAS_DESKTOP
#include "desktop/Desktop.hpp"
#include "desktop/SdlContentReader.hpp"
#endif

namespace {

// LAST_LEVEL and LAST_MODE are placeholders that Usage() fills in. Each must stay in the text,
// spelled as it is there, and only its first appearance is replaced.
const char* kUsage = R"(usage: coachline [OPTIONS] [COMMAND [ARGS...]]

Commands:
  play                 play the game: a window where a display exists, else the demo (default)
  demo                 headless: the game plays a level by itself and the log shows it
  scenario FILE...     run scenario scripts headless (see docs/scenario-language.md)
                       [--window] [--screen WxH] [--data-dir DIR] [--seed N] [--timeout S]
                       [--quiet]
  validate [FILE...]   load every scene and prefab (or just FILEs) and check every reference

Options:
  --content DIR        the content folder (default: found next to the program)
  --data-dir DIR       where the saved game lives (default: in a window SDL's folder for
                       it, $XDG_DATA_HOME/CoachlineGames/Coachline; else $XDG_DATA_HOME/coachline)
  --level N            level to start in the demo, 0 to LAST_LEVEL (default 0)
  --mode N             game mode, 0 to LAST_MODE (default 0)
  --seed N             seed of the random numbers (default 1)
  --quiet              do not echo the game's log
  --touch-only         play by fingers alone: no keys or pad, mouse clicks are touches
  --safe-area L,T,R,B  pixels along each edge the controls keep clear of (a notched phone)
  --help               this text
)";

// Levels and modes count from 0, so the last one is the count less one. The help text, the range
// checks and the error messages share these bounds and so cannot drift apart.
constexpr long kLastLevel = coachline::modes::kLevels - 1;
constexpr long kLastMode = coachline::modes::kModes - 1;

// The usage text with the game's ranges written in.
std::string Usage() {
    std::string text = kUsage;
    // A word missing from the text would make find() return npos, and replace() would then throw
    // std::out_of_range.
    for (const auto& [word, last] : {std::pair{"LAST_LEVEL", kLastLevel}, std::pair{"LAST_MODE", kLastMode}})
        text.replace(text.find(word), std::strlen(word), std::to_string(last));
    return text;
}

// "0, 1 or 2".
std::string Choices(long last) {
    std::string out = "0";
    // With last = 2 the loop adds ", 1" and then " or 2"; with last = 0 it does not run and the
    // result is "0".
    for (long i = 1; i <= last; ++i) out += (i == last ? " or " : ", ") + std::to_string(i);
    return out;
}

// Accepts a whole decimal number from min to max and writes `out` only then, so a refused value
// leaves the default in place. "12x" fails because `end` stops at the x, and "" because `end`
// never leaves the start.
bool ParseInt(const char* s, long min, long max, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an error left from an
    // earlier call would make a good number fail.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno || !end || *end || end == s || v < min || v > max) return false;
    out = v;
    return true;
}

// Returns the exit code for a bad command line or a failed boot, so that callers can report and
// leave in one statement.
int Fail(const std::string& msg) {
    std::fprintf(stderr, "coachline: %s\n", msg.c_str());
    return 2;
}

// What the command line asks for: the options, then the command and what follows it.
struct CommandLine {
    coachline::AppOptions options;
    // Kept as long because ParseInt writes through a long reference; they are narrowed to int
    // where the game takes them.
    long level = 0, mode = 0;
    std::string command;
    std::vector<std::string> args;
};

// Reads the options and the command into `line`; -1 to go on, else the code to exit with
// (after the help text or an error).
int ParseCommandLine(int argc, char** argv, CommandLine& line) {
    coachline::AppOptions& options = line.options;
    std::filesystem::path content;
    long& level = line.level;
    long& mode = line.mode;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the current option and moves `i` on, so the loop does not read
        // the value as an option itself. With nothing left it ends the process here, since a
        // lambda cannot return from the function around it: a final "--level" prints "--level
        // needs a number".
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                Fail(std::string(a) + " needs " + what);
                std::exit(2);
            }
            return argv[++i];
        };
        // This test has to come before the option tests. In "scenario --seed 7 a.scn" the seed
        // must reach the runner, not `options`. Other commands have no such rule, so "demo --level
        // 3" and "--level 3 demo" mean the same.
        if (!rest.empty() && rest.front() == "scenario") {
            rest.push_back(a);  // the scenario runner reads its own options
        } else if (a == "--help" || a == "-h") {
            std::fputs(Usage().c_str(), stdout);
            return 0;
        } else if (a == "--content") {
            content = value("a folder");
        } else if (a == "--data-dir") {
            options.dataDir = value("a folder");
        } else if (a == "--level") {
            if (!ParseInt(value("a number"), 0, kLastLevel, level))
                return Fail("--level takes a level from 0 to " + std::to_string(kLastLevel));
        } else if (a == "--mode") {
            if (!ParseInt(value("a number"), 0, kLastMode, mode))
                return Fail("--mode takes " + Choices(kLastMode));
        } else if (a == "--seed") {
            long seed = 0;
            if (!ParseInt(value("a number"), 0, 2147483647L, seed)) return Fail("--seed takes a whole number");
            options.seed = static_cast<std::uint64_t>(seed);
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--touch-only") {
            options.touchOnly = true;
        } else if (a == "--safe-area") {
            if (!cl::ParseSafeArea(value("four insets"), options.safeArea))
                return Fail("--safe-area takes four pixel insets L,T,R,B such as 44,0,44,21");
        } else if (a.rfind("--", 0) == 0) {
            // rfind with position 0 can match only at the start, which makes it a prefix test. A
            // word with a single dash, other than -h, falls through and counts as a command or an
            // argument.
            return Fail("unknown option " + a + " (see --help)");
        } else {
            rest.push_back(a);
        }
    }
    options.contentRoot = content.empty() ? coachline::FindContentRoot(argv[0]) : content;
    // The command is copied out before its word is erased, which leaves only what followed it for
    // `args`.
    line.command = rest.empty() ? "play" : rest.front();
    if (!rest.empty()) rest.erase(rest.begin());
    line.args = std::move(rest);
    return -1;
}

// Turns the options already parsed back into text for the runner. "--seed 3 scenario --quiet
// a.scn" becomes "--seed 3 --quiet a.scn".
int RunScenarios(const CommandLine& line) {
    const coachline::AppOptions& options = line.options;
    // Options given before the command apply too; the scenario's own come after it.
    std::vector<std::string> args;
    if (!options.dataDir.empty()) args.insert(args.end(), {"--data-dir", options.dataDir.string()});
    if (options.quiet) args.push_back("--quiet");
    // 1 is the default seed given in the usage text, so it is not passed on; this number has to
    // follow that default.
    if (options.seed != 1) args.insert(args.end(), {"--seed", std::to_string(options.seed)});
    args.insert(args.end(), line.args.begin(), line.args.end());
#ifdef COACHLINE_HAS_DESKTOP
    return coachline::RunScenarioCommand(args, options.contentRoot, stdout, stderr, coachline::DesktopPresenterFactory());
#else
    return coachline::RunScenarioCommand(args, options.contentRoot, stdout, stderr);
#endif
}

// Registers the component types before any content is loaded. Each error goes to standard error on
// its own line and makes the exit code 1, apart from the 2 of a bad command line.
int Validate(const CommandLine& line) {
    coachline::RegisterAllTypes();
    std::vector<std::filesystem::path> files(line.args.begin(), line.args.end());
    const auto errors = cl::ValidateContent(line.options.contentRoot, files);
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (errors.empty()) std::printf("content ok: %s\n", line.options.contentRoot.string().c_str());
    return errors.empty() ? 0 : 1;
}

// The casts lose nothing, as ParseInt has already held both numbers to the game's ranges.
int Demo(const CommandLine& line) {
    return coachline::RunDemo(line.options, static_cast<int>(line.level), static_cast<int>(line.mode));
}

// A window where a display exists, else the demo.
int Play(CommandLine& line) {
#ifdef COACHLINE_HAS_DESKTOP
    if (coachline::DesktopAvailable()) {
        line.options.systemClock = true;
        // The player's game reads its content through SDL, as the phone's reads its package.
        cl::UseContentReader(std::make_shared<coachline::SdlContentReader>());
        // The player's save lives in the platform's own folder; one left where earlier
        // versions kept it moves there. --data-dir keeps its folder as it is.
        if (line.options.dataDir.empty()) {
            // An empty answer leaves both folders unset, so an old folder is named only when there
            // is a new one to move the save to.
            line.options.dataDir = coachline::DesktopSaveFolder();
            if (!line.options.dataDir.empty()) line.options.oldDataDir = cl::DefaultDataDir();
        }
        // The content reader and the options have to be settled by now: the app is built from
        // these options, and booting reads content.
        coachline::App app(line.options);
        std::string error;
        if (!app.Boot(error)) return Fail(error);
        // Set after Boot, because a freshly booted game has its statics at their initial values,
        // and before RunDesktop, which runs the game with them.
        coachline::MainMenu::mode = static_cast<int>(line.mode);
        coachline::MainMenu::LevelNumber = static_cast<int>(line.level);
        // Only the player's own window opens pages; scenario windows keep recording them.
        app.SetUrlOpener(std::make_shared<cl::DesktopUrlOpener>());
        return coachline::RunDesktop(app);
    }
    std::fprintf(stderr, "coachline: no display; playing the headless demo\n");
#else
    std::fprintf(stderr, "coachline: this build has no desktop window; playing the headless demo\n");
#endif
    // Reached without a desktop build or without a display. The window's changes to the options
    // are made only inside its own branch, so the demo gets them as parsed.
    return Demo(line);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    // The whole line is parsed before a command is chosen. Help gives 0 and a bad option 2, and
    // both end the program here; -1 goes on.
    if (const int code = ParseCommandLine(argc, argv, line); code >= 0) return code;
    if (line.command == "scenario") return RunScenarios(line);
    if (line.command == "validate") return Validate(line);
    if (line.command == "demo") return Demo(line);
    if (line.command == "play") return Play(line);
    return Fail("unknown command '" + line.command + "' (see --help)");
}
