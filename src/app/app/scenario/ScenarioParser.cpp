/*
 * Turns the text of a scenario file into a Script: typed commands in file order, plus errors that
 * carry line numbers. Parse cuts the source into lines and hands each to ParseLine, which
 * tokenises it, finds the row of kVerbs whose phrase opens the line, checks how many arguments
 * follow and calls that row's parse function. Those functions return a command body, or nullopt
 * with the reason written to a string passed by reference, and the small readers they share
 * (Number, Count, Choice and so on) report failure the same way. Nothing is played here, so a
 * script can be rejected before the game boots.
 */
#include "app/scenario/ScenarioParser.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"

namespace coachline::scenario {

namespace {

using Args = std::vector<Token>;
using Body = Command::Body;

// Writes `e` only on failure, so a reader built on top can add its own checks without losing the
// message set here.
std::optional<double> Number(const Token& t, const char* what, std::string& e) {
    auto v = ParseNumber(t);
    if (!v) e = std::string("expected ") + what + ", found '" + t.text + "'";
    return v;
}

// Zero passes. An empty value from Number skips the sign check, which keeps Number's message.
std::optional<double> NonNegative(const Token& t, const char* what, std::string& e) {
    auto v = Number(t, what, e);
    if (v && *v < 0) {
        e = std::string(what) + " cannot be negative";
        return std::nullopt;
    }
    return v;
}

// Formats a limit for a message with as few digits as identify the value: 200.0 gives "200", where
// std::to_string would give "200.000000". The 32-byte buffer holds the shortest form of a double,
// so the fallback is only a precaution.
std::string Shortest(double v) {
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc{} ? std::string(buf.data(), end) : std::to_string(v);
}

// A number from 0 up to `max`, which the message names with its unit.
std::optional<double> UpTo(const Token& t, const char* what, double max, const char* unit, std::string& e) {
    // Both limits are inclusive. With max 200 and unit " km/h", the token 250 gives "KMH can be at
    // most 200 km/h, found '250'".
    auto v = NonNegative(t, what, e);
    if (v && *v > max) {
        e = std::string(what) + " can be at most " + Shortest(max) + unit + ", found '" + t.text + "'";
        return std::nullopt;
    }
    return v;
}

// Zero seconds is accepted; kMaxSeconds itself is still allowed.
std::optional<double> Seconds(const Token& t, const char* what, std::string& e) {
    return UpTo(t, what, kMaxSeconds, " (an hour)", e);
}

std::optional<int> Count(const Token& t, const char* what, std::string& e) {
    auto v = ParseInt(t);
    if (!v || *v < 0) {
        e = std::string("expected ") + what + " 0, 1, 2, ..., found '" + t.text + "'";
        return std::nullopt;
    }
    return v;
}

// Both -1 and 1 are accepted. Unlike UpTo, one message covers either side of the range.
std::optional<double> InRange(const Token& t, const char* what, std::string& e) {
    auto v = Number(t, what, e);
    if (v && (*v < -1 || *v > 1)) {
        e = std::string(what) + " must be within -1..1, found '" + t.text + "'";
        return std::nullopt;
    }
    return v;
}

std::optional<Reference> Ref(const Token& t, std::string& e) { return Reference::Parse(t.text, e); }

// Returns the index of the matching word. Several callers cast that index straight to an enum, so
// their word arrays must stay in the order of the enum's values.
template <std::size_t N>
std::optional<std::size_t> Choice(const Token& t, const std::array<const char*, N>& words, std::string& e) {
    // A quoted token never matches a keyword, even when its text is the same.
    for (std::size_t i = 0; i < N; ++i)
        if (!t.quoted && t.text == words[i]) return i;
    e = "expected ";
    // Joins the words as a sentence would: for int, float and string, i = 0 adds no separator, i =
    // 1 adds ", " and the last adds " or ", giving "int, float or string".
    for (std::size_t i = 0; i < N; ++i) e += std::string(i ? (i + 1 == N ? " or " : ", ") : "") + words[i];
    e += ", found '" + t.text + "'";
    return std::nullopt;
}

// An int has no dot or exponent; a float has one; text is quoted.
std::optional<cl::Arg> CallArg(const Token& t, std::string& e) {
    // The order of these tests decides the argument's type. Quotes come first, so "5" in quotes
    // stays text; int comes before float, so a bare 5 is not turned into a float.
    if (t.quoted) return cl::Arg{t.text};
    if (auto i = ParseInt(t)) return cl::Arg{*i};
    if (auto f = ParseNumber(t)) return cl::Arg{static_cast<float>(*f)};
    e = "ARG is an int, a float or a quoted string, found '" + t.text + "'";
    return std::nullopt;
}

std::optional<Condition> Check(const Args& a, std::string& e) { return Condition::Parse(a, e); }

std::optional<Body> ParseStart(const Args&, std::string&) { return Command::Start{}; }

std::optional<Body> ParseLoad(const Args& a, std::string& e) {
    auto n = Count(a[0], "a scene number", e);
    if (!n) return std::nullopt;
    return Command::Load{*n};
}

std::optional<Body> ParseFrames(const Args& a, std::string& e) {
    auto n = Count(a[0], "a frame count", e);
    if (!n) return std::nullopt;
    // The limit is tested on the count itself. ScriptedSeconds later converts frames to seconds at
    // 60 a second for the file's total.
    if (*n > kMaxFrames) {
        e = "a frame count can be at most " + std::to_string(kMaxFrames) + " (an hour), found '" + a[0].text + "'";
        return std::nullopt;
    }
    return Command::Frames{*n};
}

std::optional<Body> ParseWait(const Args& a, std::string& e) {
    auto s = Seconds(a[0], "seconds", e);
    if (!s) return std::nullopt;
    return Command::Wait{*s};
}

std::optional<Body> ParseWaitUntil(const Args& a, std::string& e) {
    // The time limit used when the line has no `within S` at its end.
    double within = 30.0;
    Args cond = a;
    // Three tokens are the least that leave something for the condition once `within S` is taken
    // off. The word must be unquoted, so a quoted "within" in that place remains part of the
    // condition.
    if (a.size() >= 3 && !a[a.size() - 2].quoted && a[a.size() - 2].text == "within") {
        auto s = Seconds(a.back(), "seconds after within", e);
        if (!s) return std::nullopt;
        within = *s;
        // Drops `within` and its number, because Condition::Parse receives the whole of what is
        // left.
        cond.resize(a.size() - 2);
    }
    auto c = Check(cond, e);
    if (!c) return std::nullopt;
    return Command::WaitUntil{std::move(*c), within};
}

std::optional<Body> ParseClick(const Args& a, std::string& e) {
    auto r = Ref(a[0], e);
    if (!r) return std::nullopt;
    return Command::Click{std::move(*r)};
}

std::optional<Body> ParseCall(const Args& a, std::string& e) {
    Command::Call c;
    if (!SplitClassMember(a[0], c.type, c.method, e)) return std::nullopt;
    // The table admits one or two tokens here. With one, c.arg keeps its default state, which
    // stands for a call without an argument.
    if (a.size() == 2) {
        auto arg = CallArg(a[1], e);
        if (!arg) return std::nullopt;
        c.arg = std::move(*arg);
    }
    return c;
}

std::optional<Body> ParseSetKey(const Args& a, std::string& e) {
    static constexpr std::array<const char*, 3> kTypes = {"int", "float", "string"};
    auto type = Choice(a[0], kTypes, e);
    if (!type) return std::nullopt;
    // The tokeniser can yield an empty token, so the argument count alone does not prove that
    // there is a name.
    if (a[1].text.empty()) {
        e = "a key needs a name";
        return std::nullopt;
    }
    // The index into kTypes becomes the KeyType, so kTypes must list int, float and string in the
    // enum's order.
    Command::SetKey k{static_cast<Command::KeyType>(*type), a[1].text, {}};
    switch (k.type) {
        case Command::KeyType::Int: {
            auto v = ParseInt(a[2]);
            if (!v) {
                e = "expected an int, found '" + a[2].text + "'";
                return std::nullopt;
            }
            k.value = *v;
            break;
        }
        case Command::KeyType::Float: {
            auto v = Number(a[2], "a float", e);
            if (!v) return std::nullopt;
            k.value = static_cast<float>(*v);
            break;
        }
        // The text is taken as it stands, quoted or not, and an empty string is a valid value.
        case Command::KeyType::String:
            k.value = a[2].text;
            break;
    }
    return k;
}

std::optional<Body> ParseSetStatic(const Args& a, std::string& e) {
    std::string type, member;
    // The split is done only to validate the form Class.name. Its two parts are dropped and the
    // command keeps the unsplit text.
    if (!SplitClassMember(a[0], type, member, e)) return std::nullopt;
    // The value is checked to be a bool or a number but stored as a token, so the choice between
    // the two is left to whoever applies it.
    if (!ParseBool(a[1]) && !ParseNumber(a[1])) {
        e = "expected true, false or a number, found '" + a[1].text + "'";
        return std::nullopt;
    }
    return Command::SetStatic{a[0].text, a[1]};
}

std::optional<Body> ParseSetActive(const Args& a, std::string& e) {
    auto r = Ref(a[0], e);
    if (!r) return std::nullopt;
    auto b = ParseBool(a[1]);
    if (!b) {
        e = "expected true or false, found '" + a[1].text + "'";
        return std::nullopt;
    }
    return Command::SetActive{std::move(*r), *b};
}

std::optional<Body> ParseSetTimescale(const Args& a, std::string& e) {
    // Zero is accepted, as the lower bound is inclusive; the empty unit makes the message end at
    // the number.
    auto s = UpTo(a[0], "a time scale", kMaxTimeScale, "", e);
    if (!s) return std::nullopt;
    return Command::SetTimescale{static_cast<float>(*s)};
}

// `teleport REF [X Y Z]`: the offset is in metres along REF's own right, up and forward.
template <bool KeepRotation>
std::optional<Body> ParseTeleport(const Args& a, std::string& e) {
    // The table's range of 1 to 4 arguments would also let two or three through, so a partial
    // offset is refused here.
    if (a.size() != 1 && a.size() != 4) {
        e = "an offset needs all three of X Y Z";
        return std::nullopt;
    }
    auto r = Ref(a[0], e);
    if (!r) return std::nullopt;
    // Without X Y Z the loop does not run and the offset stays zero. With them, argument 1 fills
    // component 0, and so on to argument 3 and component 2.
    cl::Vec3 offset{0.0f};
    for (std::size_t i = 1; i < a.size(); ++i) {
        auto v = Number(a[i], "an offset", e);
        if (!v) return std::nullopt;
        offset[static_cast<int>(i - 1)] = static_cast<float>(*v);
    }
    return Command::Teleport{std::move(*r), KeepRotation, offset};
}

std::optional<Body> ParseDrive(const Args& a, std::string& e) {
    // Each value is read only if the one before it was good. That keeps the first error in `e`,
    // and it means that a set `s` proves the throttle and steering are set too, so testing `s`
    // alone is enough before they are dereferenced.
    auto throttle = InRange(a[0], "the throttle", e);
    auto steer = throttle ? InRange(a[1], "the steering", e) : std::nullopt;
    auto s = steer ? Seconds(a[2], "seconds", e) : std::nullopt;
    if (!s) return std::nullopt;
    return Command::Drive{static_cast<float>(*throttle), static_cast<float>(*steer), *s};
}

std::optional<Body> ParseAutopilot(const Args& a, std::string& e) {
    // ParseBool takes its own pair of words here, the true one first.
    auto on = ParseBool(a[0], "on", "off");
    if (!on) {
        e = "expected on or off, found '" + a[0].text + "'";
        return std::nullopt;
    }
    return Command::Autopilot{*on};
}

std::optional<Body> ParseAdNext(const Args& a, std::string& e) {
    // A quoted word is refused without being looked up, as with other keywords.
    auto r = a[0].quoted ? std::nullopt : cl::ParseRewardedScript(a[0].text);
    if (!r) {
        e = "expected finished, skipped, failed or unavailable, found '" + a[0].text + "'";
        return std::nullopt;
    }
    return Command::AdNext{*r};
}

std::optional<Body> ParsePointer(const Args& a, std::string& e) {
    static constexpr std::array<const char*, 3> kActions = {"down", "move", "up"};
    auto action = Choice(a[0], kActions, e);
    // The same chain as in ParseDrive: `y` is set only if action and `x` are. Pixels are not
    // compared with the screen size, so a point off the screen is accepted.
    auto x = action ? Number(a[1], "a pixel X", e) : std::nullopt;
    auto y = x ? Number(a[2], "a pixel Y", e) : std::nullopt;
    if (!y) return std::nullopt;
    return Command::Pointer{static_cast<Command::PointerAction>(*action),
                            cl::Vec2(static_cast<float>(*x), static_cast<float>(*y))};
}

std::optional<Body> ParseClockAdvance(const Args& a, std::string& e) {
    auto m = Number(a[0], "minutes", e);
    if (!m) return std::nullopt;
    // The limit is on the size of the step, so a negative number of minutes is accepted and moves
    // the clock back.
    if (std::abs(*m) > kMaxClockMinutes) {
        e = "minutes can be at most " + Shortest(kMaxClockMinutes) + " (ten years) either way, found '" + a[0].text +
            "'";
        return std::nullopt;
    }
    return Command::ClockAdvance{*m};
}

std::optional<Body> ParseExpect(const Args& a, std::string& e) {
    auto c = Check(a, e);
    if (!c) return std::nullopt;
    return Command::Expect{std::move(*c)};
}

std::optional<Body> ParseScreenshot(const Args& a, std::string& e) {
    if (a[0].text.empty()) {
        e = "expected a file name";
        return std::nullopt;
    }
    return Command::Screenshot{a[0].text};
}

std::optional<Body> ParseSetField(const Args& a, std::string& e) {
    Command::SetField f;
    if (!SplitClassMember(a[0], f.type, f.field, e)) return std::nullopt;
    if (!ParseBool(a[1]) && !ParseNumber(a[1])) {
        e = "expected true, false or a number, found '" + a[1].text + "'";
        return std::nullopt;
    }
    // Unlike `set static`, this looks the field up while parsing, so an unknown one becomes a
    // script error on its line. The component types must therefore be registered before Parse is
    // called, as PlayFile does.
    if (!NumericFieldOf(f.type, f.field, e)) return std::nullopt;
    f.value = a[1];
    return f;
}

std::optional<Body> ParseType(const Args& a, std::string& e) {
    auto r = Ref(a[0], e);
    if (!r) return std::nullopt;
    return Command::Type{std::move(*r), a[1].text};
}

std::optional<Body> ParsePickImage(const Args& a, std::string& e) {
    if (a[0].text.empty()) {
        e = "expected a file name, cancel or fail";
        return std::nullopt;
    }
    // Only the bare words are special. Quoted, "cancel" and "fail" fall through to the last return
    // and name files.
    if (!a[0].quoted && a[0].text == "cancel") return Command::PickImage{Command::PickKind::Cancel, {}};
    if (!a[0].quoted && a[0].text == "fail") return Command::PickImage{Command::PickKind::Fail, {}};
    return Command::PickImage{Command::PickKind::File, a[0].text};
}

std::optional<Body> ParseTouch(const Args& a, std::string& e) {
    static constexpr std::array<const char*, 3> kActions = {"down", "move", "up"};
    auto action = Choice(a[0], kActions, e);
    // Read in order like the pointer's values, with the finger id between the action and the
    // position; the id may be 0 but not negative.
    auto id = action ? Count(a[1], "a finger id", e) : std::nullopt;
    auto x = id ? Number(a[2], "a pixel X", e) : std::nullopt;
    auto y = x ? Number(a[3], "a pixel Y", e) : std::nullopt;
    if (!y) return std::nullopt;
    return Command::Touch{static_cast<Command::PointerAction>(*action), *id,
                          cl::Vec2(static_cast<float>(*x), static_cast<float>(*y))};
}

// One body serves both `press` and `release`; the template argument sets the direction and lets
// each have a plain function pointer in the table.
template <bool Down>
std::optional<Body> ParsePress(const Args& a, std::string& e) {
    auto r = Ref(a[0], e);
    if (!r) return std::nullopt;
    return Command::Press{std::move(*r), Down};
}

std::optional<Body> ParseKeyboard(const Args& a, std::string& e) {
    static constexpr std::array<const char*, 2> kActions = {"down", "up"};
    auto action = Choice(a[0], kActions, e);
    if (!action) return std::nullopt;
    // The command stores the name that Canonical returns, not the spelling in the file, so later
    // steps deal with one form of each key.
    const auto key = cl::Keyboard::Canonical(a[1].text);
    if (!key) {
        e = "no key '" + a[1].text + "' (keys as SDL names them: A, W, Space, Left, Escape, Return, F1, ...)";
        return std::nullopt;
    }
    return Command::Keyboard{*action == 0, std::string(*key)};
}

std::optional<Body> ParsePad(const Args& a, std::string& e) {
    static constexpr std::array<const char*, 2> kActions = {"down", "up"};
    auto action = Choice(a[0], kActions, e);
    if (!action) return std::nullopt;
    const auto button = cl::Gamepad::Canonical(a[1].text);
    if (!button) {
        e = "no pad button '" + a[1].text + "' (buttons as SDL names them: a, b, x, y, back, start, leftshoulder, dpup, ...)";
        return std::nullopt;
    }
    // Index 0 in kActions is "down", so swapping the two words would invert the command.
    return Command::Pad{*action == 0, std::string(*button)};
}

std::optional<Body> ParseSpawnCar(const Args& a, std::string& e) {
    static constexpr std::array<const char*, 3> kWhere = {"ahead", "behind", "oncoming"};
    auto where = Choice(a[0], kWhere, e);
    auto metres = where ? NonNegative(a[1], "METRES", e) : std::nullopt;
    // -1 marks a speed that was not given. It cannot clash with a written one, since UpTo refuses
    // negatives. When METRES was bad this also yields -1, and the test below still fails on
    // `metres` with its message intact.
    auto kmh = metres && a.size() > 2 ? UpTo(a[2], "KMH", 200.0, " km/h", e) : std::optional<double>(-1.0);
    if (!metres || !kmh) return std::nullopt;
    return Command::SpawnCar{kWhere[*where], *metres, *kmh};
}

std::optional<Body> ParseTraffic(const Args& a, std::string& e) {
    auto pause = ParseBool(a[0], "pause", "resume");
    if (!pause) {
        e = "expected pause or resume, found '" + a[0].text + "'";
        return std::nullopt;
    }
    return Command::Traffic{*pause};
}

std::optional<Body> ParseGlContext(const Args& a, std::string& e) {
    auto lose = ParseBool(a[0], "lose", "restore");
    if (!lose) {
        e = "expected lose or restore, found '" + a[0].text + "'";
        return std::nullopt;
    }
    return Command::GlContext{*lose};
}

// One row of the command table. The argument counts exclude the words of the phrase, and the parse
// functions index their arguments without checking, so minArgs must cover each index they use
// unconditionally.
struct Verb {
    const char* phrase;  // one or two words
    const char* usage;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::optional<Body> (*parse)(const Args& a, std::string& error);
};

// Stands for "no practical limit" in maxArgs; it is still a number that the argument count is
// compared with.
constexpr std::size_t kAny = 1000;

// The first row that matches wins. Phrases are compared by whole words, so `teleport` does not
// catch `teleport-to`, but a one-word `set` placed above the `set ...` rows would hide them.
const Verb kVerbs[] = {
    {"start", "start", 0, 0, ParseStart},
    {"load", "load N", 1, 1, ParseLoad},
    {"frames", "frames N", 1, 1, ParseFrames},
    {"wait", "wait S", 1, 1, ParseWait},
    {"wait-until", "wait-until CONDITION [within S]", 1, kAny, ParseWaitUntil},
    {"click", "click REF", 1, 1, ParseClick},
    {"call", "call Class.Method [ARG]", 1, 2, ParseCall},
    {"set key", "set key int|float|string NAME VALUE", 3, 3, ParseSetKey},
    {"set static", "set static Class.name VALUE", 2, 2, ParseSetStatic},
    {"set active", "set active REF true|false", 2, 2, ParseSetActive},
    {"set timescale", "set timescale VALUE", 1, 1, ParseSetTimescale},
    {"set field", "set field Class.name VALUE", 2, 2, ParseSetField},
    {"teleport", "teleport REF [X Y Z]", 1, 4, ParseTeleport<false>},
    {"teleport-to", "teleport-to REF [X Y Z]", 1, 4, ParseTeleport<true>},
    {"drive", "drive THROTTLE STEER SECONDS", 3, 3, ParseDrive},
    {"autopilot", "autopilot on|off", 1, 1, ParseAutopilot},
    {"ad next", "ad next finished|skipped|failed|unavailable", 1, 1, ParseAdNext},
    {"pointer", "pointer down|move|up X Y", 3, 3, ParsePointer},
    {"touch", "touch down|move|up ID X Y", 4, 4, ParseTouch},
    {"press", "press REF", 1, 1, ParsePress<true>},
    {"release", "release REF", 1, 1, ParsePress<false>},
    {"type", "type REF \"TEXT\"", 2, 2, ParseType},
    {"keyboard", "keyboard down|up KEY", 2, 2, ParseKeyboard},
    {"pad", "pad down|up BUTTON", 2, 2, ParsePad},
    {"pick-image", "pick-image FILE|cancel|fail", 1, 1, ParsePickImage},
    {"clock advance", "clock advance MINUTES", 1, 1, ParseClockAdvance},
    {"expect", "expect CONDITION", 1, kAny, ParseExpect},
    {"screenshot", "screenshot FILE", 1, 1, ParseScreenshot},
    {"spawn car", "spawn car ahead|behind|oncoming METRES [KMH]", 2, 3, ParseSpawnCar},
    {"traffic", "traffic pause|resume", 1, 1, ParseTraffic},
    {"gl-context", "gl-context lose|restore", 1, 1, ParseGlContext},
};

// How many leading tokens spell the phrase, or 0.
std::size_t Matches(const Args& tokens, std::string_view phrase) {
    // Walks the phrase and the tokens together. For "set key", the tokens set, key, int give 2;
    // set, active give 0, because a partial match counts as none.
    std::size_t used = 0;
    while (!phrase.empty()) {
        const auto blank = phrase.find(' ');
        const std::string_view word = phrase.substr(0, blank);
        if (used >= tokens.size() || tokens[used].quoted || tokens[used].text != word) return 0;
        ++used;
        phrase.remove_prefix(blank == std::string_view::npos ? phrase.size() : blank + 1);
    }
    return used;
}

}  // namespace

// There are three outcomes: a command; nullopt with `error` filled for a bad line; and nullopt
// with `error` empty for a line that holds no tokens. Callers must look at `error` to tell the
// last two apart.
std::optional<Command> ScenarioParser::ParseLine(int number, std::string_view line, std::string& error) {
    error.clear();
    TokenisedLine tl;
    if (!Tokenise(line, tl, error)) return std::nullopt;
    if (tl.tokens.empty()) return std::nullopt;
    for (const Verb& v : kVerbs) {
        const std::size_t used = Matches(tl.tokens, v.phrase);
        if (!used) continue;
        // Only what follows the phrase is passed on, so a[0] in a parse function is the first real
        // argument.
        const Args args(tl.tokens.begin() + static_cast<std::ptrdiff_t>(used), tl.tokens.end());
        if (args.size() < v.minArgs || args.size() > v.maxArgs) {
            error = std::string("expected `") + v.usage + "`";
            // Catches a comment written as `#note`, which is read as an ordinary token. In `load 3
            // #note` the limit is 1 and args[1] is "#note", so the hint is added. The size test
            // comes first to keep that index in bounds.
            if (args.size() > v.maxArgs && args[v.maxArgs].text.starts_with('#'))
                error += " (a comment needs a blank after #)";
            return std::nullopt;
        }
        std::string why;
        auto body = v.parse(args, why);
        if (!body) {
            // Adds the command's usage to the reason, as in "expected true or false, found 'x' in
            // `set active REF true|false`". A reason that already contains a backtick is left
            // alone, so that quoted forms do not pile up.
            error = why.find('`') == std::string::npos ? why + " in `" + v.usage + "`" : why;
            return std::nullopt;
        }
        return Command{number, tl.text, std::move(*body)};
    }
    // "set colour" is reported whole: its first word starts a family of commands.
    const Token& head = tl.tokens.front();
    // The added blank makes this match only a complete first word of a longer phrase. `set colour`
    // is reported as 'set colour', while `jump high` is reported as 'jump', since no phrase begins
    // with "jump ".
    const bool family = std::any_of(std::begin(kVerbs), std::end(kVerbs), [&](const Verb& v) {
        return std::string_view(v.phrase).starts_with(head.text + " ");
    });
    error = "unknown command '" + head.text + (family && tl.tokens.size() > 1 ? " " + tl.tokens[1].text : "") + "'";
    return std::nullopt;
}

namespace {

// The longest time a command may run: what the file's total is measured by.
double ScriptedSeconds(const Command& c) {
    // Frames count as sixtieths of a second, so 120 of them add 2 seconds. A wait-until counts its
    // full limit even though its condition may hold sooner; commands not listed here add nothing.
    if (const auto* f = std::get_if<Command::Frames>(&c.body)) return f->count / 60.0;
    if (const auto* w = std::get_if<Command::Wait>(&c.body)) return w->seconds;
    if (const auto* u = std::get_if<Command::WaitUntil>(&c.body)) return u->within;
    if (const auto* d = std::get_if<Command::Drive>(&c.body)) return d->seconds;
    return 0.0;
}

}  // namespace

Script ScenarioParser::Parse(std::string_view source) {
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not text.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (source.starts_with(kByteOrderMark)) source.remove_prefix(kByteOrderMark.size());
    Script script;
    // A last line without a newline still counts: "a\nb" has one newline and gives 2, and "a\nb\n"
    // gives 2 as well.
    const auto lines = std::count(source.begin(), source.end(), '\n') + (source.ends_with('\n') ? 0 : 1);
    if (lines > kMaxLines) {
        // An overlong file is refused before a single line is parsed, with one error placed on the
        // first line beyond the limit.
        script.errors.push_back({kMaxLines + 1, "", "a scenario file can have at most " + std::to_string(kMaxLines) +
                                                        " lines; this one has " + std::to_string(lines)});
        return script;
    }
    double scripted = 0.0;
    bool overTime = false;
    int number = 0;
    std::size_t pos = 0;
    // Ends as soon as the text is used up, so a final newline does not produce an extra empty
    // line. An empty source gives a script with no commands and no errors.
    while (pos < source.size()) {
        const auto nl = source.find('\n', pos);
        const std::string_view line =
            source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? source.size() : nl + 1;
        ++number;
        std::string error;
        // A bad line does not end the loop, so one pass reports the errors of the whole file.
        if (auto c = ParseLine(number, line, error)) {
            scripted += ScriptedSeconds(*c);
            // Reaching the limit exactly is allowed. The command that first exceeds it is reported
            // instead of stored, and overTime keeps later lines from repeating the message. Those
            // later commands are still stored, but the recorded error marks the script as unfit to
            // run, and PlayFile returns before playing it.
            if (scripted > kMaxScriptSeconds && !overTime) {
                overTime = true;
                error = "the file's lines add up to more than " + std::to_string(static_cast<int>(kMaxScriptSeconds)) +
                        " seconds (a day) of frames, waits and drives";
            } else {
                script.commands.push_back(std::move(*c));
            }
        }
        // Covers both sources of an error, a line that failed to parse and one that broke the time
        // limit. A blank line leaves `error` empty and is skipped.
        if (!error.empty()) {
            TokenisedLine tl;
            std::string ignored;
            // Tokenises again to get the line's text in the form that commands carry. If
            // tokenising is itself what failed, the raw line is shown.
            const bool readable = Tokenise(line, tl, ignored);
            script.errors.push_back({number, readable ? tl.text : std::string(line), error});
        }
    }
    return script;
}

}  // namespace coachline::scenario
