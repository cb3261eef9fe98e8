/*
 * Turns the words of a scenario condition into a typed value, and later tests that value against
 * the running game. Condition::Parse finds the first word in kKinds, checks the number of
 * arguments and hands them to that row's parse function, which returns one alternative of
 * Condition::Body. Condition::Evaluate visits the stored body with Reader, which reads the engine,
 * the progress store, the ads and other services through ScenarioHost at that moment. The result
 * is an Outcome with the verdict, the condition's text and a description of what was found.
 * Wording errors therefore surface while parsing, whereas objects and assets are looked up afresh
 * at each evaluation.
 */
#include "app/scenario/Condition.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "ads/ADManager.hpp"
#include "app/scenario/ScenarioHost.hpp"
#include "level/CueRules.hpp"
#include "state/Statics.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Render.hpp"
#include "platform/services/ShareSheet.hpp"
#include "platform/services/UrlOpener.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline::scenario {

namespace {

// Equality allows this much difference, so a float 0.1 that widens to 0.100000001 still equals a
// written 0.1. The margin is absolute and does not grow with the size of the numbers.
constexpr double kFloatTolerance = 1e-4;

struct OpName {
    const char* text;
    CompareOp op;
};
// Read in both directions: ParseCompareOp searches by text, CompareOpText by operator. The size is
// written out, so removing a row without lowering it would leave an entry with a null text, which
// ParseCompareOp would then compare against.
constexpr std::array<OpName, 7> kOps = {{
    {"==", CompareOp::Eq},
    {"!=", CompareOp::Ne},
    {"<", CompareOp::Lt},
    {"<=", CompareOp::Le},
    {">", CompareOp::Gt},
    {">=", CompareOp::Ge},
    {"contains", CompareOp::Contains},
}};

using Args = std::vector<Token>;
using Body = Condition::Body;

// Rebuilds the condition's text with single spaces, so the spacing of the source line is not kept.
// Quoted tokens are quoted again; without that, one text value with a blank in it would look like
// two words.
std::string JoinTokens(const Args& tokens) {
    std::string s;
    for (const Token& t : tokens) {
        if (!s.empty()) s += ' ';
        s += t.quoted ? Quote(t.text) : t.text;
    }
    return s;
}

std::optional<Reference> RefArg(const Token& t, std::string& error) { return Reference::Parse(t.text, error); }

std::optional<CompareOp> NumericOp(const Token& t, std::string& error) {
    auto op = ParseCompareOp(t);
    if (!op) error = "expected one of == != < <= > >=, found '" + t.text + "'";
    return op;
}

// Lets `contains` through the parser and then narrows the result to the three operators
// CompareTexts can answer. An ordering operator such as < is recognised but refused here, because
// CompareTexts would return false for it whatever the texts are.
std::optional<CompareOp> TextOp(const Token& t, std::string& error) {
    auto op = ParseCompareOp(t, true);
    if (!op || (*op != CompareOp::Eq && *op != CompareOp::Ne && *op != CompareOp::Contains)) {
        error = "text compares with ==, != or contains, found '" + t.text + "'";
        return std::nullopt;
    }
    return op;
}

std::optional<double> NumberArg(const Token& t, std::string& error) {
    auto v = ParseNumber(t);
    if (!v) error = "expected a number, found '" + t.text + "'";
    return v;
}

// Numbers, and true / false for bools.
std::optional<double> ValueArg(const Token& t, std::string& error) {
    // Bools become 1 and 0 because field readers and CompareNumbers work in doubles. `static
    // Class.name == true` is therefore the same condition as `static Class.name == 1`.
    if (auto b = ParseBool(t)) return *b ? 1.0 : 0.0;
    auto v = ParseNumber(t);
    if (!v) error = "expected a number, true or false, found '" + t.text + "'";
    return v;
}

std::optional<bool> BoolArg(const Token& t, std::string& error) {
    auto b = ParseBool(t);
    if (!b) error = "expected true or false, found '" + t.text + "'";
    return b;
}

bool PlainWord(const Token& t, std::string& error) {
    // Quotes mark a text value, so a quoted word is refused even if its content would do as a
    // name.
    if (t.quoted || t.text.empty()) {
        error = "expected a name, found " + Quote(t.text);
        return false;
    }
    return true;
}


// Parsed as an integer so that a fraction is refused, then returned as a double because that is
// what the conditions store and CompareNumbers takes.
std::optional<double> WholeArg(const Token& t, std::string& error) {
    auto n = ParseInt(t);
    if (!n) error = "expected a whole number, found '" + t.text + "'";
    return n ? std::optional<double>(*n) : std::nullopt;
}

// `what` opens the error message, as in "a clip compares with == or !=". Reader tests these
// conditions with `op == Eq` and treats anything else as !=, so another operator let through here
// would silently act as !=.
std::optional<CompareOp> AssetOp(const Token& t, const char* what, std::string& error) {
    auto op = ParseCompareOp(t);
    if (!op || (*op != CompareOp::Eq && *op != CompareOp::Ne)) {
        error = std::string(what) + " compares with == or !=, found '" + t.text + "'";
        return std::nullopt;
    }
    return op;
}

std::optional<CompareOp> ColourOp(const Token& t, std::string& error) { return AssetOp(t, "a colour", error); }

// "R G B A" or "R G B": 8-bit channels in one quoted token.
std::optional<std::array<int, 4>> Channels(const Token& t, std::size_t count, const char* shape, std::string& error) {
    // The fourth channel starts at 255, so a three-channel colour comes back with full alpha.
    // `count` must not exceed the array's four places.
    std::array<int, 4> ch = {0, 0, 0, 255};
    std::size_t n = 0;
    std::string_view s = t.text;
    bool ok = t.quoted;
    // Takes one blank-separated number per pass and accepts runs of blanks. "255 128 0" with a
    // count of 3 stores three values, then finds nothing left and stops with n = 3. The test n <
    // count comes before the store: "1 2 3 4" with a count of 3 fails on the fourth number.
    while (ok) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        if (s.empty()) break;
        const auto blank = s.find(' ');
        const auto v = ParseInt(Token{std::string(s.substr(0, blank)), false});
        ok = v && *v >= 0 && *v <= 255 && n < count;
        if (ok) ch[n++] = *v;
        // At the last number there is no further blank and `blank` is npos. substr accepts that as
        // "the rest", but remove_prefix does not, hence the explicit size.
        s.remove_prefix(blank == std::string_view::npos ? s.size() : blank);
    }
    // Too few channels leave `ok` true, so the count is checked as well. An unquoted token never
    // enters the loop and ends up here too.
    if (!ok || n != count) {
        error = std::string("expected ") + shape + " with channels 0 to 255, found " + Quote(t.text);
        return std::nullopt;
    }
    return ch;
}

// Returns 0, 1 or 2. Reader uses the number directly as a subscript into the angle and scale
// vectors and into kAxisNames, so the order x, y, z has to stay the same in all of them.
std::optional<int> AxisArg(const Token& t, std::string& error) {
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        if (!t.quoted && t.text == kAxes[i]) return i;
    error = "expected x, y or z, found '" + t.text + "'";
    return std::nullopt;
}

// Takes its list by value because it sorts it. Duplicates are kept, so a caller that may have
// some, such as the Param reader, removes them first.
std::string Names(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none" : s;
}

// A component type the registry knows, else the error names the types there are.
const cl::TypeInfo* KnownType(const std::string& type, std::string& error) {
    if (const cl::TypeInfo* t = cl::FindType(type)) return t;
    std::vector<std::string> names;
    for (const auto& t : cl::Registry::Get().Types()) names.push_back(t->name);
    error = "no component type '" + type + "' (there are " + Names(std::move(names)) + ")";
    return nullptr;
}

// A number or bool field of a known type, else the error names the fields there are.
bool NumericField(const std::string& type, const std::string& field, std::string& error) {
    const cl::TypeInfo* t = KnownType(type, error);
    if (!t) return false;
    // A field counts as numeric when the registry gives it a `number` reader. One without a reader
    // is still found, and that chooses the message: "is not a number or a bool" rather than "has
    // no field". For an unknown type, KnownType has already set the error.
    const cl::FieldInfo* f = t->Field(field);
    if (f && f->number) return true;
    std::vector<std::string> numeric;
    for (const cl::FieldInfo& each : t->fields)
        if (each.number) numeric.push_back(each.name);
    error = (f ? type + "." + field + " is not a number or a bool" : type + " has no field '" + field + "'") +
            " (its number and bool fields: " + Names(std::move(numeric)) + ")";
    return false;
}

// ---- the first edition's conditions

std::optional<Body> ParseScene(const Args& a, std::string& e) {
    // Here and in the other parse functions `a` holds the words after the condition's name and is
    // indexed without a size test, since Condition::Parse has already held their number against
    // the row in kKinds. A direct call with fewer words would read past the end of the vector.
    auto op = NumericOp(a[0], e);
    if (!op) return std::nullopt;
    auto n = ParseInt(a[1]);
    if (!n) {
        e = "expected a scene number, found '" + a[1].text + "'";
        return std::nullopt;
    }
    return Condition::Scene{*op, static_cast<double>(*n)};
}

std::optional<Body> ParseKey(const Args& a, std::string& e) {
    if (!PlainWord(a[0], e)) return std::nullopt;
    // The quotes on the value choose the kind of comparison: `key NAME == "5"` compares texts,
    // `key NAME == 5` compares numbers. The whole token is stored, so Reader can make the same
    // choice again from its `quoted` flag.
    auto op = a[2].quoted ? TextOp(a[1], e) : NumericOp(a[1], e);
    if (!op) return std::nullopt;
    // Has to be checked now, because Reader parses this token again and dereferences the result
    // without a test.
    if (!a[2].quoted && !NumberArg(a[2], e)) {
        e += " (quote text values)";
        return std::nullopt;
    }
    return Condition::Key{a[0].text, *op, a[2]};
}

std::optional<Body> ParseKeyExists(const Args& a, std::string& e) {
    if (!PlainWord(a[0], e)) return std::nullopt;
    return Condition::KeyPresence{a[0].text, true};
}

std::optional<Body> ParseKeyMissing(const Args& a, std::string& e) {
    if (!PlainWord(a[0], e)) return std::nullopt;
    return Condition::KeyPresence{a[0].text, false};
}

std::optional<Body> ParseStatic(const Args& a, std::string& e) {
    std::string type, member;
    // The split serves only as a check of the shape. Its two parts are dropped and the joined
    // `Class.name` is stored, since FindStatic looks it up in that form; whether such a static
    // exists is found out on evaluation.
    if (!SplitClassMember(a[0], type, member, e)) return std::nullopt;
    auto op = NumericOp(a[1], e);
    // Each step runs only if the one before it succeeded, so `e` keeps the message of the first
    // failure and one test at the end covers them all. The other parse functions chain their steps
    // in the same way.
    auto v = op ? ValueArg(a[2], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Static{a[0].text, *op, *v};
}

std::optional<Body> ParseActive(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto b = r ? BoolArg(a[1], e) : std::nullopt;
    if (!b) return std::nullopt;
    return Condition::Active{*r, *b};
}

std::optional<Body> ParseText(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto op = r ? TextOp(a[1], e) : std::nullopt;
    if (!op) return std::nullopt;
    return Condition::Text{*r, *op, a[2].text};
}

// `field Class.name OP VALUE`, or `field REF Class.name OP VALUE` on the object at REF.
std::optional<Body> ParseField(const Args& a, std::string& e) {
    // Four words mean the form that starts with a reference, which moves the member, the operator
    // and the value along by one place.
    const bool atRef = a.size() == 4;
    std::string type, member;
    if (!SplitClassMember(a[atRef ? 1 : 0], type, member, e)) return std::nullopt;
    auto op = NumericOp(a[atRef ? 2 : 1], e);
    auto v = op ? ValueArg(a[atRef ? 3 : 2], e) : std::nullopt;
    if (!v) return std::nullopt;
    if (!atRef) return Condition::Field{type, member, *op, *v};
    auto r = RefArg(a[0], e);
    // This form checks the type and the field against the registry straight away. The shorter form
    // stores them as written, and a wrong name there shows up as a missing instance or field when
    // the condition is evaluated.
    if (!r || !NumericField(type, member, e)) return std::nullopt;
    return Condition::FieldAt{*r, type, member, *op, *v};
}

std::optional<Body> ParseDrag(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto op = r ? NumericOp(a[1], e) : std::nullopt;
    auto v = op ? NumberArg(a[2], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Drag{*r, *op, *v};
}

std::optional<Body> ParseKinematic(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto b = r ? BoolArg(a[1], e) : std::nullopt;
    if (!b) return std::nullopt;
    return Condition::Kinematic{*r, *b};
}

// `log contains "TEXT"`, or `log count "TEXT" OP N`.
std::optional<Body> ParseLog(const Args& a, std::string& e) {
    // The number of words decides which keyword is expected, before the keyword itself is read.
    // `log count "x"` has two words after `log`, so its error asks for 'contains'.
    const char* word = a.size() == 4 ? "count" : "contains";
    if (a[0].quoted || a[0].text != word) {
        e = std::string("expected '") + word + "' after log, found '" + a[0].text + "'";
        return std::nullopt;
    }
    if (a.size() == 2) return Condition::LogContains{a[1].text};
    auto op = NumericOp(a[2], e);
    auto n = op ? WholeArg(a[3], e) : std::nullopt;
    if (!n) return std::nullopt;
    return Condition::LogCount{a[1].text, *op, *n};
}

std::optional<Body> ParseTimescale(const Args& a, std::string& e) {
    auto op = NumericOp(a[0], e);
    auto v = op ? NumberArg(a[1], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Timescale{*op, *v};
}

std::optional<Body> ParseNear(const Args& a, std::string& e) {
    auto r1 = RefArg(a[0], e);
    auto r2 = r1 ? RefArg(a[1], e) : std::nullopt;
    if (!r2) return std::nullopt;
    // The distance used when D is left out. A written D may be 0 but not negative, since no
    // distance could meet a negative limit.
    double d = 0.5;
    if (a.size() == 3) {
        auto v = NumberArg(a[2], e);
        if (!v) return std::nullopt;
        if (*v < 0) {
            e = "a distance cannot be negative";
            return std::nullopt;
        }
        d = *v;
    }
    return Condition::Near{*r1, *r2, d};
}

std::optional<Body> ParseInstances(const Args& a, std::string& e) {
    if (!PlainWord(a[0], e)) return std::nullopt;
    auto op = NumericOp(a[1], e);
    auto n = op ? WholeArg(a[2], e) : std::nullopt;
    if (!n) return std::nullopt;
    return Condition::Instances{a[0].text, *op, *n};
}

std::optional<Body> ParseBanner(const Args& a, std::string& e) {
    // The lookup only confirms that the slot exists. The condition keeps the name itself, which is
    // what BannerShowing is asked with later.
    const bool known = BannerSlotNamed(a[0].text).has_value();
    if (!known || a[0].quoted) {
        e = "no banner slot '" + a[0].text +
            "' (Smart, TopLeft, TopRight, BottomLeft, BottomRight, or one "
            "of those four with Large)";
        return std::nullopt;
    }
    auto b = BoolArg(a[1], e);
    if (!b) return std::nullopt;
    return Condition::Banner{a[0].text, *b};
}

std::optional<Body> ParseInterstitials(const Args& a, std::string& e) {
    auto op = NumericOp(a[0], e);
    auto n = op ? WholeArg(a[1], e) : std::nullopt;
    if (!n) return std::nullopt;
    return Condition::Interstitials{*op, *n};
}

std::optional<Body> ParsePlaying(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto b = r ? BoolArg(a[1], e) : std::nullopt;
    if (!b) return std::nullopt;
    return Condition::Playing{*r, *b};
}

// `clip REF == NAME`, or `clip REF == AREF`.
std::optional<Body> ParseClip(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto op = r ? AssetOp(a[1], "a clip", e) : std::nullopt;
    if (!op) return std::nullopt;
    // The word is stored as a name in either form. `asset` is filled only for an unquoted word
    // that starts with @, and its presence makes Reader compare assets instead of names. Quoting
    // the word thus allows a clip name that itself begins with @.
    Condition::Clip c{*r, *op, a[2].text, std::nullopt};
    if (!a[2].quoted && a[2].text.starts_with('@')) {
        c.asset = AssetReference::Parse(a[2].text, e);
        if (!c.asset) return std::nullopt;
    }
    return c;
}

// ---- the second edition's

std::optional<Body> ParseShown(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto b = r ? BoolArg(a[1], e) : std::nullopt;
    if (!b) return std::nullopt;
    return Condition::Shown{*r, *b};
}

std::optional<Body> ParseEnabled(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    // Checking the class against the registry here turns a misspelt name into a parse error;
    // otherwise it would look like a component that the object happens to lack.
    if (!r || !PlainWord(a[1], e) || !KnownType(a[1].text, e)) return std::nullopt;
    auto b = BoolArg(a[2], e);
    if (!b) return std::nullopt;
    return Condition::Enabled{*r, a[1].text, *b};
}

std::optional<Body> ParseParam(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    if (!r || !PlainWord(a[1], e)) return std::nullopt;
    auto op = NumericOp(a[2], e);
    // Reader fetches the parameter as a bool and compares it as 1 or 0, so `true` and `1` mean the
    // same, and a value such as 5 can never be equal to it.
    auto v = op ? ValueArg(a[3], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Param{*r, a[1].text, *op, *v};
}

std::optional<Body> ParseColor(const Args& a, std::string& e) {
    auto m = AssetReference::Parse(a[0].text, e);
    auto op = m ? ColourOp(a[1], e) : std::nullopt;
    // All four channels must be written, alpha included, because Reader compares all four.
    auto rgba = op ? Channels(a[2], 4, "\"R G B A\"", e) : std::nullopt;
    if (!rgba) return std::nullopt;
    return Condition::Color{*m, *op, *rgba};
}

std::optional<Body> ParseTexture(const Args& a, std::string& e) {
    auto m = AssetReference::Parse(a[0].text, e);
    auto op = m ? AssetOp(a[1], "a texture", e) : std::nullopt;
    // The quoted flag is passed along because the token's text no longer shows whether the word
    // stood in quotes.
    auto wanted = op ? AssetOperand::Parse(a[2].text, a[2].quoted, e) : std::nullopt;
    if (!wanted) return std::nullopt;
    return Condition::Texture{*m, *op, *wanted};
}

std::optional<Body> ParseSprite(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto op = r ? AssetOp(a[1], "a sprite", e) : std::nullopt;
    auto wanted = op ? AssetOperand::Parse(a[2].text, a[2].quoted, e) : std::nullopt;
    if (!wanted) return std::nullopt;
    return Condition::Sprite{*r, *op, *wanted};
}

std::optional<Body> ParsePlays(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto op = r ? NumericOp(a[1], e) : std::nullopt;
    auto n = op ? WholeArg(a[2], e) : std::nullopt;
    if (!n) return std::nullopt;
    return Condition::Plays{*r, *op, *n};
}

std::optional<Body> ParseFog(const Args& a, std::string& e) {
    auto b = BoolArg(a[0], e);
    if (!b) return std::nullopt;
    return Condition::Fog{*b};
}

std::optional<Body> ParseFogColor(const Args& a, std::string& e) {
    auto op = ColourOp(a[0], e);
    // Three channels are required here. Channels fills the fourth with 255, but Reader compares
    // just the first three, so the alpha of the fog colour plays no part.
    auto rgb = op ? Channels(a[1], 3, "\"R G B\"", e) : std::nullopt;
    if (!rgb) return std::nullopt;
    return Condition::FogColor{*op, *rgb};
}

std::optional<Body> ParseExposure(const Args& a, std::string& e) {
    auto op = NumericOp(a[0], e);
    auto v = op ? NumberArg(a[1], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Exposure{*op, *v};
}

std::optional<Body> ParseAngle(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto axis = r ? AxisArg(a[1], e) : std::nullopt;
    auto op = axis ? NumericOp(a[2], e) : std::nullopt;
    // The value is stored as written, not brought into the range Reader uses. For == and != whole
    // turns are ignored, so 270 and -90 are the same; for the ordering operators they are not, and
    // `> 200` can never hold because a found angle is at most 180.
    auto v = op ? NumberArg(a[3], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Angle{*r, *axis, *op, *v};
}

std::optional<Body> ParseScale(const Args& a, std::string& e) {
    auto r = RefArg(a[0], e);
    auto axis = r ? AxisArg(a[1], e) : std::nullopt;
    auto op = axis ? NumericOp(a[2], e) : std::nullopt;
    auto v = op ? NumberArg(a[3], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Scale{*r, *axis, *op, *v};
}

// `opened contains "TEXT"`, `shared contains "TEXT"`.
template <class C>
std::optional<Body> ParseContains(const Args& a, std::string& e) {
    // Shared by the conditions that offer `contains` as their single operator. C must be
    // constructible from one string in braces; the text itself may be written with or without
    // quotes.
    if (a[0].quoted || a[0].text != "contains") {
        e = "expected 'contains', found '" + a[0].text + "'";
        return std::nullopt;
    }
    return C{a[1].text};
}

// The quantity is a template argument because kKinds stores plain function pointers, which cannot
// carry data of their own. Each row names its own instantiation, and all of them share this one
// body.
template <Condition::TrafficWhat What>
std::optional<Body> ParseTraffic(const Args& a, std::string& e) {
    auto op = NumericOp(a[0], e);
    auto v = op ? NumberArg(a[1], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Traffic{What, *op, *v};
}

// `cues NAME OP N`, NAME one of the driving cues.
std::optional<Body> ParseCues(const Args& a, std::string& e) {
    // A quoted word is treated as unknown without a lookup. The message then lists the names from
    // kCueWords, so it follows that table when a cue is added.
    const auto cue = a[0].quoted ? std::nullopt : CueNamed(a[0].text);
    if (!cue) {
        e = "unknown driving cue '" + a[0].text + "' (one of";
        for (const CueWords& w : kCueWords) e += " " + std::string(w.name);
        e += ")";
        return std::nullopt;
    }
    auto op = NumericOp(a[1], e);
    auto v = op ? NumberArg(a[2], e) : std::nullopt;
    if (!v) return std::nullopt;
    return Condition::Cues{static_cast<int>(*cue), *op, *v};
}

// One row of the condition table: the word that selects it, the usage text quoted in errors, the
// allowed number of words after it, and the function that parses them. `near` has 2 to 3, as its
// distance is optional.
struct Kind {
    const char* word;
    const char* usage;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::optional<Body> (*parse)(const Args& a, std::string& error);
    // A second form with its own count of words, as `log count` beside `log contains`.
    const char* otherUsage = nullptr;
    // Read only when `otherUsage` is set, and compared for equality, so it may lie outside the
    // range from minArgs to maxArgs. `log` accepts 2 or 4 words this way, but not 3.
    std::size_t otherArgs = 0;
};

// Searched from the top, and the first matching word decides, so a word should appear once. A new
// condition needs a row here, an alternative in Condition::Body and an overload in Reader;
// std::visit does not compile while that overload is missing. The usage texts are not interpreted,
// so they and the counts must be kept in step by hand.
const Kind kKinds[] = {
    {"scene", "scene == N", 2, 2, ParseScene},
    {"key", "key NAME OP VALUE", 3, 3, ParseKey},
    {"key-exists", "key-exists NAME", 1, 1, ParseKeyExists},
    {"key-missing", "key-missing NAME", 1, 1, ParseKeyMissing},
    {"static", "static Class.name OP VALUE", 3, 3, ParseStatic},
    {"active", "active REF true|false", 2, 2, ParseActive},
    {"text", "text REF OP \"TEXT\"", 3, 3, ParseText},
    {"field", "field Class.name OP VALUE", 3, 3, ParseField, "field REF Class.name OP VALUE", 4},
    {"drag", "drag REF OP VALUE", 3, 3, ParseDrag},
    {"kinematic", "kinematic REF true|false", 2, 2, ParseKinematic},
    {"log", "log contains \"TEXT\"", 2, 2, ParseLog, "log count \"TEXT\" OP N", 4},
    {"timescale", "timescale OP VALUE", 2, 2, ParseTimescale},
    {"near", "near REF REF [D]", 2, 3, ParseNear},
    {"instances", "instances Class OP N", 3, 3, ParseInstances},
    {"banner", "banner SLOT true|false", 2, 2, ParseBanner},
    {"interstitials", "interstitials OP N", 2, 2, ParseInterstitials},
    {"playing", "playing REF true|false", 2, 2, ParsePlaying},
    {"clip", "clip REF == NAME", 3, 3, ParseClip},
    {"shown", "shown REF true|false", 2, 2, ParseShown},
    {"enabled", "enabled REF Class true|false", 3, 3, ParseEnabled},
    {"param", "param REF NAME OP VALUE", 4, 4, ParseParam},
    {"color", "color AREF OP \"R G B A\"", 3, 3, ParseColor},
    {"texture", "texture AREF == AREF|NAME", 3, 3, ParseTexture},
    {"sprite", "sprite REF == AREF|NAME", 3, 3, ParseSprite},
    {"plays", "plays REF OP N", 3, 3, ParsePlays},
    {"fog", "fog true|false", 1, 1, ParseFog},
    {"fog-color", "fog-color OP \"R G B\"", 2, 2, ParseFogColor},
    {"exposure", "exposure OP V", 2, 2, ParseExposure},
    {"angle", "angle REF x|y|z OP DEG", 4, 4, ParseAngle},
    {"scale", "scale REF x|y|z OP V", 4, 4, ParseScale},
    {"opened", "opened contains \"TEXT\"", 2, 2, ParseContains<Condition::Opened>},
    {"shared", "shared contains \"TEXT\"", 2, 2, ParseContains<Condition::Shared>},
    {"cars", "cars OP N", 2, 2, ParseTraffic<Condition::TrafficWhat::Cars>},
    {"car-ahead", "car-ahead OP METRES", 2, 2, ParseTraffic<Condition::TrafficWhat::CarAhead>},
    {"car-ahead-speed", "car-ahead-speed OP KMH", 2, 2, ParseTraffic<Condition::TrafficWhat::CarAheadSpeed>},
    {"collisions", "collisions OP N", 2, 2, ParseTraffic<Condition::TrafficWhat::Collisions>},
    {"crashes", "crashes OP N", 2, 2, ParseTraffic<Condition::TrafficWhat::Crashes>},
    {"red-runs", "red-runs OP N", 2, 2, ParseTraffic<Condition::TrafficWhat::RedRuns>},
    {"barrier-runs", "barrier-runs OP N", 2, 2, ParseTraffic<Condition::TrafficWhat::BarrierRuns>},
    {"engines", "engines OP N", 2, 2, ParseTraffic<Condition::TrafficWhat::Engines>},
    {"horns", "horns OP N", 2, 2, ParseTraffic<Condition::TrafficWhat::Horns>},
    {"bus-speed", "bus-speed OP KMH", 2, 2, ParseTraffic<Condition::TrafficWhat::BusSpeed>},
    {"cues", "cues NAME OP N", 3, 3, ParseCues},
};

constexpr const char* kAxisNames[] = {"x", "y", "z"};
// Euler angles come back from a rotation with float error.
constexpr double kAngleTolerance = 1e-3;

// Degrees within (-180, 180].
double HalfTurn(double degrees) {
    // std::remainder gives a value from -180 to 180 but may return either sign at the half turn:
    // 180 stays 180, while 540 becomes -180. The second step folds -180 into 180, so the half turn
    // has a single spelling. 270 becomes -90.
    const double d = std::remainder(degrees, 360.0);
    return d <= -180.0 ? d + 360.0 : d;
}

// Four decimals, for the displayed text only: 89.99999 is shown as 90, while the comparison has
// used the unrounded angle.
double Rounded(double v) { return std::round(v * 1e4) / 1e4; }

// 8-bit channels are the same within one step.
bool SameColour(const std::array<int, 4>& a, const std::array<int, 4>& b, std::size_t channels) {
    // `==` accepts 127 for 128, and `!=` needs a channel that is off by 2 or more. Passing 3
    // channels leaves alpha out.
    for (std::size_t i = 0; i < channels; ++i)
        if (std::abs(a[i] - b[i]) > 1) return false;
    return true;
}

std::string ChannelText(const std::array<int, 4>& ch, std::size_t channels) {
    std::string s;
    for (std::size_t i = 0; i < channels; ++i) s += (i ? " " : "") + std::to_string(ch[i]);
    return s;
}

std::string QuotedList(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : ", ") + Quote(i);
    return s;
}

// Tells an asset's real type for the message in AssetAt. The article is included so that the
// result fits straight into the sentence.
const char* AssetKind(const cl::Asset& a) {
    if (dynamic_cast<const cl::Material*>(&a)) return "the material";
    if (dynamic_cast<const cl::Texture*>(&a)) return "the texture";
    if (dynamic_cast<const cl::Sprite*>(&a)) return "the sprite";
    if (dynamic_cast<const cl::AudioClip*>(&a)) return "the clip";
    return "the asset";
}

std::string Describe(const cl::GameObject& o) { return o.Path(); }

// Reads each kind of condition from the running game.
struct Reader {
    // Both members are borrowed from Condition::Evaluate, which builds a Reader for a single
    // visit; one must not be kept longer than the host and the condition it refers to.
    ScenarioHost& host;
    const std::string& text;

    Outcome Make(bool holds, std::string found) const { return {holds, text, std::move(found)}; }
    // For a condition that cannot be judged at all. The verdict is false whatever the operator, so
    // `!=` does not hold either when the object or component it asks about is not there.
    Outcome Missing(std::string why) const { return {false, text, std::move(why)}; }

    // On null, `why` has been set either by Resolve or here. C decides what is looked for;
    // `typeName` is only used in the message, so the two have to be kept matching at the call.
    template <class C>
    C* ComponentAt(const Reference& ref, const char* typeName, std::string& why) const {
        cl::GameObject* o = ref.Resolve(host.engine(), why);
        if (!o) return nullptr;
        C* c = o->GetComponent<C>();
        if (!c) why = "no " + std::string(typeName) + " on " + Describe(*o);
        return c;
    }

    Outcome operator()(const Condition::Scene& c) const {
        // A negative index means that no scene is loaded, yet it is compared like any other
        // number. With no scene, `scene < 1` and `scene != 0` therefore hold.
        const int scene = host.engine().sceneIndex();
        return Make(CompareNumbers(scene, c.op, c.value),
                    scene < 0 ? "no scene loaded" : "scene " + std::to_string(scene));
    }

    Outcome operator()(const Condition::Key& c) const {
        // Goes through the full list because an entry carries its type along with its value, and
        // the type decides both how the value is compared and how it is described.
        std::optional<cl::ProgressStore::Entry> entry;
        for (auto& e : host.store().All())
            if (e.key == c.name) entry = e;
        const auto shown = [&]() -> std::string {
            if (!entry) return c.name + " is missing";
            switch (entry->type) {
                case cl::ProgressStore::Int:
                    return c.name + " = " + entry->value + " (an int)";
                case cl::ProgressStore::Float:
                    return c.name + " = " + entry->value + " (a float)";
                default:
                    return c.name + " = " + Quote(entry->value) + " (a string)";
            }
        };
        // Only an entry stored as a string supplies its own text here. A number is not converted,
        // so an int entry 5 is not read as the text "5".
        if (c.value.quoted) {
            const std::string found = entry && entry->type == cl::ProgressStore::String ? entry->value : "";
            return Make(CompareTexts(found, c.op, c.value.text), shown());
        }
        // Dereferenced without a test: ParseKey lets an unquoted value through only if it parses
        // as a number.
        const double wanted = *ParseNumber(c.value);
        // A string entry fails every numeric comparison, `!=` included, even if its text looks
        // like a number.
        if (entry && entry->type == cl::ProgressStore::String) return Make(false, shown());
        // A key that does not exist keeps this 0, so `key NAME == 0` and `key NAME < 1` hold
        // before it has been written. `key-exists` and `key-missing` tell the two cases apart.
        double found = 0;
        if (entry && entry->type == cl::ProgressStore::Int) found = host.store().GetInt(c.name);
        if (entry && entry->type == cl::ProgressStore::Float) found = host.store().GetFloat(c.name);
        return Make(CompareNumbers(found, c.op, wanted), entry ? shown() : c.name + " is missing (reads 0)");
    }

    Outcome operator()(const Condition::KeyPresence& c) const {
        const bool present = host.store().HasKey(c.name);
        return Make(present == c.present, c.name + (present ? " is present" : " is missing"));
    }

    Outcome operator()(const Condition::Static& c) const {
        const StaticValue* s = FindStatic(c.name);
        if (!s) return Missing("no static value " + c.name);
        return Make(CompareNumbers(s->Get(), c.op, c.value), c.name + " = " + s->Text());
    }

    Outcome operator()(const Condition::Active& c) const {
        std::string why;
        cl::GameObject* o = c.ref.Resolve(host.engine(), why);
        if (!o) return Missing(why);
        const bool active = o->activeInHierarchy();
        return Make(active == c.active, Describe(*o) + (active ? " is active" : " is inactive"));
    }

    Outcome operator()(const Condition::Text& c) const {
        std::string why;
        auto* t = ComponentAt<cl::Text>(c.ref, "Text", why);
        if (!t) return Missing(why);
        return Make(CompareTexts(t->text, c.op, c.value), "text " + Quote(t->text));
    }

    Outcome operator()(const Condition::Field& c) const {
        // With several live instances, the one the engine returns first is read. The form with a
        // reference picks a particular object instead.
        const cl::Component* comp = host.engine().FirstInstance(c.type);
        if (!comp) return Missing("no live instance of " + c.type);
        const cl::FieldInfo* f = comp->type()->Field(c.field);
        if (!f) return Missing(c.type + " has no field '" + c.field + "'");
        // The value can be absent in two ways, as a field with no reader or as a reader that
        // returns nothing. Both end in the same message.
        const auto v = f->number ? f->number(*comp) : std::nullopt;
        if (!v) return Missing(c.type + "." + c.field + " is not a number or a bool");
        return Make(CompareNumbers(*v, c.op, c.value), c.type + "." + c.field + " = " + FormatNumber(*v));
    }

    Outcome operator()(const Condition::Drag& c) const {
        std::string why;
        auto* rb = ComponentAt<cl::Rigidbody>(c.ref, "Rigidbody", why);
        if (!rb) return Missing(why);
        return Make(CompareNumbers(rb->drag, c.op, c.value), "drag " + FormatNumber(rb->drag));
    }

    Outcome operator()(const Condition::Kinematic& c) const {
        std::string why;
        auto* rb = ComponentAt<cl::Rigidbody>(c.ref, "Rigidbody", why);
        if (!rb) return Missing(why);
        return Make(rb->isKinematic == c.kinematic, rb->isKinematic ? "kinematic" : "not kinematic");
    }

    Outcome operator()(const Condition::LogContains& c) const {
        const bool has = host.engine().log().Contains(c.text);
        return Make(has, has ? "a line contains it"
                             : "no line of " + std::to_string(host.engine().log().Lines().size()) + " contains it");
    }

    Outcome operator()(const Condition::Timescale& c) const {
        const float s = host.engine().timeScale();
        return Make(CompareNumbers(s, c.op, c.value), "timescale " + FormatNumber(s));
    }

    Outcome operator()(const Condition::Near& c) const {
        std::string why;
        cl::GameObject* a = c.a.Resolve(host.engine(), why);
        // The second object is looked up only if the first was found, so that `why` still names
        // the first failure.
        cl::GameObject* b = a ? c.b.Resolve(host.engine(), why) : nullptr;
        if (!b) return Missing(why);
        const double d = glm::distance(a->transform().position(), b->transform().position());
        // The text is rounded to millimetres but the test is not: at 0.5004 with a limit of 0.5
        // the condition fails although the text says "0.500 m apart". A distance equal to the
        // limit holds.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f m apart", d);
        return Make(d <= c.distance, buf);
    }

    Outcome operator()(const Condition::Instances& c) const {
        const std::size_t n = host.engine().CountInstances(c.type);
        return Make(CompareNumbers(static_cast<double>(n), c.op, c.value),
                    std::to_string(n) + (n == 1 ? " instance" : " instances"));
    }

    Outcome operator()(const Condition::Banner& c) const {
        // With no ad manager nothing can show a banner.
        const ADManager* ads = ADManager::Instance();
        const bool showing = ads && ads->BannerShowing(c.slot);
        std::string found = showing ? "showing" : "not showing";
        // The verdict is the same as for a hidden banner, so `banner SLOT false` holds without an
        // ad manager. The added words show which of the two cases it was.
        if (!ads) found += " (no ADManager)";
        return Make(showing == c.showing, found);
    }

    // These two hand over the complete reading. `text` goes along because the Outcome is built by
    // the called function and not by Make.
    Outcome operator()(const Condition::Traffic& c) const { return EvaluateTraffic(host, c, text); }
    Outcome operator()(const Condition::Cues& c) const { return EvaluateCues(host, c, text); }

    Outcome operator()(const Condition::Interstitials& c) const {
        const int n = host.ads().interstitialsShown();
        return Make(CompareNumbers(n, c.op, c.value), std::to_string(n) + " shown");
    }

    Outcome operator()(const Condition::Playing& c) const {
        std::string why;
        auto* src = ComponentAt<cl::AudioSource>(c.ref, "AudioSource", why);
        if (!src) return Missing(why);
        const bool playing = src->isPlaying();
        return Make(playing == c.playing, playing ? "playing" : "not playing");
    }

    Outcome operator()(const Condition::Clip& c) const {
        std::string why;
        auto* src = ComponentAt<cl::AudioSource>(c.ref, "AudioSource", why);
        if (!src) return Missing(why);
        const std::string name = src->clip ? src->clip->name : "";
        const std::string found = src->clip ? "clip " + name : "no clip";
        // Without an asset the names are compared, so two different clips with the same name count
        // as equal. With a resolved asset, the source must hold that very clip object.
        if (!c.asset) return Make(CompareTexts(name, c.op, c.name), found);
        const cl::Asset* wanted = c.asset->Resolve(host.engine(), why);
        if (!wanted) return Missing(why);
        // Comparing the sameness with `op == Eq` serves both operators: the same clip under ==
        // gives true == true, a different clip under != gives false == false, and both hold. The
        // colour, texture, sprite and angle readers use the same form.
        return Make((wanted == src->clip) == (c.op == CompareOp::Eq), found);
    }

    Outcome operator()(const Condition::Shown& c) const {
        std::string why;
        cl::GameObject* o = c.ref.Resolve(host.engine(), why);
        if (!o) return Missing(why);
        // This is the object's own switch, whereas `active` also takes the parents into account.
        // For an object that is on beneath a parent that is off, `shown REF true` and `active REF
        // false` both hold, and the text adds a note about it.
        const bool shown = o->activeSelf();
        std::string found = Describe(*o) + (shown ? " is shown" : " is hidden");
        if (shown && !o->activeInHierarchy()) found += " (under a hidden parent)";
        return Make(shown == c.shown, found);
    }

    // The component of a registered type at REF, or null with `why` naming what is there.
    cl::Component* ComponentNamed(const Reference& ref, const std::string& type, std::string& why) const {
        cl::GameObject* o = ref.Resolve(host.engine(), why);
        if (!o) return nullptr;
        // A component marked as destroyed can still be attached to its object, so it is treated as
        // absent here and left out of the list in the message.
        if (cl::Component* c = o->GetComponent(type); c && !c->destroyed()) return c;
        std::vector<std::string> there;
        for (const auto& c : o->components())
            if (!c->destroyed() && c->type()) there.emplace_back(c->typeName());
        why = "no " + type + " on " + Describe(*o) + " (it has " + Names(std::move(there)) + ")";
        return nullptr;
    }

    Outcome operator()(const Condition::Enabled& c) const {
        std::string why;
        cl::Component* comp = ComponentNamed(c.ref, c.type, why);
        if (!comp) return Missing(why);
        const bool enabled = comp->enabled();
        return Make(enabled == c.enabled, "the " + c.type + " on " + Describe(comp->gameObject()) +
                                              (enabled ? " is enabled" : " is disabled"));
    }

    Outcome operator()(const Condition::FieldAt& c) const {
        std::string why;
        cl::Component* comp = ComponentNamed(c.ref, c.type, why);
        if (!comp) return Missing(why);
        const cl::FieldInfo* f = comp->type()->Field(c.field);
        // The field pointer is tested again because the live component's own type is asked here,
        // while ParseField looked the field up on the type by its name.
        const auto v = f && f->number ? f->number(*comp) : std::nullopt;
        if (!v) return Missing(c.type + "." + c.field + " is not a number or a bool");
        return Make(CompareNumbers(*v, c.op, c.value), c.type + "." + c.field + " = " + FormatNumber(*v));
    }

    Outcome operator()(const Condition::Param& c) const {
        std::string why;
        auto* animator = ComponentAt<cl::Animator>(c.ref, "Animator", why);
        if (!animator) return Missing(why);
        std::vector<std::string> known;
        // A name counts as known if a state refers to it or if parameters() holds a value for it.
        // The two sources can overlap, so the list is sorted and cleared of duplicates before it
        // goes into the message; std::unique drops only neighbours and needs that sort.
        for (const auto& st : animator->states) known.push_back(st.parameter);
        for (const auto& [name, value] : animator->parameters()) known.push_back(name);
        if (std::find(known.begin(), known.end(), c.name) == known.end()) {
            std::sort(known.begin(), known.end());
            known.erase(std::unique(known.begin(), known.end()), known.end());
            return Missing("the Animator on " + Describe(animator->gameObject()) + " has no parameter '" + c.name +
                           "' (it has " + Names(std::move(known)) + ")");
        }
        const bool v = animator->GetBool(c.name);
        return Make(CompareNumbers(v ? 1.0 : 0.0, c.op, c.value), c.name + " = " + (v ? "true" : "false"));
    }

    // Resolves the reference and then checks the asset's real type, setting `why` on either
    // failure so that the caller can report it directly. `kind` is wording for the message and has
    // to agree with A.
    template <class A>
    A* AssetAt(const AssetReference& ref, const char* kind, std::string& why) const {
        cl::Asset* a = ref.Resolve(host.engine(), why);
        if (!a) return nullptr;
        auto* typed = dynamic_cast<A*>(a);
        // substr(1) drops the leading @. For a reference `@Class.field` that leads to a sprite
        // named s, the message reads "Class.field holds the sprite 's', not a material".
        if (!typed) why = ref.text().substr(1) + " holds " + AssetKind(*a) + " '" + a->name + "', not " + kind;
        return typed;
    }

    Outcome operator()(const Condition::Color& c) const {
        std::string why;
        auto* m = AssetAt<cl::Material>(c.material, "a material", why);
        if (!m) return Missing(why);
        const cl::Color32 k = m->color;
        const std::array<int, 4> found = {k.r, k.g, k.b, k.a};
        return Make(SameColour(found, c.rgba, 4) == (c.op == CompareOp::Eq), "colour " + ChannelText(found, 4));
    }

    // A field that holds a RawImage (an object showing a whole texture) compares the texture it shows.
    const cl::RawImage* RawImageAt(const AssetReference& ref) const {
        std::string ignored;
        // Tries the asset reference's text as an object reference. Failure is an ordinary result
        // here, because the field may hold a material, so the messages are discarded and null
        // sends the caller on to the material.
        auto r = Reference::Parse(ref.text(), ignored);
        cl::GameObject* o = r ? r->Resolve(host.engine(), ignored) : nullptr;
        return o ? o->GetComponent<cl::RawImage>() : nullptr;
    }

    Outcome operator()(const Condition::Texture& c) const {
        std::string why;
        const cl::Texture* shown = nullptr;
        if (const cl::RawImage* raw = RawImageAt(c.material)) {
            // May be null when the object shows no texture, as may mainTexture below. The null is
            // still passed to Matches and is described as "no texture".
            shown = raw->texture;
        } else {
            auto* m = AssetAt<cl::Material>(c.material, "a material", why);
            if (!m) return Missing(why);
            shown = m->mainTexture;
        }
        const bool same = c.wanted.Matches(host.engine(), shown, why);
        // The bool from Matches cannot distinguish "a different texture" from "cannot be told", so
        // a filled `why` marks the second. It is tested before the verdict is used, since `!=`
        // would otherwise hold for a name that could not be looked up. The sprite reader follows
        // the same order.
        if (!why.empty()) return Missing(why);
        return Make(same == (c.op == CompareOp::Eq), shown ? "texture " + shown->name : "no texture");
    }

    Outcome operator()(const Condition::Sprite& c) const {
        std::string why;
        cl::GameObject* o = c.ref.Resolve(host.engine(), why);
        if (!o) return Missing(why);
        const cl::Sprite* sprite = nullptr;
        // Image is tried first, so an object that has both components is judged by its Image, even
        // if that one has no sprite set.
        if (const auto* image = o->GetComponent<cl::Image>())
            sprite = image->sprite;
        else if (const auto* renderer = o->GetComponent<cl::SpriteRenderer>())
            sprite = renderer->sprite;
        else
            return Missing("no Image or SpriteRenderer on " + Describe(*o));
        const bool same = c.wanted.Matches(host.engine(), sprite, why);
        if (!why.empty()) return Missing(why);
        return Make(same == (c.op == CompareOp::Eq), sprite ? "sprite " + sprite->name : "no sprite");
    }

    Outcome operator()(const Condition::Plays& c) const {
        std::string why;
        auto* src = ComponentAt<cl::AudioSource>(c.ref, "AudioSource", why);
        if (!src) return Missing(why);
        const int n = src->plays();
        return Make(CompareNumbers(n, c.op, c.value), std::to_string(n) + (n == 1 ? " play" : " plays"));
    }

    Outcome operator()(const Condition::LogCount& c) const {
        const auto& lines = host.engine().log().Lines();
        // Counts lines and not occurrences: a line that contains the text twice adds one.
        const auto n = std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.find(c.text) != std::string::npos; });
        return Make(CompareNumbers(static_cast<double>(n), c.op, c.value),
                    std::to_string(n) + (n == 1 ? " line contains it" : " lines contain it"));
    }

    Outcome operator()(const Condition::Fog& c) const {
        const bool on = host.engine().renderSettings().fog;
        return Make(on == c.on, on ? "fog on" : "fog off");
    }

    Outcome operator()(const Condition::FogColor& c) const {
        const cl::Color32 k = host.engine().renderSettings().fogColor;
        const std::array<int, 4> found = {k.r, k.g, k.b, k.a};
        return Make(SameColour(found, c.rgba, 3) == (c.op == CompareOp::Eq), "fog colour " + ChannelText(found, 3));
    }

    Outcome operator()(const Condition::Exposure& c) const {
        const cl::Material* sky = host.engine().renderSettings().skybox;
        if (!sky) return Missing("the scene has no sky material");
        // Tested before the read, so that a sky material without this property is reported as
        // missing it and not as having some exposure.
        if (!sky->floats.contains("_Exposure")) return Missing("the sky material " + sky->name + " has no _Exposure");
        const float v = sky->GetFloat("_Exposure");
        return Make(CompareNumbers(v, c.op, c.value), "exposure " + FormatNumber(v));
    }

    Outcome operator()(const Condition::Angle& c) const {
        std::string why;
        cl::GameObject* o = c.ref.Resolve(host.engine(), why);
        if (!o) return Missing(why);
        // The angle is relative to the parent. Folding it makes 350 read as -10, so a slight tilt
        // backwards meets `< 0`.
        const double v = HalfTurn(o->transform().localEulerAngles()[c.axis]);
        bool holds = CompareNumbers(v, c.op, c.value);
        // Equality ignores whole turns and uses the wider angle tolerance: a found -90 equals a
        // written 270, because remainder(-360, 360) is 0. The ordering operators keep the plain
        // comparison made above.
        if (c.op == CompareOp::Eq || c.op == CompareOp::Ne) {
            // Around the half turn, -179.99995 is 180.
            const bool same = std::fabs(std::remainder(v - c.value, 360.0)) <= kAngleTolerance;
            holds = same == (c.op == CompareOp::Eq);
        }
        return Make(holds, std::string("angle ") + kAxisNames[c.axis] + " " + FormatNumber(Rounded(v)));
    }

    Outcome operator()(const Condition::Scale& c) const {
        std::string why;
        cl::GameObject* o = c.ref.Resolve(host.engine(), why);
        if (!o) return Missing(why);
        // The local scale, so the scale of the parents is not included.
        const float v = o->transform().localScale()[c.axis];
        return Make(CompareNumbers(v, c.op, c.value), std::string("scale ") + kAxisNames[c.axis] + " " + FormatNumber(v));
    }

    Outcome operator()(const Condition::Opened& c) const {
        const auto& opened = host.urls().opened();
        // Searches all recorded addresses, not just the latest, and matches any part of one.
        const bool has = std::any_of(opened.begin(), opened.end(),
                                     [&](const std::string& u) { return u.find(c.text) != std::string::npos; });
        return Make(has, opened.empty() ? "nothing opened" : "opened " + QuotedList(opened));
    }

    Outcome operator()(const Condition::Shared& c) const {
        // Only the text of each shared item is searched. The texts are copied out so that the
        // search and QuotedList can work on the same list of strings.
        std::vector<std::string> texts;
        for (const auto& s : host.shareSheet().shared()) texts.push_back(s.text);
        const bool has = std::any_of(texts.begin(), texts.end(),
                                     [&](const std::string& t) { return t.find(c.text) != std::string::npos; });
        return Make(has, texts.empty() ? "nothing shared" : "shared " + QuotedList(texts));
    }
};

}  // namespace

// A quoted token is never an operator, so "==" in quotes stays a text. `contains` is recognised
// only when the caller asks for it, which keeps it out of numeric comparisons.
std::optional<CompareOp> ParseCompareOp(const Token& t, bool allowContains) {
    if (t.quoted) return std::nullopt;
    for (const auto& o : kOps)
        if (t.text == o.text && (allowContains || o.op != CompareOp::Contains)) return o.op;
    return std::nullopt;
}

const char* CompareOpText(CompareOp op) {
    for (const auto& o : kOps)
        if (o.op == op) return o.text;
    return "?";
}

// Only == and != use the tolerance; the ordering operators are exact. A found 0.99995 against a
// wanted 1 therefore meets both == and <. A NaN meets no operator at all, != included, because
// every comparison with it is false.
bool CompareNumbers(double found, CompareOp op, double wanted) {
    switch (op) {
        case CompareOp::Eq:
            return std::fabs(found - wanted) <= kFloatTolerance;
        case CompareOp::Ne:
            return std::fabs(found - wanted) > kFloatTolerance;
        case CompareOp::Lt:
            return found < wanted;
        case CompareOp::Le:
            return found <= wanted;
        case CompareOp::Gt:
            return found > wanted;
        case CompareOp::Ge:
            return found >= wanted;
        case CompareOp::Contains:
            return false;
    }
    return false;
}

// Makes the check behind ParseField available outside this source, since NumericField itself sits
// in the unnamed namespace.
bool NumericFieldOf(const std::string& type, const std::string& field, std::string& error) {
    return NumericField(type, field, error);
}

// Compares byte for byte, so case matters. With `contains`, `wanted` is looked for inside `found`,
// not the other way round.
bool CompareTexts(const std::string& found, CompareOp op, const std::string& wanted) {
    switch (op) {
        case CompareOp::Eq:
            return found == wanted;
        case CompareOp::Ne:
            return found != wanted;
        case CompareOp::Contains:
            return found.find(wanted) != std::string::npos;
        default:
            return false;
    }
}

// Returns null with `error` set when the words do not form a condition. Unknown object names are
// not noticed here, as nothing in the running game is consulted.
std::optional<Condition> Condition::Parse(const std::vector<Token>& tokens, std::string& error) {
    if (tokens.empty()) {
        error = "missing condition";
        return std::nullopt;
    }
    const Token& head = tokens.front();
    for (const Kind& k : kKinds) {
        if (head.quoted || head.text != k.word) continue;
        const Args args(tokens.begin() + 1, tokens.end());
        // The second form is recognised by its number of words alone. `log count "x" > 2` has four
        // after `log`, so it passes although the row's normal range is 2 to 2; with three words
        // neither form fits and the error quotes both.
        const bool other = k.otherUsage && args.size() == k.otherArgs;
        if (!other && (args.size() < k.minArgs || args.size() > k.maxArgs)) {
            error = std::string("expected `") + k.usage + "`" + (k.otherUsage ? std::string(" or `") + k.otherUsage + "`" : "");
            return std::nullopt;
        }
        std::string why;
        auto body = k.parse(args, why);
        // The parse function explains what is wrong, and the usage of the form chosen by word
        // count is added, so the message shows the form the words were measured against.
        if (!body) {
            error = why + " in `" + (other ? k.otherUsage : k.usage) + "`";
            return std::nullopt;
        }
        return Condition(JoinTokens(tokens), std::move(*body));
    }
    error = "unknown condition '" + head.text + "'";
    return std::nullopt;
}

// Stores no result, so the same condition can be evaluated repeatedly and answers for the state of
// the game at each call.
Outcome Condition::Evaluate(ScenarioHost& host) const { return std::visit(Reader{host, text_}, body_); }

}  // namespace coachline::scenario
