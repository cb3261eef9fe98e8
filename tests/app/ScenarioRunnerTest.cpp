/*
 * Exercises the scenario language from the bottom up: lines become tokens and commands, commands
 * run against a headless game booted on small fixture scenes, and whole files run through the
 * entry points that yield printed output and an exit status. Most checks compare the exact wording
 * a script writer would see, so rewording a message means changing these tables too. A step goes
 * as text through ScenarioParser, then through a ScenarioRunner that acts on the game behind an
 * AppHost. Statics outlive an App within the process, so they are reset around each fixture game,
 * and steps that play the game need `start` first.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "app/scenario/AppHost.hpp"
#include "app/scenario/DrivingHooks.hpp"
#include "app/scenario/ScenarioFiles.hpp"
#include "app/scenario/ScenarioHost.hpp"
#include "app/scenario/ScenarioParser.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/input/DrivingKeys.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/render/Render.hpp"
#include "platform/services/DeviceClock.hpp"
#include "platform/services/ImagePicker.hpp"
#include "platform/services/ShareSheet.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline::scenario {
namespace {

namespace fs = std::filesystem;

// Root of the test content for the fixture apps and for the whole-file runs. The image-picker test
// also reads scenes/scenes.json under it as an ordinary file and compares its size, so that file
// has to keep its place.
const fs::path kFixture = fs::path(COACHLINE_SOURCE_DIR) / "tests/app/fixtures/content";

// ---------------------------------------------------------------- parsing

TEST(ScenarioParser, SplitsLinesIntoTokens) {
    // A token is its text plus a flag that is true when the word was quoted. Entries written with
    // the text alone, such as {"expect"}, leave the flag at its default, which the comparison
    // below treats as unquoted.
    struct Case {
        const char* line;
        std::vector<Token> tokens;
        const char* text;
    };
    const Case cases[] = {
        {"frames 10", {{"frames", false}, {"10", false}}, "frames 10"},
        {"  wait   2.5\t", {{"wait", false}, {"2.5", false}}, "wait   2.5"},
        {"expect text /A == \"Pick a level\"",
         {{"expect"}, {"text"}, {"/A"}, {"=="}, {"Pick a level", true}},
         "expect text /A == \"Pick a level\""},
        {R"(expect log contains "say \"hi\" \\ bye")",
         {{"expect"}, {"log"}, {"contains"}, {R"(say "hi" \ bye)", true}},
         R"(expect log contains "say \"hi\" \\ bye")"},
        {"frames 3 # settle", {{"frames"}, {"3"}}, "frames 3"},
        {"frames 3 #", {{"frames"}, {"3"}}, "frames 3"},
        {"# a whole comment", {}, ""},
        {"#red[0] at the start is a comment", {}, ""},
        {"click #red[0]", {{"click"}, {"#red[0]"}}, "click #red[0]"},
        {"expect log contains \"# not a comment\"",
         {{"expect"}, {"log"}, {"contains"}, {"# not a comment", true}},
         "expect log contains \"# not a comment\""},
        {"set key string name \"\"", {{"set"}, {"key"}, {"string"}, {"name"}, {"", true}}, "set key string name \"\""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        TokenisedLine out;
        std::string error;
        // Stops at the first line that does not tokenise, because the tokens and text compared
        // next mean nothing then. A wrong token list or text is reported and the table goes on.
        ASSERT_TRUE(Tokenise(c.line, out, error)) << c.line << ": " << error;
        EXPECT_EQ(out.tokens, c.tokens) << c.line;
        EXPECT_EQ(out.text, c.text) << c.line;
    }
}

// Each line has to be refused at parse time, with no game running, so that a mistyped file can be
// turned down before any of it is played.
TEST(ScenarioParser, RefusesBadLinesWithTheReason) {
    struct Case {
        const char* line;
        const char* error;
    };
    // `error` is a part of the message and not the whole of it, so the parser may add the usage or
    // the offending word around it. A command with two-word names is reported with both words, as
    // in 'set colour', and a quoted "start" does not count as the command. The last rows sit just
    // past or far past a limit: 3600.5 seconds against 3600, 2147483647 frames against 216000,
    // which is an hour at 60 frames a second.
    const Case cases[] = {
        {"expect log contains \"open", "unterminated quote"},
        {"expect log contains \"a\"b", "a blank must follow the closing quote"},
        {"expect log contains a\"b\"", "a quote inside a word"},
        {"jump 3", "unknown command 'jump'"},
        {"set colour red", "unknown command 'set colour'"},
        {"clock stop", "unknown command 'clock stop'"},
        {"set", "unknown command 'set'"},
        {"\"start\"", "unknown command 'start'"},
        {"start now", "expected `start`"},
        {"frames", "expected `frames N`"},
        {"frames -1", "expected a frame count 0, 1, 2, ..., found '-1'"},
        {"frames 2.5", "expected a frame count"},
        {"frames 3 #settle", "(a comment needs a blank after #)"},
        {"wait soon", "expected seconds, found 'soon'"},
        {"wait -2", "seconds cannot be negative"},
        {"load one", "expected a scene number"},
        {"wait-until scene == 1 within x", "expected seconds after within, found 'x'"},
        {"wait-until", "expected `wait-until CONDITION [within S]`"},
        {"click Play", "a reference starts with '@', '#' or '/', found 'Play'"},
        {"click @", "expected a class name after '@'"},
        {"click @Button[0]", "an index must follow a field"},
        {"click @Button.onClick[x]", "expected an index 0, 1, ... inside [], found 'x'"},
        {"click @Button.onClick[0", "missing ']'"},
        {"click @Button.", "expected a field name after '.'"},
        {"click #[0]", "expected a tag after '#'"},
        {"click /", "expected an object name after '/'"},
        {"click /A//B", "empty child name"},
        {"click #box[0]x", "unexpected 'x'"},
        {"call Gameplay", "expected Class.name, found 'Gameplay'"},
        {"call Gameplay.Pause yes", "ARG is an int, a float or a quoted string, found 'yes'"},
        {"call Gameplay.Pause 1 2", "expected `call Class.Method [ARG]`"},
        {"set key long coins 3", "expected int, float or string, found 'long'"},
        {"set key int coins 2.5", "expected an int, found '2.5'"},
        {"set key float speed fast", "expected a float, found 'fast'"},
        {"set static MainMenu.mode high", "expected true, false or a number, found 'high'"},
        {"set active /A yes", "expected true or false, found 'yes'"},
        {"set timescale -1", "a time scale cannot be negative"},
        {"drive 2 0 1", "the throttle must be within -1..1, found '2'"},
        {"drive 1 -1.5 1", "the steering must be within -1..1"},
        {"teleport /Bus 15 0", "an offset needs all three of X Y Z"},
        {"teleport-to /Bus 1 up 0", "expected an offset, found 'up'"},
        {"autopilot maybe", "expected on or off, found 'maybe'"},
        {"ad next later", "expected finished, skipped, failed or unavailable, found 'later'"},
        {"pointer press 1 2", "expected down, move or up, found 'press'"},
        {"pointer down 1", "expected `pointer down|move|up X Y`"},
        {"clock advance soon", "expected minutes, found 'soon'"},
        {"expect", "expected `expect CONDITION`"},
        {"expect weather == sunny", "unknown condition 'weather'"},
        {"expect scene = 1", "expected one of == != < <= > >=, found '='"},
        {"expect scene == one", "expected a scene number, found 'one'"},
        {"expect key coins == lots", "expected a number, found 'lots' (quote text values)"},
        {"expect key name < \"Ann\"", "text compares with ==, != or contains, found '<'"},
        {"expect key-exists", "expected `key-exists NAME`"},
        {"expect static mode == 1", "expected Class.name, found 'mode'"},
        {"expect active /A on", "expected true or false, found 'on'"},
        {"expect text /A < \"x\"", "text compares with ==, != or contains"},
        {"expect field Rigidbody.drag == heavy", "expected a number, true or false, found 'heavy'"},
        {"expect log has \"x\"", "expected 'contains' after log, found 'has'"},
        {"expect near /A", "expected `near REF REF [D]`"},
        {"expect near /A /B -1", "a distance cannot be negative"},
        {"expect instances Button == 1.5", "expected a whole number, found '1.5'"},
        {"expect banner Middle true", "no banner slot 'Middle'"},
        {"expect interstitials > some", "expected a whole number, found 'some'"},
        {"expect clip /A < Beep", "a clip compares with == or !="},
        {"screenshot", "expected `screenshot FILE`"},
        {"gl-context drop", "expected lose or restore, found 'drop'"},
        // Counts and times are bounded, so no line asks for a run without end.
        {"frames 2147483647", "a frame count can be at most 216000 (an hour), found '2147483647'"},
        {"wait 1e12", "seconds can be at most 3600 (an hour), found '1e12'"},
        {"wait 1e18", "seconds can be at most 3600 (an hour), found '1e18'"},
        {"wait-until scene == 1 within 3600.5", "seconds after within can be at most 3600 (an hour)"},
        {"drive 1 0 1e9", "seconds can be at most 3600 (an hour), found '1e9'"},
        {"set timescale 1e38", "a time scale can be at most 100, found '1e38'"},
        {"clock advance -1e300", "minutes can be at most 5256000 (ten years) either way, found '-1e300'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // An empty result is how ParseLine refuses; the reason comes back in `error`. The line
        // number 1 is arbitrary, since single lines are parsed on their own.
        EXPECT_FALSE(ScenarioParser::ParseLine(1, c.line, error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << "\n  error: " << error;
    }
}

// A whole file is bounded too: by its number of lines, and by the time its lines add up to.
TEST(ScenarioParser, RefusesAFileTooLongOrAskingForMoreThanADay) {
    // One line more than the limit. Frames are used because they are cheap in time: 50000 lines of
    // `frames 1` come to about 833 seconds at 60 a second, well under a day, so the limit on total
    // time cannot be what refuses the file.
    std::string lines;
    for (int i = 0; i < kMaxLines + 1; ++i) lines += "frames 1\n";
    Script tooLong = ScenarioParser::Parse(lines);
    // Too many lines give a single error for the file as a whole and no commands, not one error
    // per line.
    ASSERT_EQ(tooLong.errors.size(), 1u);
    EXPECT_EQ(tooLong.errors[0].reason, "a scenario file can have at most 50000 lines; this one has 50001");
    EXPECT_TRUE(tooLong.commands.empty());
    // "frames 1\n" is nine characters, so cutting nine drops exactly one line and leaves 50000,
    // the largest count accepted.
    EXPECT_TRUE(ScenarioParser::Parse(lines.substr(9)).errors.empty()) << "50000 lines are a file";

    std::string waits;
    for (int i = 0; i < 25; ++i) waits += "wait 3600\n";
    Script tooSlow = ScenarioParser::Parse("start\nwait-until scene == 1 within 1800\n" + waits);
    ASSERT_EQ(tooSlow.errors.size(), 1u);
    EXPECT_EQ(tooSlow.errors[0].line, 26) << "the line that passes a day is named";
    EXPECT_EQ(tooSlow.errors[0].reason,
              "the file's lines add up to more than 86400 seconds (a day) of frames, waits and drives");
}

// The counterpart of the refusals: each form of a command parses, including the largest values
// allowed. Nothing is run, so objects and keys named here need not exist.
TEST(ScenarioParser, AcceptsEveryCommandOfTheLanguage) {
    // A quoted "within" in a log condition must stay part of the text, while the unquoted word
    // after it opens the time limit. A path with blanks needs quotes as a whole. Numbers may carry
    // a sign, a fraction or an exponent, as in -1.5e1.
    const char* lines[] = {
        "start",
        "load 1",
        "frames 0",
        "wait 0.5",
        "wait-until scene == 1",
        "wait-until log contains \"within\" within 2.5",
        "click @Gameplay.Level[3]/1",
        "click \"/Canvas/Pause Panel/Resume\"",
        "call Gameplay.Pause",
        "call Gameplay.SetLevel 3",
        "call Gameplay.SetSpeed -1.5e1",
        "call Gameplay.Say \"hello there\"",
        "set key int coins -40",
        "set key float speed 2.5",
        "set key string name \"Ann Lee\"",
        "set key string name Ann",
        "set static MainMenu.ShowAd true",
        "set static MainMenu.mode 2",
        "set active #red[0] false",
        "set timescale 0.1",
        "teleport @Gameplay.Level[0]",
        "teleport-to /Stops/Drop",
        "teleport /Levels/Level3/ToolPlaza 15 0 -30.5",
        "drive 1 -0.5 3",
        "autopilot on",
        "ad next unavailable",
        "pointer move 640 360.5",
        "clock advance -90",
        "expect scene != 0",
        "expect key coins >= 100",
        "expect key name == \"Ann\"",
        "expect key-exists coins",
        "expect key-missing coins",
        "expect static MainMenu.ShowAd == true",
        "expect active @PlayerScript.chat true",
        "expect text #complete[0]/0 contains \"Level\"",
        "expect field Gameplay.LevelNumber == 3",
        "expect drag @Gameplay.Bus > 0.1",
        "expect kinematic /Bus false",
        "expect log contains \"fuel\"",
        "expect timescale == 1",
        "expect near @PlayerScript @Gameplay.Level[0] 2",
        "expect instances ADManager == 1",
        "expect banner BottomRightLarge false",
        "expect interstitials >= 1",
        "expect playing /Speaker true",
        "expect clip /Speaker == Beep",
        "screenshot out/menu.png",
        // the most each may ask for
        "frames 216000",
        "wait 3600",
        "wait-until scene == 1 within 3600",
        "drive 1 0 3600",
        "set timescale 100",
        "clock advance -5256000",
    };
    for (const char* line : lines) {
        std::string error;
        // The number 7 is passed through unchanged into the command, where the runner later takes
        // it for its report. The lines hold no comment or outer blanks, so `text` has to equal the
        // line itself.
        auto c = ScenarioParser::ParseLine(7, line, error);
        ASSERT_TRUE(c) << line << ": " << error;
        EXPECT_EQ(c->line, 7);
        EXPECT_EQ(c->text, line);
    }
}

TEST(ScenarioParser, ReadsTheWholeScriptAndReportsEveryBadLine) {
    const Script ok = ScenarioParser::Parse("# menu\nstart\n\n  frames 2  # settle\nexpect scene == 0\n");
    ASSERT_TRUE(ok.errors.empty());
    ASSERT_EQ(ok.commands.size(), 3u);
    EXPECT_EQ(ok.commands[1].line, 4);
    EXPECT_EQ(ok.commands[1].text, "frames 2");

    // A byte-order mark before line 1 is not part of it.
    const Script marked = ScenarioParser::Parse("\xEF\xBB\xBFstart\nexpect scene == 0\n");
    // The streamed reason is evaluated only when the expectation fails, that is when there is at
    // least one error, so indexing the list is in range. The mark must not become part of the
    // first word, or `start` would be unknown.
    EXPECT_TRUE(marked.errors.empty()) << marked.errors[0].reason;
    EXPECT_EQ(marked.commands.size(), 2u);

    // Parsing goes on after a bad line, so one pass names both mistakes, and the good line between
    // them adds no error. The carriage return of a Windows line ending must not show up in the
    // reported text.
    const Script bad = ScenarioParser::Parse("start\njump\nframes 1\nexpect nothing\r\n");
    ASSERT_EQ(bad.errors.size(), 2u);
    EXPECT_EQ(bad.errors[0].line, 2);
    EXPECT_EQ(bad.errors[0].text, "jump");
    EXPECT_EQ(bad.errors[1].line, 4);
    EXPECT_EQ(bad.errors[1].text, "expect nothing");
}

// The trailing `within S` is cut off before the condition is parsed, so the condition's own text
// ends at "> 3". Without it the limit is 30 seconds.
TEST(ScenarioParser, WithinBelongsToWaitUntil) {
    std::string error;
    auto c = ScenarioParser::ParseLine(1, "wait-until key coins > 3 within 4", error);
    ASSERT_TRUE(c) << error;
    // std::get throws if the body holds another kind of command, so a line parsed as something
    // else fails here too.
    const auto& w = std::get<Command::WaitUntil>(c->body);
    EXPECT_DOUBLE_EQ(w.within, 4.0);
    EXPECT_EQ(w.condition.text(), "key coins > 3");
    auto d = ScenarioParser::ParseLine(1, "wait-until scene == 1", error);
    ASSERT_TRUE(d) << error;
    EXPECT_DOUBLE_EQ(std::get<Command::WaitUntil>(d->body).within, 30.0);
}

// ---------------------------------------------------------------- against the fixture scenes

AppOptions FixtureOptions() {
    // Used for the apps that live in the test process. With the store in memory a test's keys go
    // with its app, so the next test finds none of them.
    AppOptions o;
    o.contentRoot = kFixture;
    o.inMemoryStore = true;
    o.quiet = true;
    return o;
}

// The fixture content in the headless app, as `coachline scenario` runs it.
struct FixtureApp {
    // Statics belong to the process and not to the App, so values left by an earlier test are
    // cleared before booting. A constructor cannot use ASSERT, which returns from the function, so
    // a failed boot is noted in `booted` for the user of the struct to check.
    FixtureApp() {
        ResetStatics();
        std::string error;
        booted = app.Boot(error);
        EXPECT_TRUE(booted) << error;
    }
    // Runs before the members are destroyed, and leaves the next test the statics it would find in
    // a new process.
    ~FixtureApp() { ResetStatics(); }
    // `host` refers to `app`, so the app has to be declared first: members are built in this order
    // and destroyed in reverse, which keeps the app alive as long as its host.
    App app{FixtureOptions()};
    AppHost host{app};
    bool booted = false;
};

// One started game per test. GoogleTest makes a new fixture object for each test, so scenes, keys
// and scripted answers do not carry over, while the rows of a table inside one test do share the
// game and see what earlier rows did.
class ScenarioFixture : public ::testing::Test {
protected:
    // An ASSERT that fails in SetUp keeps the test body from running, so the bodies may rely on a
    // booted and started game.
    void SetUp() override {
        ASSERT_TRUE(fixture_.booted);
        const auto started = Run("start");
        ASSERT_EQ(started.status, ScenarioRunner::Status::Ok) << started.found;
    }

    // Plays one line the way a file would: parse, then execute. The status and `found` go back to
    // the caller, since many tests expect a step to fail. A line that does not even parse is a
    // mistake in the test; it is reported here and returned as a script error, so the caller never
    // executes an empty command.
    ScenarioRunner::StepResult Run(const std::string& line) {
        std::string error;
        auto c = ScenarioParser::ParseLine(1, line, error);
        EXPECT_TRUE(c) << line << ": " << error;
        if (!c) return {ScenarioRunner::Status::ScriptError, {}, error};
        return runner_.Execute(*c);
    }
    // Evaluates a condition without the `expect` around it, so a test can look at `holds` and
    // `found` separately and no step is run. The same tokeniser and parser are used as for a line.
    // A condition that does not parse is reported and gives a default Outcome.
    Outcome Check(const std::string& condition) {
        TokenisedLine tl;
        std::string error;
        EXPECT_TRUE(Tokenise(condition, tl, error)) << error;
        auto c = Condition::Parse(tl.tokens, error);
        EXPECT_TRUE(c) << condition << ": " << error;
        return c ? c->Evaluate(host_) : Outcome{};
    }
    // Looks an object up by its path in the running scene, past the scenario language, so tests
    // can check what a command did without trusting its conditions.
    cl::GameObject* Find(const char* path) { return host_.engine().Find(path); }

    // The order matters: host_ refers into fixture_, and runner_ is built from host_. Moving
    // fixture_ below them would bind both to an object that does not exist yet.
    FixtureApp fixture_;
    AppHost& host_ = fixture_.host;
    ScenarioRunner runner_{host_, stdout};
};

using Status = ScenarioRunner::Status;

// Three ways to name an object, by script class, tag or path, each of which may go on with
// children. The reason for a miss is compared in full, as it is all a script writer has to go by.
TEST_F(ScenarioFixture, ReferencesNameObjectsByScriptTagAndPath) {
    struct Case {
        const char* ref;
        const char* path;  // the object it names, or null
        const char* why;   // then what is missing
    };
    // Indices count from 0: Label is child 1 of Crate, and /1 or its name reaches it. A tag
    // without an index means the first, so #box and #box[0] agree. Fields can be chained:
    // @Button.onClick[1].onValueChanged[0] takes the first live Button, its second handler
    // /Canvas/Volume, then the first handler of that, /Canvas/Music. A list has to be given an
    // index, and a field that is no object, such as interactable, ends the walk with a reason.
    const Case cases[] = {
        {"@Button", "/Canvas/Play", nullptr},
        {"@Button.onClick[0]", "/Speaker", nullptr},
        {"@Button.onClick[1]", "/Canvas/Volume", nullptr},
        {"@Button.onClick[1].onValueChanged[0]", "/Canvas/Music", nullptr},
        {"@Rigidbody/1", "/Crate/Label", nullptr},
        {"@Rigidbody/Lid", "/Crate/Lid", nullptr},
        {"@Button.onClick[1]/0", nullptr, "/Canvas/Volume has 0 children, no child 0"},
        {"@Rigidbody/Roof", nullptr, "/Crate has no child 'Roof'"},
        {"@Button.onClick", nullptr, "Button.onClick is a list: name an element, e.g. Button.onClick[0]"},
        {"@Button.onClick[2]", nullptr, "Button.onClick[2] is out of range: the list has 2 elements"},
        {"@Button.interactable", nullptr, "Button.interactable does not hold an object"},
        {"@Button.onClik[0]", nullptr, "Button has no field 'onClik'"},
        {"@Button.onClick[0].clip", nullptr, "Button.onClick[0].clip does not hold an object"},
        {"@Button.onClick[0].target", nullptr, "no script on /Speaker has a field 'target'"},
        {"@Gameplay", nullptr, "no live instance of Gameplay"},
        {"#box[0]", "/Crate", nullptr},
        {"#box", "/Crate", nullptr},
        {"#box[1]", "/Marker", nullptr},
        {"#box[0]/Lid", "/Crate/Lid", nullptr},
        {"#box[2]", nullptr, "only 2 active objects are tagged 'box', no [2]"},
        {"#red[0]", nullptr, "no active object is tagged 'red'"},
        {"/Crate/Label", "/Crate/Label", nullptr},
        {"/Crate/1", "/Crate/Label", nullptr},
        {"/Hidden/Inner", "/Hidden/Inner", nullptr},
        {"\"/Canvas/Music\"", "/Canvas/Music", nullptr},
        {"/Crate/Roof", nullptr, "no object at /Crate/Roof"},
        {"/Nowhere", nullptr, "no object at /Nowhere"},
    };
    for (const Case& c : cases) {
        TokenisedLine tl;
        std::string error;
        // The `click` in front is needed for the tag rows: a line that begins with # is a comment
        // and would give no tokens. Going through the tokeniser also takes the quotes off the
        // quoted path, as for a real line.
        ASSERT_TRUE(Tokenise(std::string("click ") + c.ref, tl, error));
        auto ref = Reference::Parse(tl.tokens.at(1).text, error);
        // Parsing judges only the form, so it must succeed for the rows that name nothing as well.
        // Whether the object exists is decided by Resolve, against the scene of the moment.
        ASSERT_TRUE(ref) << c.ref << ": " << error;
        std::string why;
        cl::GameObject* o = ref->Resolve(host_.engine(), why);
        if (c.path) {
            ASSERT_TRUE(o) << c.ref << ": " << why;
            EXPECT_EQ(o->Path(), c.path) << c.ref;
        } else {
            // Path() is called on `o` only when the expectation fails, which is when `o` is not
            // null.
            EXPECT_FALSE(o) << c.ref << " named " << o->Path();
            EXPECT_EQ(why, c.why) << c.ref;
        }
    }
}

TEST_F(ScenarioFixture, ReferencesFollowTheLiveScene) {
    // The object a reference names is looked up at each use, not when the line is read.
    EXPECT_EQ(Run("click #button[1]").found, "button '/Canvas/Locked' is not interactable");
    // Hiding Play takes it off the list of active tagged objects. Locked, which answered as [1] a
    // moment ago, now answers as [0], and [1] is out of range, which makes the next use of it a
    // script error.
    ASSERT_EQ(Run("set active /Canvas/Play false").status, Status::Ok);
    EXPECT_EQ(Run("click #button[0]").found, "button '/Canvas/Locked' is not interactable");
    EXPECT_EQ(Run("set active #button[1] false").status, Status::ScriptError);
    // A class reference follows a scene change too: scene 1 has no Button, so the one of scene 0
    // must not be found any longer.
    ASSERT_EQ(Run("load 1").status, Status::Ok);
    EXPECT_EQ(Run("click @Button").found, "no live instance of Button");
}

TEST_F(ScenarioFixture, ConditionsReadTheGame) {
    // One key of each kind, int, float and string, so the cases can show that `found` names the
    // kind a key was stored as.
    host_.store().SetInt("coins", 40);
    host_.store().SetFloat("speed", 2.5f);
    host_.store().SetString("name", "Ann");
    // The log must hold just this line when the cases run: one of them expects "no line of 1
    // contains it". Anything else logged by the boot or the start would change that count.
    host_.engine().log().Info("fixture ready");
    struct Case {
        const char* condition;
        bool holds;
        const char* found;
    };
    // A missing key compares as 0 or as an empty text, but key-exists tells it apart from a stored
    // one. Numbers and texts do not mix: coins holding 40 is not equal to "40". Floats compare
    // with a small tolerance, so 2.5 matches 2.50001 while 2.5 > 2.5 stays false. A condition on
    // an object that is missing does not hold, even when it asks for `false`. The boxes are 0.3 m
    // apart, inside the default distance of `near` and outside a given 0.2.
    const Case cases[] = {
        {"scene == 0", true, "scene 0"},
        {"scene != 0", false, "scene 0"},
        {"key coins >= 40", true, "coins = 40 (an int)"},
        {"key coins == 41", false, "coins = 40 (an int)"},
        {"key speed == 2.50001", true, "speed = 2.5 (a float)"},
        {"key speed > 2.5", false, "speed = 2.5 (a float)"},
        {"key name == \"Ann\"", true, "name = \"Ann\" (a string)"},
        {"key name contains \"nn\"", true, "name = \"Ann\" (a string)"},
        {"key name == 0", false, "name = \"Ann\" (a string)"},
        {"key coins == \"40\"", false, "coins = 40 (an int)"},
        {"key lives == 0", true, "lives is missing (reads 0)"},
        {"key lives == \"\"", true, "lives is missing"},
        {"key-exists coins", true, "coins is present"},
        {"key-exists lives", false, "lives is missing"},
        {"key-missing lives", true, "lives is missing"},
        {"key-missing coins", false, "coins is present"},
        {"static MainMenu.ShowAd == false", true, "MainMenu.ShowAd = false"},
        {"static MainMenu.mode > 0", false, "MainMenu.mode = 0"},
        {"static MainMenu.colour == 1", false, "no static value MainMenu.colour"},
        {"active /Canvas/Play true", true, "/Canvas/Play is active"},
        {"active /Canvas/Music true", false, "/Canvas/Music is inactive"},
        {"active /Hidden/Inner false", true, "/Hidden/Inner is inactive"},
        {"active #red[0] false", false, "no active object is tagged 'red'"},
        {"text /Canvas/Title == \"Pick a level\"", true, "text \"Pick a level\""},
        {"text /Crate/Label contains \"rag\"", true, "text \"Fragile\""},
        {"text /Crate/Label != \"Fragile\"", false, "text \"Fragile\""},
        {"text /Crate == \"\"", false, "no Text on /Crate"},
        {"field Rigidbody.drag == 2.5", true, "Rigidbody.drag = 2.5"},
        {"field Slider.value < 0.3", true, "Slider.value = 0.25"},
        {"field Button.interactable == true", true, "Button.interactable = 1"},
        {"field Text.text == 1", false, "Text.text is not a number or a bool"},
        {"field Rigidbody.weight == 1", false, "Rigidbody has no field 'weight'"},
        {"field Gameplay.LevelNumber == 1", false, "no live instance of Gameplay"},
        {"drag #box[0] == 2.5", true, "drag 2.5"},
        {"drag #box[1] == 2.5", false, "no Rigidbody on /Marker"},
        {"kinematic #box[0] true", true, "kinematic"},
        {"kinematic #box[0] false", false, "kinematic"},
        {"log contains \"fixture ready\"", true, "a line contains it"},
        {"log contains \"fixture gone\"", false, "no line of 1 contains it"},
        {"timescale == 1", true, "timescale 1"},
        {"timescale < 1", false, "timescale 1"},
        {"near #box[0] #box[1]", true, "0.300 m apart"},
        {"near #box[0] #box[1] 0.2", false, "0.300 m apart"},
        {"near #box[0] /Nowhere 9", false, "no object at /Nowhere"},
        {"instances Slider == 2", true, "2 instances"},
        {"instances Button > 2", false, "2 instances"},
        {"instances Gameplay == 0", true, "0 instances"},
        {"banner Smart false", true, "not showing (no ADManager)"},
        {"banner TopLeftLarge true", false, "not showing (no ADManager)"},
        {"interstitials == 0", true, "0 shown"},
        {"interstitials >= 1", false, "0 shown"},
        {"playing /Speaker false", true, "not playing"},
        {"playing /Speaker true", false, "not playing"},
        {"playing /Crate true", false, "no AudioSource on /Crate"},
        {"clip /Speaker == Beep", true, "clip Beep"},
        {"clip /Speaker != Beep", false, "clip Beep"},
        {"clip #sound[0] == \"Hum\"", false, "clip Beep"},
    };
    // The conditions only read, so the order of the rows does not matter. `expected` has to repeat
    // the condition as written, because the runner prints it in front of what was found.
    for (const Case& c : cases) {
        const Outcome o = Check(c.condition);
        EXPECT_EQ(o.holds, c.holds) << c.condition << " -- found: " << o.found;
        EXPECT_EQ(o.found, c.found) << c.condition;
        EXPECT_EQ(o.expected, c.condition);
    }
}

// Two kinds of refusal are kept apart. A button that exists but cannot be pressed now is a failure
// of the game under test; a line aimed at something that is no button, or at nothing, is an error
// in the script.
TEST_F(ScenarioFixture, ClickPressesOnlyWhatThePlayerCouldPress) {
    struct Case {
        const char* line;
        Status status;
        const char* found;
    };
    // The successful click comes last on purpose of the checks below: the refused ones before it
    // must not have run a handler, and its own effects are looked at after the loop.
    const Case cases[] = {
        {"click /Canvas/Locked", Status::Failed, "button '/Canvas/Locked' is not interactable"},
        {"click /Crate", Status::ScriptError, "no Button on /Crate"},
        {"click #button[2]", Status::ScriptError, "only 2 active objects are tagged 'button', no [2]"},
        {"click /Canvas/Play", Status::Ok, ""},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.line);
        EXPECT_EQ(r.status, c.status) << c.line;
        EXPECT_EQ(r.found, c.found) << c.line;
    }
    // The press ran both of the button's handlers, between frames.
    EXPECT_TRUE(Check("playing /Speaker true").holds);
    // The same field reads 0.25 in a fresh fixture, so 0.75 can come only from the press.
    EXPECT_TRUE(Check("field Slider.value == 0.75").holds);

    // Hides the parent and not the button itself. The button's own flag is still on, but a player
    // could not see it, so the click must fail.
    ASSERT_EQ(Run("set active /Canvas false").status, Status::Ok);
    const auto hidden = Run("click /Canvas/Play");
    EXPECT_EQ(hidden.status, Status::Failed);
    EXPECT_EQ(hidden.found, "button '/Canvas/Play' is not shown");
}

TEST_F(ScenarioFixture, PointerEventsPressTheButtonUnderThem) {
    // Play is 200 x 80 in the middle of the 1280 x 720 screen.
    ASSERT_EQ(Run("pointer down 640 360").status, Status::Ok);
    // The finger goes down on Play, slides off and lifts at (20, 20). A press counts on release
    // over the button, so nothing may play.
    ASSERT_EQ(Run("pointer move 20 20").status, Status::Ok);
    ASSERT_EQ(Run("pointer up 20 20").status, Status::Ok);
    EXPECT_FALSE(Check("playing /Speaker true").holds) << "released away from the button";
    // With 200 x 80 around (640, 360), Play covers x from 540 to 740 and y from 320 to 400. (700,
    // 390) is off its centre but still inside, so this press counts.
    ASSERT_EQ(Run("pointer down 700 390").status, Status::Ok);
    ASSERT_EQ(Run("pointer up 700 390").status, Status::Ok);
    EXPECT_TRUE(Check("playing /Speaker true").holds);
}

// `call` checks the argument against what the operation takes before running it: none, or one of a
// given type. A mismatch is a script error and the operation does not run.
TEST_F(ScenarioFixture, CallRunsAnOperationWithTheArgumentItTakes) {
    struct Case {
        const char* line;
        Status status;
        const char* found;
        const char* after;  // a condition that holds afterwards
    };
    // A whole number is fine for a float parameter, but a quoted "0.2" is not turned into a
    // number. The rows share one game: the second leaves the slider at 1, and the refused rows
    // after it must not move it, which the check after the loop relies on. Refused rows carry no
    // condition of their own.
    const Case cases[] = {
        {"call Slider.SetValue 0.5", Status::Ok, "", "field Slider.value == 0.5"},
        {"call Slider.SetValue 1", Status::Ok, "", "field Slider.value == 1"},
        {"call AudioSource.Play", Status::Ok, "", "playing /Speaker true"},
        {"call Slider.SetValue", Status::ScriptError, "Slider.SetValue needs a float argument", nullptr},
        {"call Slider.SetValue \"0.2\"", Status::ScriptError, "Slider.SetValue takes a float, found \"0.2\"", nullptr},
        {"call AudioSource.Stop 3", Status::ScriptError, "AudioSource.Stop takes no argument", nullptr},
        {"call AudioSource.Pause", Status::ScriptError, "AudioSource has no operation 'Pause'", nullptr},
        {"call Nobody.Run", Status::ScriptError, "no live instance of Nobody (no script of that name is registered)",
         nullptr},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.line);
        EXPECT_EQ(r.status, c.status) << c.line;
        EXPECT_EQ(r.found, c.found) << c.line;
        if (c.after) {
            EXPECT_TRUE(Check(c.after).holds) << c.line << " then " << c.after;
        }
    }
    EXPECT_TRUE(Check("field Slider.value == 1").holds) << "a refused call changes nothing";
}

// Finds a static by the position of its type in the value's variant: 0 int, 1 float, 2 bool. The
// pointer leads into the list that Statics() hands out, so it is usable only as long as that list
// stays in place. Null when no static has that type.
const StaticValue* FirstStaticOf(std::size_t kind) {
    for (const auto& s : Statics())
        if (s.value.index() == kind) return &s;
    return nullptr;
}

// Writes are checked past the scenario language where possible, through the store, the engine and
// the statics, so a fault shared by `set` and `expect` would still show.
TEST_F(ScenarioFixture, SetWritesKeysStaticsObjectsAndTheTimeScale) {
    ASSERT_EQ(Run("set key int coins -40").status, Status::Ok);
    ASSERT_EQ(Run("set key float speed 2.5").status, Status::Ok);
    ASSERT_EQ(Run("set key string name \"Ann Lee\"").status, Status::Ok);
    EXPECT_EQ(host_.store().GetInt("coins"), -40);
    EXPECT_FLOAT_EQ(host_.store().GetFloat("speed"), 2.5f);
    EXPECT_EQ(host_.store().GetString("name"), "Ann Lee");

    ASSERT_EQ(Run("set active /Canvas/Music true").status, Status::Ok);
    EXPECT_TRUE(Find("/Canvas/Music")->activeInHierarchy());
    // #box[0] is /Crate. Its child Lid is asked instead, since hiding an object also takes its
    // children out of the active hierarchy.
    ASSERT_EQ(Run("set active #box[0] false").status, Status::Ok);
    EXPECT_FALSE(Find("/Crate/Lid")->activeInHierarchy());
    EXPECT_EQ(Run("set active /Nowhere true").found, "no object at /Nowhere");

    ASSERT_EQ(Run("set timescale 0.25").status, Status::Ok);
    EXPECT_FLOAT_EQ(host_.engine().timeScale(), 0.25f);

    // The tests use whichever static comes first for each type, so renaming or reordering the
    // game's statics does not break them.
    const StaticValue* const kinds[] = {FirstStaticOf(0), FirstStaticOf(1), FirstStaticOf(2)};  // int, float, bool
    struct Case {
        int kind;
        const char* value;
        double read;          // what the static holds afterwards, when accepted
        const char* refusal;  // else the end of the script error
    };
    // The int rows stand on both sides of the 32-bit limits: -2147483648 is written as it is, and
    // -2147483649 and 2147483648 are refused rather than wrapped around. A bool takes true, false,
    // 0 or 1, but not 2. `refusal` is the message after the static's name, which is put in front
    // when comparing.
    const Case cases[] = {
        {0, "7", 7, nullptr},
        {0, "2.5", 0, " is an int: give a whole number, found '2.5'"},
        {0, "true", 0, " is an int: give a whole number, found 'true'"},
        {0, "-2147483648", -2147483648.0, nullptr},
        {0, "2147483648", 0, " is an int: give a whole number from -2147483648 to 2147483647, found '2147483648'"},
        {0, "-2147483649", 0, " is an int: give a whole number from -2147483648 to 2147483647, found '-2147483649'"},
        {1, "0.25", 0.25, nullptr},
        {1, "3", 3, nullptr},
        {1, "false", 0, " is a float: give a number, found 'false'"},
        {2, "true", 1, nullptr},
        {2, "0", 0, nullptr},
        {2, "2", 0, " is a bool: give true or false, found '2'"},
    };
    for (const Case& c : cases) {
        const StaticValue* s = kinds[c.kind];
        // The row is passed over when the game has no static of that type; there is nothing to
        // write to then.
        if (!s) continue;
        // Kept so that a refused write can be shown to change nothing. The rows follow one another
        // on the same static, so the value here is what the last accepted row wrote and not the
        // initial one.
        const double before = s->Get();
        const auto r = Run("set static " + s->name + " " + c.value);
        if (c.refusal) {
            EXPECT_EQ(r.status, Status::ScriptError) << s->name << " " << c.value;
            EXPECT_EQ(r.found, s->name + c.refusal);
            EXPECT_EQ(s->Get(), before) << "a refused write changes nothing";
        } else {
            EXPECT_EQ(r.status, Status::Ok) << s->name << " " << c.value << ": " << r.found;
            EXPECT_DOUBLE_EQ(s->Get(), c.read) << s->name << " " << c.value;
        }
    }
    EXPECT_EQ(Run("set static MainMenu.colour 1").found, "no static value MainMenu.colour");
}

// Scene 1 holds a sound that must already be playing when `load` returns, with no frame asked for,
// and the buttons of the old scene must be gone.
TEST_F(ScenarioFixture, LoadRunsTheNewScenesFirstFrame) {
    ASSERT_EQ(Run("load 1").status, Status::Ok);
    EXPECT_EQ(host_.engine().sceneIndex(), 1);
    EXPECT_TRUE(Check("playing #ground[0] true").holds);
    EXPECT_TRUE(Check("instances Button == 0").holds);

    const auto refused = Run("load 5");
    EXPECT_EQ(refused.status, Status::ScriptError);
    // rfind with position 0 tests for a prefix. The text after it may vary, so just the beginning
    // is pinned down.
    EXPECT_EQ(refused.found.rfind("scene 5 was not loaded: scene 5 does not exist", 0), 0u) << refused.found;
    EXPECT_EQ(host_.engine().sceneIndex(), 1) << "the running scene stays";
}

TEST_F(ScenarioFixture, WaitsRunFramesOfRealTime) {
    struct Case {
        const char* line;
        int frames;
    };
    // At 60 frames a second, 0.5 s is 30 frames. 0.01 s is 0.6 of a frame and is rounded up to
    // one, so a wait above zero lets the game move on; 0 runs none.
    const Case cases[] = {
        {"frames 0", 0}, {"frames 3", 3}, {"wait 0.5", 30}, {"wait 0.01", 1}, {"wait 0", 0},
    };
    for (const Case& c : cases) {
        // Compared as a difference, since `start` and the rows before have already run frames.
        const auto before = host_.engine().time().frameCount;
        ASSERT_EQ(Run(c.line).status, Status::Ok);
        EXPECT_EQ(host_.engine().time().frameCount - before, static_cast<std::uint64_t>(c.frames)) << c.line;
    }
    // Real time goes on at a time scale of 0; scaled time does not.
    ASSERT_EQ(Run("set timescale 0").status, Status::Ok);
    const double scaled = host_.engine().time().time;
    const double real = host_.realTime();
    ASSERT_EQ(Run("wait 1").status, Status::Ok);
    // Real time is a sum of 60 frame lengths and gets a small tolerance. Scaled time is compared
    // exactly, because at a scale of 0 nothing at all may be added to it.
    EXPECT_NEAR(host_.realTime() - real, 1.0, 1e-6);
    EXPECT_EQ(host_.engine().time().time, scaled);
}

TEST_F(ScenarioFixture, WaitUntilRunsFramesUntilTheConditionHolds) {
    const auto before = host_.engine().time().frameCount;
    // The condition is looked at before the first frame, so one that holds already returns at
    // once.
    ASSERT_EQ(Run("wait-until scene == 0").status, Status::Ok);
    EXPECT_EQ(host_.engine().time().frameCount, before) << "a condition that holds costs no frame";

    // The beep is half a second long.
    ASSERT_EQ(Run("call AudioSource.Play").status, Status::Ok);
    const double start = host_.realTime();
    // Half a second is 30 frames, and the tolerance of 1.5 / 60 is one and a half frames, as the
    // end of the sound may be seen a frame sooner or later. The limit of 2 s leaves room, so
    // running into it would fail the status check.
    ASSERT_EQ(Run("wait-until playing /Speaker false within 2").status, Status::Ok);
    EXPECT_NEAR(host_.realTime() - start, 0.5, 1.5 / 60.0);

    const double t = host_.realTime();
    // On timeout the step fails instead of being a script error. `expected` is the bare condition
    // without its limit, and `found` is the last reading with the time waited added. The full 0.5
    // s must have been spent before giving up.
    const auto timeout = Run("wait-until text /Canvas/Title == \"Go\" within 0.5");
    EXPECT_EQ(timeout.status, Status::Failed);
    EXPECT_EQ(timeout.expected, "text /Canvas/Title == \"Go\"");
    EXPECT_EQ(timeout.found, "text \"Pick a level\" after 0.5 s");
    EXPECT_NEAR(host_.realTime() - t, 0.5, 1e-6);

    // An object that is missing does not end the wait early, since it may still appear. The reason
    // for the miss is what gets reported once the limit is reached.
    EXPECT_EQ(Run("wait-until active #red[0] true within 0.1").found, "no active object is tagged 'red' after 0.1 s");
}

// Stands in for the vehicle kit: records what the runner asks of it.
struct RecordingDriver : DrivingHooks {
    // Has to be set before the first hold or release, which read the frame count through it.
    ScenarioHost* host = nullptr;
    std::vector<std::string> calls;
    // An empty text means the driver agrees; anything else is handed back as the reason for
    // refusing, from both HoldControls and Autopilot.
    std::string refusal;
    bool HoldControls(float throttle, float steer, std::string& error) override {
        // The call is recorded before the answer is given, so refused calls appear in the list as
        // well. The frame number is added to show how long the controls were held.
        calls.push_back("hold " + FormatNumber(throttle) + " " + FormatNumber(steer) + " at " +
                        FormatNumber(host->engine().time().frameCount));
        error = refusal;
        return refusal.empty();
    }
    // Carries the frame too, so that the distance to the matching hold can be checked.
    void ReleaseControls() override { calls.push_back("release at " + FormatNumber(host->engine().time().frameCount)); }
    bool Autopilot(bool on, std::string& error) override {
        calls.push_back(on ? "autopilot on" : "autopilot off");
        error = refusal;
        return refusal.empty();
    }
};

TEST_F(ScenarioFixture, DrivingGoesThroughTheVehicleKit) {
    // The fixture's scene has no bus: the kit refuses, and the refusal stops the file.
    for (const char* line : {"drive 1 0 1", "autopilot on"}) {
        // Both lines are well formed and the game is started, so the refusal can come only from
        // the driving side.
        const auto r = Run(line);
        EXPECT_EQ(r.status, Status::ScriptError) << line;
        EXPECT_NE(r.found.find("no bus to drive"), std::string::npos) << line << ": " << r.found;
    }
    // Providing the recorder puts it in the place of the real driving hooks for the rest of the
    // test. The shared pointer stays here too, so its list can be read and its refusal changed
    // later.
    auto driver = std::make_shared<RecordingDriver>();
    driver->host = &host_;
    host_.engine().Provide<DrivingHooks>(driver);
    // `drive` for 0.5 s asks for the controls once, runs 30 frames and lets go exactly once, on
    // frame + 30. The frame has to be read before the step for that sum to work.
    const auto frame = host_.engine().time().frameCount;
    ASSERT_EQ(Run("drive 0.5 -0.25 0.5").status, Status::Ok);
    ASSERT_EQ(Run("autopilot off").status, Status::Ok);
    const std::vector<std::string> expected = {
        "hold 0.5 -0.25 at " + FormatNumber(frame),
        "release at " + FormatNumber(frame + 30),
        "autopilot off",
    };
    EXPECT_EQ(driver->calls, expected);

    // From here on the recorder refuses, and its own words must come back as `found`, with nothing
    // added by the runner.
    driver->refusal = "the bus is out of fuel";
    EXPECT_EQ(Run("drive 1 0 1").found, "the bus is out of fuel");
    EXPECT_EQ(Run("autopilot on").found, "the bus is out of fuel");
}

TEST_F(ScenarioFixture, TeleportNeedsABus) {
    // The destination is an existing object, /Crate, so the error must be about the bus that is
    // missing and not about the reference.
    const auto r = Run("teleport #box[0]");
    EXPECT_EQ(r.status, Status::ScriptError);
    EXPECT_EQ(r.found, "no bus to move: no live PlayerScript");
}

TEST_F(ScenarioFixture, AdsClockAndScreenshot) {
    // Scripted answers form a queue and are used in the order they were given.
    ASSERT_EQ(Run("ad next unavailable").status, Status::Ok);
    ASSERT_EQ(Run("ad next skipped").status, Status::Ok);
    EXPECT_EQ(host_.ads().scriptedLeft(), 2u);
    // Asking whether an ad is ready uses up an `unavailable` answer, which takes the queue from
    // two to one. The second question meets `skipped`: that ad is ready, and the answer stays
    // queued because it tells how a showing ends.
    EXPECT_FALSE(host_.ads().IsRewardedReady("rewardedVideo")) << "the first answer is: not ready";
    EXPECT_TRUE(host_.ads().IsRewardedReady("rewardedVideo"));
    EXPECT_EQ(host_.ads().scriptedLeft(), 1u);

    const std::time_t now = host_.clock().Now();
    ASSERT_EQ(Run("clock advance 90").status, Status::Ok);
    // Minutes become seconds: 90 * 60 = 5400 ahead.
    EXPECT_EQ(host_.clock().Now(), now + 90 * 60);
    ASSERT_EQ(Run("clock advance -120.5").status, Status::Ok);
    // Advances add up, and may go back or hold fractions: 90 - 120.5 = -30.5 minutes from the
    // first reading, which is 30 * 60 + 30 seconds earlier.
    EXPECT_EQ(host_.clock().Now(), now - 30 * 60 - 30);

    // A headless run has no picture to save, so this is an error in how the script was run and not
    // a failed check.
    const auto shot = Run("screenshot menu.png");
    EXPECT_EQ(shot.status, Status::ScriptError);
    EXPECT_EQ(shot.found, "screenshot needs --window");
}

// Built on FixtureApp and not on ScenarioFixture, whose SetUp would already have played `start`.
TEST(ScenarioRunner, SetsTheStageBeforeStartButPlaysNothing) {
    FixtureApp fixture;
    AppHost& host = fixture.host;
    ScenarioRunner runner(host, stdout);
    // The lines given to it must parse, as the result is dereferenced without a check.
    const auto run = [&](const char* line) {
        std::string error;
        auto c = ScenarioParser::ParseLine(1, line, error);
        return runner.Execute(*c);
    };
    EXPECT_EQ(run("set key int coins 5").status, Status::Ok);
    EXPECT_EQ(run("ad next failed").status, Status::Ok);
    // A condition may be asked before the start. With no scene loaded it merely does not hold,
    // which is a failure and not a script error.
    const auto early = run("expect scene == 0");
    EXPECT_EQ(early.status, Status::Failed);
    EXPECT_EQ(early.found, "no scene loaded");
    // These would need a running game, so they are turned down with the same hint, whatever they
    // would have done.
    for (const char* line : {"frames 1", "click /Canvas/Play", "load 1", "wait-until scene == 0"})
        EXPECT_EQ(run(line).found, "the game is not started yet: put `start` first") << line;
    EXPECT_EQ(run("start").status, Status::Ok);
    EXPECT_EQ(run("start").found, "the game is already started");
    // The key was written before `start`, and starting must not clear it: that is what setting the
    // stage is for.
    EXPECT_EQ(host.store().GetInt("coins"), 5);
}

// Returns all that was written to a temporary stream opened for both reading and writing. The
// flush and rewind are needed between writing and reading on the same stream. It does not close
// the file, which stays with the caller.
std::string ReadAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    // Just the bytes each read returned are added, so a last, shorter block is handled, and a read
    // of nothing ends the loop.
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
    return s;
}

TEST(ScenarioRunner, PrintsALinePerCommandAndStopsAtAScriptError) {
    FixtureApp fixture;
    AppHost& host = fixture.host;
    std::FILE* out = std::tmpfile();
    ScenarioRunner runner(host, out);
    const Script script = ScenarioParser::Parse(
        "start\n"
        "expect scene == 1   # wrong on purpose\n"
        "click /Canvas/Locked\n"
        "\n"
        "expect text /Canvas/Title contains \"level\"\n"
        "set active /Nowhere false\n"
        "expect scene == 0\n");
    const FileResult r = runner.Run(script);
    // Passed counts the `expect` that held, not `start`, though that prints an ok line. Failed
    // counts the expect and the click that did not work out. The script error is kept apart in its
    // own flag and adds to neither.
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.failed, 2);
    EXPECT_TRUE(r.scriptError);
    EXPECT_EQ(ReadAll(out),
              "ok   1: start\n"
              "FAIL 2: expect scene == 1 -- scene == 1 / scene 0\n"
              "FAIL 3: click /Canvas/Locked -- a shown, interactable button / button '/Canvas/Locked' is not "
              "interactable\n"
              "ok   5: expect text /Canvas/Title contains \"level\"\n"
              "FAIL 6: set active /Nowhere false -- script error / no object at /Nowhere\n");
    std::fclose(out);
}

TEST(ScenarioRunner, ABadLineRunsNothing) {
    FixtureApp fixture;
    AppHost& host = fixture.host;
    std::FILE* out = std::tmpfile();
    ScenarioRunner runner(host, out);
    // Two bad lines around good ones. Both are printed, so a writer can mend them together, and
    // not even the valid `start` before them runs.
    const FileResult r = runner.Run(ScenarioParser::Parse("start\nframes x\nexpect scene == 0\nfly away\n"));
    EXPECT_TRUE(r.scriptError);
    EXPECT_EQ(r.passed + r.failed, 0);
    EXPECT_EQ(ReadAll(out),
              "FAIL 2: frames x -- script error / expected a frame count 0, 1, 2, ..., found 'x' in `frames N`\n"
              "FAIL 4: fly away -- script error / unknown command 'fly'\n");
    // An index of -1 means no scene was ever loaded, which proves that `start` was not played.
    EXPECT_EQ(host.engine().sceneIndex(), -1);
    std::fclose(out);
}

// ---------------------------------------------------------------- the second edition

TEST(ScenarioParser, RefusesBadAdditionsWithTheReason) {
    RegisterAllTypes();  // lines naming component types are checked against the registry
    struct Case {
        const char* line;
        const char* error;
    };
    // Type and field names are checked while parsing, so a misspelt name is found before the game
    // runs, and the message lists the fields that could have been meant. Some expected texts stop
    // in mid-sentence, as in "(there are ", because what follows depends on how many types are
    // registered. An asset reference must end in a field: a bare class, a path or a child is
    // refused.
    const Case cases[] = {
        {"set field Slider.value high", "expected true, false or a number, found 'high'"},
        {"set field Slider.colour 1", "Slider has no field 'colour' (its number and bool fields: interactable, "
                                      "maxValue, minValue, value)"},
        {"set field Text.text 1", "Text.text is not a number or a bool (its number and bool fields: bold, fontSize)"},
        {"set field Lorry.speed 1", "no component type 'Lorry' (there are "},
        {"type /A", "expected `type REF \"TEXT\"`"},
        {"pick-image", "expected `pick-image FILE|cancel|fail`"},
        {"touch down 1 2", "expected `touch down|move|up ID X Y`"},
        {"touch press 0 1 2", "expected down, move or up, found 'press'"},
        {"touch down -1 1 2", "expected a finger id 0, 1, 2, ..., found '-1'"},
        {"press Play", "a reference starts with '@', '#' or '/', found 'Play'"},
        {"release", "expected `release REF`"},
        {"keyboard hold W", "expected down or up, found 'hold'"},
        {"keyboard down Wheel", "no key 'Wheel' (keys as SDL names them"},
        {"pad push a", "expected down or up, found 'push'"},
        {"pad down z", "no pad button 'z' (buttons as SDL names them"},
        {"pad down", "expected `pad down|up BUTTON`"},
        {"expect shown /A yes", "expected true or false, found 'yes'"},
        {"expect enabled /A Image", "expected `enabled REF Class true|false`"},
        {"expect enabled /A Lorry true", "no component type 'Lorry' (there are "},
        {"expect field /A AudioSource.speed == 1", "AudioSource has no field 'speed' (its number and bool fields: "
                                                   "heard, loop, maxDistance, minDistance, mute, pitch, "
                                                   "playOnAwake, spatial, volume, world)"},
        {"expect field /A AudioSource.clip == 1", "AudioSource.clip is not a number or a bool"},
        {"expect field /A Lorry.speed == 1", "no component type 'Lorry'"},
        {"expect field /A Slider.value == high", "in `field REF Class.name OP VALUE`"},
        {"expect field Slider.value", "expected `field Class.name OP VALUE` or `field REF Class.name OP VALUE`"},
        {"expect param /A walk == maybe", "expected a number, true or false, found 'maybe'"},
        {"expect color /A == \"1 2 3 4\"", "an asset reference reads @Class.field or @Class.field[i], found '/A'"},
        {"expect color @Gameplay == \"1 2 3 4\"", "an asset reference needs the field that holds the asset"},
        {"expect color @Gameplay.Bus/1 == \"1 2 3 4\"", "an asset reference names a field, not a child"},
        {"expect color @MeshRenderer.material < \"1 2 3 4\"", "a colour compares with == or !=, found '<'"},
        {"expect color @MeshRenderer.material == \"1 2 3\"", "expected \"R G B A\" with channels 0 to 255, found \"1 2 3\""},
        {"expect color @MeshRenderer.material == \"1 2 3 256\"", "with channels 0 to 255"},
        {"expect color @MeshRenderer.material == 1", "expected \"R G B A\""},
        {"expect texture @MeshRenderer.material > Paint", "a texture compares with == or !="},
        {"expect sprite /A == @Image", "an asset reference needs the field that holds the asset"},
        {"expect clip /A == @AudioSource.clip[", "missing ']'"},
        {"expect plays /A == 1.5", "expected a whole number, found '1.5'"},
        {"expect log count \"x\" == many", "expected a whole number, found 'many'"},
        {"expect log count \"x\" ==", "expected `log contains \"TEXT\"` or `log count \"TEXT\" OP N`"},
        {"expect log tally \"x\" == 1", "expected 'count' after log, found 'tally'"},
        {"expect fog maybe", "expected true or false, found 'maybe'"},
        {"expect fog-color == \"1 2 3 4\"", "expected \"R G B\" with channels 0 to 255"},
        {"expect exposure == bright", "expected a number, found 'bright'"},
        {"expect angle /A w == 90", "expected x, y or z, found 'w'"},
        {"expect scale /A x == big", "expected a number, found 'big'"},
        {"expect opened has \"x\"", "expected 'contains', found 'has'"},
        {"expect shared \"x\"", "expected `shared contains \"TEXT\"`"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScenarioParser::ParseLine(1, c.line, error)) << c.line;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.line << "\n  error: " << error;
    }
}

TEST(ScenarioParser, AcceptsEveryAddition) {
    // Without the registry, lines such as the one on VehicleController.topSpeed name types the
    // parser cannot check.
    RegisterAllTypes();
    // /.. climbs to the parent and may stand in the middle of a path. A key name with a blank
    // needs quotes. The right side of a sprite, texture or clip condition is either a name or an
    // asset reference, which starts with @. `field` takes an optional object before the class, and
    // `within` still ends a wait-until around the new conditions.
    const char* lines[] = {
        "click @VehicleSelection.BuySkinButton[3]/..",
        "click /Canvas/Play/../Locked",
        "set field VehicleController.topSpeed 20",
        "set field Slider.interactable false",
        "type @Profile.nameField \"Ann Lee\"",
        "type /Canvas/Name Ann",
        "pick-image photos/face.png",
        "pick-image cancel",
        "pick-image fail",
        "touch down 0 100 200",
        "touch move 1 100.5 200",
        "touch up 0 100 200",
        "press @OnScreenControls.throttleButton",
        "release #pedal[0]",
        "keyboard down E",
        "keyboard up space",
        "keyboard down \"Left Shift\"",
        "expect shown /Canvas/Panel/Badge true",
        "expect enabled @Gameplay.Bus MeshRenderer false",
        "expect field @AudioSystem.sound AudioSource.volume == 0.5",
        "expect field /Coach Light.intensity > 0.25",
        "expect param @Conductor.BusConductor walk == true",
        "expect param /Coach/Driver speed >= 1",
        "expect color @Gameplay.paint == \"255 0 0 255\"",
        "expect color @Garage.skins[2] != \"0 0 0 255\"",
        "expect texture @MeshRenderer.material == Paint",
        "expect texture @MeshRenderer.material == @Garage.textures[1]",
        "expect sprite @Gameplay.Fuelpanel == @Gameplay.Lights[1]",
        "expect sprite /Canvas/Hold == \"Lock\"",
        "expect clip /Speaker == @AudioSystem.clips[0]",
        "expect plays @AudioSystem.sound >= 1",
        "expect log count \"fined\" == 2",
        "expect fog true",
        "expect fog-color == \"128 128 128\"",
        "expect exposure < 1.5",
        "expect angle /Coach y == 90",
        "expect scale @Gameplay.Bus z <= 1",
        "expect opened contains \"play.google.com\"",
        "expect shared contains \"Coachline\"",
        "wait-until plays /Speaker > 2 within 3",
    };
    for (const char* line : lines) {
        std::string error;
        auto c = ScenarioParser::ParseLine(7, line, error);
        ASSERT_TRUE(c) << line << ": " << error;
        EXPECT_EQ(c->text, line);
    }
}

// The fixture's third scene: looks, sound, input and animation to observe.
class SecondEdition : public ScenarioFixture {
protected:
    // The base has to go first: it starts the game, and `load` is refused until then.
    void SetUp() override {
        ScenarioFixture::SetUp();
        ASSERT_EQ(Run("load 2").status, Status::Ok);
    }
    // For paths the third scene is known to hold, each with an AudioSource on it; the component is
    // dereferenced without a check.
    cl::AudioSource& Source(const char* path) { return *Find(path)->GetComponent<cl::AudioSource>(); }
};

TEST_F(SecondEdition, ReferencesReachParentsAndAssets) {
    struct Case {
        const char* ref;
        const char* path;
        const char* why;
    };
    // Climbing from @Animator reaches /Coach, and one step further there is no parent, which gets
    // a reason of its own. A path reference is looked up as one text, so /Coach/.. is reported as
    // a path that leads nowhere. A miss at the first step is reported as such, and the /.. after
    // it is not mentioned.
    const Case cases[] = {
        {"/Canvas/Panel/Badge/..", "/Canvas/Panel", nullptr},
        {"/Canvas/Panel/Badge/../..", "/Canvas", nullptr},
        {"/Canvas/Panel/../Name", "/Canvas/Name", nullptr},
        {"@Animator/..", "/Coach", nullptr},
        {"@Animator/../..", nullptr, "/Coach is a scene root: it has no parent"},
        {"#nothing[0]/..", nullptr, "no active object is tagged 'nothing'"},
        {"/Coach/..", nullptr, "no object at /Coach/.."},
    };
    for (const Case& c : cases) {
        std::string error, why;
        // Given to the parser directly, without the tokeniser: no row has quotes, and the one that
        // starts with a tag would be read there as a comment.
        auto ref = Reference::Parse(c.ref, error);
        ASSERT_TRUE(ref) << c.ref << ": " << error;
        cl::GameObject* o = ref->Resolve(host_.engine(), why);
        if (c.path) {
            ASSERT_TRUE(o) << c.ref << ": " << why;
            EXPECT_EQ(o->Path(), c.path) << c.ref;
        } else {
            EXPECT_FALSE(o) << c.ref;
            EXPECT_EQ(why, c.why) << c.ref;
        }
    }

    // An asset reference ends at a material, sprite, clip or the like instead of an object in the
    // scene, so it is resolved to an Asset and compared by name.
    struct AssetCase {
        const char* ref;
        const char* name;
        const char* why;
    };
    // A reference can pass through an object to reach an asset: Button.onClick[0] is /Done, and
    // its clip is Hum, while @AudioSource.clip takes the first live source, whose clip is Beep. A
    // field that exists but holds no asset, such as a volume, is told apart from a field that does
    // not exist.
    const AssetCase assets[] = {
        {"@MeshRenderer.material", "Body", nullptr},
        {"@Image.sprite", "Star", nullptr},
        {"@AudioSource.clip", "Beep", nullptr},
        {"@Button.onClick[0].clip", "Hum", nullptr},
        {"@MeshRenderer.mesh", nullptr, "MeshRenderer.mesh does not hold an asset"},
        {"@MeshRenderer.paint", nullptr, "MeshRenderer has no field 'paint'"},
        {"@Button.onClick[0].volume", nullptr, "Button.onClick[0].volume does not hold an asset"},
        {"@Button.onClick[0].sprite", nullptr, "no script on /Done has a field 'sprite'"},
        {"@Gameplay.Lights[0]", nullptr, "no live instance of Gameplay"},
    };
    for (const AssetCase& c : assets) {
        std::string error, why;
        auto ref = AssetReference::Parse(c.ref, error);
        ASSERT_TRUE(ref) << c.ref << ": " << error;
        cl::Asset* a = ref->Resolve(host_.engine(), why);
        if (c.name) {
            ASSERT_TRUE(a) << c.ref << ": " << why;
            EXPECT_EQ(a->name, c.name) << c.ref;
        } else {
            EXPECT_FALSE(a) << c.ref;
            EXPECT_EQ(why, c.why) << c.ref;
        }
    }
}

TEST_F(SecondEdition, ConditionsReadLooksSoundAndServices) {
    // The scene settings are changed directly, as no command writes them. The cases below depend
    // on these exact values.
    cl::RenderSettings& render = host_.engine().renderSettings();
    render.fog = true;
    render.fogColor = {90, 100, 110, 255};
    render.skybox = host_.engine().assets().Get<cl::Material>("Sky");
    // A one-shot counts as a play but leaves the source's own clip alone, so /Typed has one play
    // and still reports Beep.
    Source("/Typed").PlayOneShot(host_.engine().assets().Get<cl::AudioClip>("Hum"));
    Source("/Done").Play();
    // Started again while the first play is still on: both count, which gives /Done its two plays.
    Source("/Done").Play();
    Find("/Coach/Driver")->GetComponent<cl::Animator>()->SetBool("walk", true);
    host_.engine().log().Info("fined 3 coins");
    host_.engine().log().Info("fined 5 coins");
    host_.urls().Open("https://play.google.com/store/apps/details?id=coachline", host_.engine().log());
    host_.shareSheet().Share("I drove 10 routes in Coachline", "Share with");
    struct Case {
        const char* condition;
        bool holds;
        const char* found;
    };
    // Colours match when each channel is at most 1 off: 201 39 31 equals the stored 200 40 30, and
    // 202 does not. Angles are compared around the circle, so -270 is the same as 90. `shown`
    // reads the object's own flag and `active` the whole chain of parents, so Badge under a hidden
    // Panel is shown and inactive at once. A bool parameter does not equal the number 0 or 1 and
    // needs true or false. A missing parameter or component never satisfies a condition, even one
    // asking for false or 0.
    const Case cases[] = {
        {"shown /Canvas/Panel/Badge true", true, "/Canvas/Panel/Badge is shown (under a hidden parent)"},
        {"active /Canvas/Panel/Badge true", false, "/Canvas/Panel/Badge is inactive"},
        {"shown /Canvas/Panel false", true, "/Canvas/Panel is hidden"},
        {"shown /Nowhere true", false, "no object at /Nowhere"},
        {"enabled /Coach Light true", true, "the Light on /Coach is enabled"},
        {"enabled /Coach Rigidbody true", false, "no Rigidbody on /Coach (it has Light, MeshRenderer)"},
        {"field /Done AudioSource.volume == 0.5", true, "AudioSource.volume = 0.5"},
        {"field /Coach Light.intensity > 1", false, "Light.intensity = 0.75"},
        {"field /Canvas/Level Slider.value < 0.2", true, "Slider.value = 0.1"},
        {"field /Canvas/Name InputField.characterLimit == 8", true, "InputField.characterLimit = 8"},
        {"field /Coach Camera.depth == 0", false, "no Camera on /Coach (it has Light, MeshRenderer)"},
        {"param /Coach/Driver walk == true", true, "walk = true"},
        {"param /Coach/Driver walk == 0", false, "walk = true"},
        {"param /Coach/Driver run == false", false, "the Animator on /Coach/Driver has no parameter 'run' (it has walk)"},
        {"param /Coach walk == true", false, "no Animator on /Coach"},
        {"color @MeshRenderer.material == \"200 40 30 255\"", true, "colour 200 40 30 255"},
        {"color @MeshRenderer.material == \"201 39 31 255\"", true, "colour 200 40 30 255"},
        {"color @MeshRenderer.material == \"202 40 30 255\"", false, "colour 200 40 30 255"},
        {"color @MeshRenderer.material != \"0 0 0 255\"", true, "colour 200 40 30 255"},
        {"color @Image.sprite == \"0 0 0 255\"", false, "Image.sprite holds the sprite 'Star', not a material"},
        {"texture @MeshRenderer.material == Paint", true, "texture Paint"},
        {"texture @MeshRenderer.material == Rust", false, "texture Paint"},
        {"texture @MeshRenderer.material != \"Rust\"", true, "texture Paint"},
        {"sprite /Canvas/Panel/Badge == Star", true, "sprite Star"},
        {"sprite /Coach/Driver == @Image.sprite", true, "sprite Star"},
        {"sprite /Canvas/Hold == @Image.sprite", false, "sprite Lock"},
        {"sprite /Coach == Star", false, "no Image or SpriteRenderer on /Coach"},
        {"sprite /Canvas/Hold == @Gameplay.Lights[0]", false, "no live instance of Gameplay"},
        {"clip /Done == Hum", true, "clip Hum"},
        {"clip /Done == @AudioSource.clip", false, "clip Hum"},
        {"clip /Typed == @AudioSource.clip", true, "clip Beep"},
        {"clip /Typed != @Button.onClick[0].clip", true, "clip Beep"},
        {"plays /Typed == 1", true, "1 play"},
        {"plays /Done >= 3", false, "2 plays"},
        {"plays /Coach == 0", false, "no AudioSource on /Coach"},
        {"log count \"fined\" == 2", true, "2 lines contain it"},
        {"log count \"fined 5\" > 1", false, "1 line contains it"},
        {"log count \"towed\" == 0", true, "0 lines contain it"},
        {"fog true", true, "fog on"},
        {"fog false", false, "fog on"},
        {"fog-color == \"90 100 110\"", true, "fog colour 90 100 110"},
        {"fog-color == \"90 100 112\"", false, "fog colour 90 100 110"},
        {"exposure == 1.25", true, "exposure 1.25"},
        {"exposure > 2", false, "exposure 1.25"},
        {"angle /Coach y == 90", true, "angle y 90"},
        {"angle /Coach y == -270", true, "angle y 90"},
        {"angle /Coach x < 0", false, "angle x 0"},
        {"scale /Coach y == 2", true, "scale y 2"},
        {"scale /Coach x > 1", false, "scale x 1"},
        {"opened contains \"play.google.com\"", true, "opened \"https://play.google.com/store/apps/details?id=coachline\""},
        {"opened contains \"facebook\"", false, "opened \"https://play.google.com/store/apps/details?id=coachline\""},
        {"shared contains \"10 routes\"", true, "shared \"I drove 10 routes in Coachline\""},
        {"shared contains \"20 routes\"", false, "shared \"I drove 10 routes in Coachline\""},
    };
    for (const Case& c : cases) {
        const Outcome o = Check(c.condition);
        EXPECT_EQ(o.holds, c.holds) << c.condition << " -- found: " << o.found;
        EXPECT_EQ(o.found, c.found) << c.condition;
    }

    // Exposure is read from the sky's material. Having no sky and having one without that property
    // are two different reasons, so both are tried.
    render.skybox = nullptr;
    EXPECT_EQ(Check("exposure == 1").found, "the scene has no sky material");
    render.skybox = host_.engine().assets().Get<cl::Material>("Body");
    EXPECT_EQ(Check("exposure == 1").found, "the sky material Body has no _Exposure");
}

// Nothing having happened is told apart from something having happened that lacks the text, so the
// writer can see whether the link or the share sheet was reached at all.
TEST_F(SecondEdition, NothingOpenedOrSharedReadsSo) {
    EXPECT_EQ(Check("opened contains \"http\"").found, "nothing opened");
    EXPECT_EQ(Check("shared contains \"\"").found, "nothing shared");
}

TEST_F(SecondEdition, SetFieldWritesTheFirstInstancesField) {
    struct Case {
        const char* line;
        const char* refusal;  // the script error, or null
        const char* after;    // a condition that holds afterwards
    };
    // The rows build on each other: the refused 2.5 in the fifth has to leave the 3 written by the
    // second. A bool takes 1 as true but not 2. Rigidbody is a known type with a field `drag`, so
    // that line parses, and it is refused at run time because the third scene has none.
    const Case cases[] = {
        {"set field Slider.value 0.75", nullptr, "field /Canvas/Level Slider.value == 0.75"},
        {"set field InputField.characterLimit 3", nullptr, "field /Canvas/Name InputField.characterLimit == 3"},
        {"set field Button.interactable false", nullptr, "field /Canvas/Hold Button.interactable == false"},
        {"set field Button.interactable 1", nullptr, "field /Canvas/Hold Button.interactable == true"},
        {"set field InputField.characterLimit 2.5", "InputField.characterLimit is an int: give a whole number, found '2.5'",
         "field /Canvas/Name InputField.characterLimit == 3"},
        {"set field Button.interactable 2", "Button.interactable is a bool: give true or false, found '2'", nullptr},
        {"set field Slider.value true", "Slider.value is a number: give a number, found 'true'", nullptr},
        {"set field Rigidbody.drag 1", "no live instance of Rigidbody", nullptr},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.line);
        // The expected status follows from the row: one with a refusal text must be a script
        // error, any other must succeed.
        EXPECT_EQ(r.status, c.refusal ? Status::ScriptError : Status::Ok) << c.line << ": " << r.found;
        if (c.refusal) {
            EXPECT_EQ(r.found, c.refusal) << c.line;
        }
        if (c.after) {
            EXPECT_TRUE(Check(c.after).holds) << c.line << " then " << c.after;
        }
    }
}

TEST_F(SecondEdition, TypeEditsAsTheKeyboardWould) {
    // Each change tells /Typed, the end of the edit tells /Done; the limit is 8 characters.
    ASSERT_EQ(Run("type /Canvas/Name \"Ann Lee-Smith\"").status, Status::Ok);
    // "Ann Lee-Smith" is cut after its eighth character, which is the hyphen. /Typed has played
    // once, so the text arrives as one change and not one per character.
    EXPECT_EQ(Find("/Canvas/Name")->GetComponent<cl::InputField>()->text, "Ann Lee-");
    EXPECT_TRUE(Check("plays /Typed == 1").holds);
    EXPECT_TRUE(Check("plays /Done == 1").holds);
    ASSERT_EQ(Run("type /Canvas/Name \"Ann Lee-\"").status, Status::Ok);
    EXPECT_TRUE(Check("plays /Typed == 1").holds) << "the same text is no change";
    EXPECT_TRUE(Check("plays /Done == 2").holds) << "but the edit still ends";

    EXPECT_EQ(Run("type /Canvas/Hold \"x\"").found, "no InputField on /Canvas/Hold");
    // Turns the field off for the last check. Typing into it then fails as a player's attempt
    // would, unlike the step before, where the object has no input field and the script itself is
    // at fault. The text must stay as it was.
    ASSERT_EQ(Run("set field InputField.interactable false").status, Status::Ok);
    const auto refused = Run("type /Canvas/Name \"Bo\"");
    EXPECT_EQ(refused.status, Status::Failed);
    EXPECT_EQ(refused.found, "input field '/Canvas/Name' is not interactable");
    EXPECT_EQ(Find("/Canvas/Name")->GetComponent<cl::InputField>()->text, "Ann Lee-");
}

TEST_F(SecondEdition, PressHoldsAFingerOnTheElementUntilRelease) {
    // `press` only puts a finger down, so the button is held but its handler has not run; the
    // press is complete at `release`.
    ASSERT_EQ(Run("press /Canvas/Hold").status, Status::Ok);
    EXPECT_TRUE(Check("field /Canvas/Hold Button.pressed == true").holds);
    EXPECT_TRUE(Check("plays /Done == 0").holds) << "a held button is not pressed yet";
    // An element can be held by one finger at a time, and a second press on it is refused rather
    // than ignored.
    EXPECT_EQ(Run("press /Canvas/Hold").found, "/Canvas/Hold is pressed already: `release` it first");
    // A second finger, on the slider, while the first holds the button.
    ASSERT_EQ(Run("press /Canvas/Level").status, Status::Ok);
    // The finger lands in the middle of the element. On a slider that means half way, so the value
    // jumps to 0.5, and the button held by the first finger must not notice.
    EXPECT_TRUE(Check("field /Canvas/Level Slider.value == 0.5").holds);
    EXPECT_TRUE(Check("field /Canvas/Hold Button.pressed == true").holds);
    ASSERT_EQ(Run("release /Canvas/Hold").status, Status::Ok);
    EXPECT_TRUE(Check("field /Canvas/Hold Button.pressed == false").holds);
    EXPECT_TRUE(Check("plays /Done == 1").holds) << "the release on the button presses it";
    ASSERT_EQ(Run("release /Canvas/Level").status, Status::Ok);
    // The release just before took the finger away, so there is none left to lift.
    EXPECT_EQ(Run("release /Canvas/Level").found, "no finger is on /Canvas/Level: `press` it first");

    struct Case {
        const char* line;
        Status status;
        const char* found;
    };
    // Being covered or hidden is a failed step, as the player could not reach the element either.
    // An object that is not part of the UI, or does not exist, is a script error.
    const Case cases[] = {
        {"press /Canvas/Under", Status::Failed, "'/Canvas/Under' is covered by '/Canvas/Over'"},
        {"press /Canvas/Panel/Badge", Status::Failed, "'/Canvas/Panel/Badge' is not shown"},
        {"press /Coach", Status::ScriptError, "no RectTransform on /Coach: it is not a UI element"},
        {"press /Nowhere", Status::ScriptError, "no object at /Nowhere"},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.line);
        EXPECT_EQ(r.status, c.status) << c.line;
        EXPECT_EQ(r.found, c.found) << c.line;
    }
    ASSERT_EQ(Run("set field Button.interactable false").status, Status::Ok);
    EXPECT_EQ(Run("press /Canvas/Hold").found, "'/Canvas/Hold' is not interactable");
}

TEST_F(SecondEdition, FingersTouchAtOnce) {
    // Hold is at (240, 360), the slider at (640, 610): one finger each.
    ASSERT_EQ(Run("touch down 0 240 360").status, Status::Ok);
    // The slider's middle is at x = 640 for 0.5. The readings of 0.3 at 560 and 0.7 at 720 mean 80
    // pixels for 0.2, so the whole range is 400 pixels, from 440 to 840: (560 - 440) / 400 = 0.3.
    ASSERT_EQ(Run("touch down 1 560 610").status, Status::Ok);
    EXPECT_EQ(host_.ui().touches().size(), 2u);
    EXPECT_TRUE(Check("field /Canvas/Hold Button.pressed == true").holds);
    EXPECT_TRUE(Check("field /Canvas/Level Slider.value == 0.3").holds) << Check("field /Canvas/Level Slider.value == 0.3").found;
    ASSERT_EQ(Run("touch move 1 720 610").status, Status::Ok);
    EXPECT_TRUE(Check("field /Canvas/Level Slider.value == 0.7").holds);
    // Sliding off lets the button go while the finger is still down. Lifting it at (20, 20)
    // afterwards is no press, so /Done stays at 0 plays.
    ASSERT_EQ(Run("touch move 0 20 20").status, Status::Ok);
    EXPECT_TRUE(Check("field /Canvas/Hold Button.pressed == false").holds) << "the finger slid off";
    ASSERT_EQ(Run("touch up 0 20 20").status, Status::Ok);
    ASSERT_EQ(Run("touch up 1 720 610").status, Status::Ok);
    EXPECT_TRUE(host_.ui().touches().empty());
    EXPECT_TRUE(Check("plays /Done == 0").holds) << "released away from the button";
}

TEST_F(SecondEdition, KeyboardEventsReachTheDrivingKeys) {
    struct Case {
        const char* line;
        float throttle;
        float steer;
        bool brake;
    };
    // The keys stay down from row to row, so each row shows the sum of all held so far. D against
    // the held Left gives a steer of 0, and Up against the held Down a throttle of 0. Releasing W
    // in the fifth row leaves the brake on, because Space is still down. Key names match in either
    // case: Space is released under another spelling than it was pressed.
    const Case cases[] = {
        {"keyboard down W", 1, 0, false},     {"keyboard down Left", 1, -1, false}, {"keyboard down d", 1, 0, false},
        {"keyboard down space", 1, 0, true},  {"keyboard up W", 0, 0, true},        {"keyboard up Space", 0, 0, false},
        {"keyboard down Down", -1, 0, false}, {"keyboard down Up", 0, 0, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.line).status, Status::Ok) << c.line;
        const cl::DrivingInput in = cl::DrivingKeys::Read(host_.engine());
        EXPECT_FLOAT_EQ(in.throttle, c.throttle) << c.line;
        EXPECT_FLOAT_EQ(in.steer, c.steer) << c.line;
        EXPECT_EQ(in.brake, c.brake) << c.line;
    }
    // No frame has run since the last row, so the press still counts as new. One frame later the
    // edge is gone while the key remains held, which is the difference between the two queries.
    EXPECT_TRUE(host_.keyboard().PressedThisFrame("Up"));
    ASSERT_EQ(Run("frames 1").status, Status::Ok);
    EXPECT_FALSE(host_.keyboard().PressedThisFrame("Up")) << "an edge lasts one frame";
    EXPECT_TRUE(host_.keyboard().Held("Up"));
}

TEST_F(SecondEdition, PadButtonsReachTheDrivingKeys) {
    struct Case {
        const char* line;
        bool brake;
        bool horn;
    };
    // Again the buttons add up: X is pressed while A is still down, so both show until A is
    // released. A goes down in capitals and up in small letters, and must be taken as the same
    // button.
    const Case cases[] = {
        {"pad down A", true, false}, {"pad down x", true, true}, {"pad up a", false, true}, {"pad up X", false, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.line).status, Status::Ok) << c.line;
        const cl::DrivingInput in = cl::DrivingKeys::Read(host_.engine());
        EXPECT_EQ(in.brake, c.brake) << c.line;
        EXPECT_EQ(in.horn, c.horn) << c.line;
    }
    // Both buttons are up by now, so the mark outlasts the press that set it.
    EXPECT_TRUE(host_.gamepad().inUse) << "a pad button pressed puts the pad in use";
}

TEST_F(SecondEdition, PickImageAnswersTheNextRequestOnAFrame) {
    // Declared before the callback that refers to it. The callbacks run during later frames, so
    // the list has to stay alive until the last request is answered.
    std::vector<std::string> answers;
    const auto ask = [&] {
        host_.imagePicker().Request([&answers](const cl::PickedImage& p) {
            // Indexed by the number of the status, so the order must be that of the enum: picked,
            // cancelled, failed.
            static constexpr const char* kStatus[] = {"picked", "cancelled", "failed"};
            answers.push_back(std::string(kStatus[static_cast<int>(p.status)]) + " " + std::to_string(p.bytes.size()));
        });
    };
    // Files are found from the scenario file's folder.
    ScenarioRunner runner(host_, stdout, kFixture / "scenes");
    // Uses the runner with the folder, while Run goes through the fixture's own. Both act on the
    // same host, so an answer queued by the one is delivered during frames run by the other.
    const auto pick = [&](const char* line) {
        std::string error;
        auto c = ScenarioParser::ParseLine(1, line, error);
        return runner.Execute(*c);
    };
    ASSERT_EQ(pick("pick-image scenes.json").status, Status::Ok);
    ASSERT_EQ(pick("pick-image fail").status, Status::Ok);
    // Two answers are waiting, yet the request returns with none delivered. The callback comes
    // with the next frame, so game code never sees it from inside its own call.
    ask();
    EXPECT_TRUE(answers.empty()) << "the answer comes later";
    ASSERT_EQ(Run("frames 1").status, Status::Ok);
    // Three requests before a single frame: that frame answers all of them, in order. The first
    // takes the `fail` still queued and the other two find nothing scripted.
    ask();
    ask();
    ask();
    ASSERT_EQ(Run("frames 1").status, Status::Ok);
    const std::vector<std::string> expected = {
        "picked " + std::to_string(fs::file_size(kFixture / "scenes" / "scenes.json")),
        "failed 0",
        "cancelled 0",  // nothing scripted: the player closed the picker
        "cancelled 0",
    };
    EXPECT_EQ(answers, expected);
    EXPECT_EQ(host_.imagePicker().requests(), 4);
    // The file is looked for when the command runs, so a wrong path is a script error at that line
    // and not a failed pick later on.
    const auto missing = pick("pick-image faces/none.png");
    EXPECT_EQ(missing.status, Status::ScriptError);
    EXPECT_EQ(missing.found, "cannot read " + (kFixture / "scenes" / "faces/none.png").string());
}

TEST(ScenarioRunner, PrintsWhatTheAdditionsFound) {
    FixtureApp fixture;
    AppHost& host = fixture.host;
    std::FILE* out = std::tmpfile();
    ScenarioRunner runner(host, out);
    const Script script = ScenarioParser::Parse(
        "start\n"
        "load 2\n"
        "expect color @MeshRenderer.material == \"0 0 255 255\"   # wrong on purpose\n"
        "expect active /Canvas/Panel/Badge true\n"
        "expect shown /Canvas/Panel/Badge true\n"
        "call AudioSource.Play\n"
        "expect plays /Typed == 2\n"
        "press /Canvas/Under\n"
        "type /Canvas/Panel/Badge \"x\"\n");
    const FileResult r = runner.Run(script);
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.failed, 4);
    EXPECT_TRUE(r.scriptError);
    EXPECT_EQ(ReadAll(out),
              "ok   1: start\n"
              "ok   2: load 2\n"
              "FAIL 3: expect color @MeshRenderer.material == \"0 0 255 255\" -- color @MeshRenderer.material == "
              "\"0 0 255 255\" / colour 200 40 30 255\n"
              "FAIL 4: expect active /Canvas/Panel/Badge true -- active /Canvas/Panel/Badge true / "
              "/Canvas/Panel/Badge is inactive\n"
              "ok   5: expect shown /Canvas/Panel/Badge true\n"
              "ok   6: call AudioSource.Play\n"
              "FAIL 7: expect plays /Typed == 2 -- plays /Typed == 2 / 1 play\n"
              "FAIL 8: press /Canvas/Under -- a shown, interactable UI element / '/Canvas/Under' is covered by "
              "'/Canvas/Over'\n"
              "FAIL 9: type /Canvas/Panel/Badge \"x\" -- script error / no InputField on /Canvas/Panel/Badge\n");
    std::fclose(out);
}

// Repeats the count of one-shots through printed output, with plays made by game code and not by a
// command.
TEST(ScenarioRunner, APlayedOneShotCounts) {
    FixtureApp fixture;
    AppHost& host = fixture.host;
    std::FILE* out = std::tmpfile();
    ScenarioRunner runner(host, out);
    std::string error;
    // The start is a step of its own so the sounds can be played between it and the script. The
    // runner remembers it, so the script below needs no `start`.
    ASSERT_EQ(runner.Execute(*ScenarioParser::ParseLine(1, "start", error)).status, Status::Ok);
    auto* speaker = host.engine().Find("/Speaker")->GetComponent<cl::AudioSource>();
    speaker->PlayOneShot(host.engine().assets().Get<cl::AudioClip>("Hum"));
    speaker->PlayOneShot(host.engine().assets().Get<cl::AudioClip>("Hum"));
    const FileResult r = runner.Run(ScenarioParser::Parse("expect plays /Speaker == 2\nexpect plays /Speaker > 2\n"));
    EXPECT_EQ(r.passed, 1);
    // Line numbers belong to the script passed to Run and begin at 1 again, whatever was executed
    // before. The number in "2 plays" is what was found, not a limit.
    EXPECT_EQ(ReadAll(out), "ok   1: expect plays /Speaker == 2\n"
                            "FAIL 2: expect plays /Speaker > 2 -- plays /Speaker > 2 / 2 plays\n");
    std::fclose(out);
}

// ---------------------------------------------------------------- whole files, each in its own process

class ScenarioFiles : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in the string itself, so it needs a writable buffer, and dir_ may
    // take the name only after the call. The folder is new and unique, so test runs side by side
    // do not share files.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "coachline-scenario-test-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir_ = pattern;
        options_.contentRoot = kFixture;
        options_.inMemoryStore = true;
        options_.quiet = true;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes a script into the test's own folder and returns its path. An existing file of that
    // name is replaced, which the table of cases uses by writing case.scn again for each row.
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path file = dir_ / name;
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return file;
    }
    // The run's output and exit status.
    std::pair<std::string, int> Play(const std::vector<fs::path>& files) {
        // Plays the files as one run with the options as they stand at the time of the call, so a
        // test can change options_ between two runs.
        std::FILE* out = std::tmpfile();
        const int status = RunScenarioFiles(options_, files, out);
        // The text has to be read before the close, since a temporary file is gone after it.
        std::string text = ReadAll(out);
        std::fclose(out);
        return {text, status};
    }

    fs::path dir_;
    ScenarioOptions options_;
};

TEST_F(ScenarioFiles, ExitStatusAndSummarySayHowTheRunWent) {
    struct Case {
        const char* name;
        const char* script;
        int status;
        const char* output;
    };
    // Status 0 means nothing went wrong, 1 that a check failed, and 2 that the script or the run
    // itself was at fault. The third case has both a failed expect and a script error, and the
    // error wins. The counts leave script errors out, so a run can end in "0 failed" and still
    // have status 2. A file without commands is a pass.
    const Case cases[] = {
        {"all good", "start\nexpect scene == 0\n", 0, "ok   1: start\nok   2: expect scene == 0\n1 passed, 0 failed\n"},
        {"a failing expect does not stop the file", "start\nexpect scene == 1\nexpect scene == 0\n", 1,
         "ok   1: start\n"
         "FAIL 2: expect scene == 1 -- scene == 1 / scene 0\n"
         "ok   3: expect scene == 0\n"
         "1 passed, 1 failed\n"},
        {"a script error stops it", "start\nexpect scene == 1\nclick /Nowhere\nexpect scene == 0\n", 2,
         "ok   1: start\n"
         "FAIL 2: expect scene == 1 -- scene == 1 / scene 0\n"
         "FAIL 3: click /Nowhere -- script error / no object at /Nowhere\n"
         "0 passed, 1 failed\n"},
        {"a bad line runs nothing", "start\nexpect scene == 0\nfly\n", 2,
         "FAIL 3: fly -- script error / unknown command 'fly'\n0 passed, 0 failed\n"},
        {"an empty file", "# nothing yet\n", 0, "0 passed, 0 failed\n"},
    };
    for (const Case& c : cases) {
        const auto [output, status] = Play({Write("case.scn", c.script)});
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(output, c.output) << c.name;
    }
}

TEST_F(ScenarioFiles, EveryFileStartsFromAFreshGame) {
    // Changes one key and one static, the two places where a game could leave something behind for
    // the next.
    const fs::path first = Write("first.scn",
                                 "set key int coins 7\n"
                                 "set static MainMenu.ShowAd true\n"
                                 "start\n"
                                 "expect static MainMenu.ShowAd == true\n");
    const fs::path second = Write("second.scn",
                                  "start\n"
                                  "expect static MainMenu.ShowAd == false\n"
                                  "expect key coins == 7\n");
    // With a store in memory nothing could be carried over in any case, so the real store is used
    // to make the comparison with the second run below mean something.
    options_.inMemoryStore = false;
    const auto [fresh, status] = Play({first, second});
    // The missing key is the one failure. The static is back at false in the second file, so
    // neither of the two has crossed over.
    EXPECT_EQ(status, 1);
    // Several files get a "# path" heading each, which a single file does not, and share one
    // summary at the end: one pass from the first and one from the second.
    EXPECT_EQ(fresh, "# " + first.string() +
                         "\n"
                         "ok   1: set key int coins 7\n"
                         "ok   2: set static MainMenu.ShowAd true\n"
                         "ok   3: start\n"
                         "ok   4: expect static MainMenu.ShowAd == true\n"
                         "# " +
                         second.string() +
                         "\n"
                         "ok   1: start\n"
                         "ok   2: expect static MainMenu.ShowAd == false\n"
                         "FAIL 3: expect key coins == 7 -- key coins == 7 / coins is missing (reads 0)\n"
                         "2 passed, 1 failed\n");
    EXPECT_FALSE(MainMenu::ShowAd) << "the runs leave this process alone";

    // A data folder of their own is shared by the files of one run.
    options_.dataDir = dir_ / "save";
    // Status 0 says both expects of the second file hold now: the key has come over through the
    // save, but the static is still reset.
    const auto [shared, sharedStatus] = Play({first, second});
    EXPECT_EQ(sharedStatus, 0) << shared;
    EXPECT_TRUE(fs::exists(dir_ / "save" / "progress.db"));
}

TEST_F(ScenarioFiles, TheWorstFileDecidesTheStatus) {
    const fs::path good = Write("good.scn", "start\nexpect scene == 0\n");
    const fs::path failing = Write("failing.scn", "start\nexpect scene == 1\n");
    const fs::path broken = Write("broken.scn", "start\nload 9\n");
    // The worst file is put first, so a status taken from the last file, or a run that stops at
    // the first trouble, would show. The ending of the output proves that the other two were still
    // played.
    const auto [output, status] = Play({broken, failing, good});
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("FAIL 2: load 9 -- script error / scene 9 was not loaded: "), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("ok   2: expect scene == 0\n1 passed, 1 failed\n")) << output;
    EXPECT_EQ(Play({failing, good}).second, 1);
}

TEST_F(ScenarioFiles, RunsThatCannotBeginSayWhy) {
    const fs::path ok = Write("ok.scn", "start\n");
    const fs::path missing = dir_ / "missing.scn";
    EXPECT_EQ(Play({missing}), std::make_pair("FAIL 0: " + missing.string() + " -- script error / cannot read " +
                                                  missing.string() + "\n0 passed, 0 failed\n",
                                              2));

    // A folder or a device is no script, and says so: none of it counts as a pass.
    for (const fs::path& odd : {dir_, fs::path("/dev/zero")}) {
        // /dev/zero has no end, so it has to be turned down by its kind; reading it to the end
        // would never finish.
        const std::string why = fs::is_directory(odd) ? " is a folder, not a scenario file" : " is not a regular file";
        EXPECT_EQ(Play({odd}), std::make_pair("FAIL 0: " + odd.string() + " -- script error / " + odd.string() + why +
                                                  "\n0 passed, 0 failed\n",
                                              2));
    }

    // The script is a good one here, so the boot is what fails. It is named in place of a command,
    // and just the start of the message is compared.
    options_.contentRoot = dir_ / "no-content";
    const auto [noContent, status] = Play({ok});
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(noContent.starts_with("FAIL 0: boot -- script error / the game cannot boot: ")) << noContent;

    // Put back to the working content, or the boot error could hide the one about the window.
    options_.contentRoot = kFixture;
    options_.window = true;
    // The test binary never links the desktop backend, so no window factory is installed.
    EXPECT_EQ(Play({ok}), std::make_pair(std::string("FAIL 0: --window -- script error / this build has no desktop "
                                                     "backend: run without --window\n0 passed, 0 failed\n"),
                                         2));
}

// Options are refused before any file is opened, so a.scn need not exist. A wrong call gives
// status 2, the same as a script error.
TEST(ScenarioCommand, RefusesBadOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Options may stand before or after the files, and one that ends the list has no value to
    // take. A screen size must have both numbers, nothing after them, and be wider than high, so
    // 720x1280 and 1024x768x24 are both refused, and so is 100x80, although it is landscape. Only
    // `--quiet` leaves no file to play.
    const Case cases[] = {
        {{}, "no scenario file given"},
        {{"--quiet"}, "no scenario file given"},
        {{"--fast", "a.scn"}, "unknown option '--fast'"},
        {{"--seed", "x", "a.scn"}, "--seed needs a whole number"},
        {{"a.scn", "--seed"}, "--seed needs a whole number"},
        {{"a.scn", "--data-dir"}, "--data-dir needs a folder"},
        {{"a.scn", "--screen"}, "--screen needs a landscape size"},
        {{"--screen", "720x1280", "a.scn"}, "--screen needs a landscape size"},
        {{"--screen", "1024", "a.scn"}, "--screen needs a landscape size"},
        {{"--screen", "1024x", "a.scn"}, "--screen needs a landscape size"},
        {{"--screen", "x768", "a.scn"}, "--screen needs a landscape size"},
        {{"--screen", "1024x768x24", "a.scn"}, "--screen needs a landscape size"},
        {{"--screen", "100x80", "a.scn"}, "--screen needs a landscape size"},
        {{"--screen", "-1024x768", "a.scn"}, "--screen needs a landscape size"},
        {{"--timeout", "0", "a.scn"}, "--timeout needs seconds, more than 0 and at most 86400"},
        {{"--timeout", "1e9", "a.scn"}, "--timeout needs seconds"},
        {{"a.scn", "--timeout"}, "--timeout needs seconds"},
    };
    for (const Case& c : cases) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(RunScenarioCommand(c.args, kFixture, out, err), 2) << c.error;
        // The complaint belongs on the error stream alone, so a caller that collects the output
        // gets nothing mixed into it. The empty output also shows that no file was tried, as that
        // would have printed a line.
        EXPECT_EQ(ReadAll(out), "") << c.error;
        EXPECT_NE(ReadAll(err).find(c.error), std::string::npos) << c.error;
        std::fclose(out);
        std::fclose(err);
    }
}

}  // namespace
}  // namespace coachline::scenario
