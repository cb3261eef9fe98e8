#include "app/scenario/Condition.hpp"

#include <array>
#include <cmath>

#include "ads/ADManager.hpp"
#include "app/scenario/ScenarioHost.hpp"
#include "state/Statics.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline::scenario {

namespace {

constexpr double kFloatTolerance = 1e-4;

struct OpName {
    const char* text;
    CompareOp op;
};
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
    if (t.quoted || t.text.empty()) {
        error = "expected a name, found " + Quote(t.text);
        return false;
    }
    return true;
}

struct Kind {
    const char* word;
    const char* usage;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::optional<Body> (*parse)(const Args& a, std::string& error);
};

const std::
    array<Kind, 18>
        kKinds =
            {
                {
                    {"scene", "scene == N", 2, 2,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         auto op = NumericOp(a[0], e);
                         if (!op) return std::nullopt;
                         auto n = ParseInt(a[1]);
                         if (!n) {
                             e = "expected a scene number, found '" + a[1].text + "'";
                             return std::nullopt;
                         }
                         return Condition::Scene{*op, static_cast<double>(*n)};
                     }},
                    {"key", "key NAME OP VALUE", 3, 3,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         if (!PlainWord(a[0], e)) return std::nullopt;
                         auto op = a[2].quoted ? TextOp(a[1], e) : NumericOp(a[1], e);
                         if (!op) return std::nullopt;
                         if (!a[2].quoted && !NumberArg(a[2], e)) {
                             e += " (quote text values)";
                             return std::nullopt;
                         }
                         return Condition::Key{a[0].text, *op, a[2]};
                     }},
                    {"key-exists", "key-exists NAME", 1, 1,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         if (!PlainWord(a[0], e)) return std::nullopt;
                         return Condition::KeyPresence{a[0].text, true};
                     }},
                    {"key-missing", "key-missing NAME", 1, 1,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         if (!PlainWord(a[0], e)) return std::nullopt;
                         return Condition::KeyPresence{a[0].text, false};
                     }},
                    {"static", "static Class.name OP VALUE", 3, 3,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         std::string type, member;
                         if (!SplitClassMember(a[0], type, member, e)) return std::nullopt;
                         auto op = NumericOp(a[1], e);
                         auto v = op ? ValueArg(a[2], e) : std::nullopt;
                         if (!v) return std::nullopt;
                         return Condition::Static{a[0].text, *op, *v};
                     }},
                    {"active", "active REF true|false", 2, 2,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         auto r = RefArg(a[0], e);
                         auto b = r ? BoolArg(a[1], e) : std::nullopt;
                         if (!b) return std::nullopt;
                         return Condition::Active{*r, *b};
                     }},
                    {"text", "text REF OP \"TEXT\"", 3, 3,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         auto r = RefArg(a[0], e);
                         auto op = r ? TextOp(a[1], e) : std::nullopt;
                         if (!op) return std::nullopt;
                         return Condition::Text{*r, *op, a[2].text};
                     }},
                    {"field", "field Class.name OP VALUE", 3, 3,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         std::string type, member;
                         if (!SplitClassMember(a[0], type, member, e)) return std::nullopt;
                         auto op = NumericOp(a[1], e);
                         auto v = op ? ValueArg(a[2], e) : std::nullopt;
                         if (!v) return std::nullopt;
                         return Condition::Field{type, member, *op, *v};
                     }},
                    {"drag", "drag REF OP VALUE", 3, 3,
                     [](
                         const Args& a, std::string& e) -> std::
                                                            optional<Body> {
                                                                auto r = RefArg(a[0], e);
                                                                auto op = r ? NumericOp(a[1], e) : std::nullopt;
                                                                auto v = op ? NumberArg(a[2], e) : std::nullopt;
                                                                if (!v) return std::nullopt;
                                                                return Condition::Drag{*r, *op, *v};
                                                            }},
                    {"kinematic", "kinematic REF true|false", 2, 2,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         auto r = RefArg(a[0], e);
                         auto b = r ? BoolArg(a[1], e) : std::nullopt;
                         if (!b) return std::nullopt;
                         return Condition::Kinematic{*r, *b};
                     }},
                    {"log", "log contains \"TEXT\"", 2, 2,
                     [](
                         const Args& a, std::string& e) -> std::
                                                            optional<Body> {
                                                                if (a[0].quoted || a[0].text != "contains") {
                                                                    e = "expected 'contains' after log, found '" +
                                                                        a[0].text + "'";
                                                                    return std::nullopt;
                                                                }
                                                                return Condition::LogContains{a[1].text};
                                                            }},
                    {"timescale", "timescale OP VALUE", 2, 2,
                     [](
                         const Args& a, std::string& e) -> std::
                                                            optional<Body> {
                                                                auto op = NumericOp(a[0], e);
                                                                auto v = op ? NumberArg(a[1], e) : std::nullopt;
                                                                if (!v) return std::nullopt;
                                                                return Condition::Timescale{*op, *v};
                                                            }},
                    {"near", "near REF REF [D]", 2, 3,
                     [](
                         const Args& a, std::string& e) -> std::
                                                            optional<Body> {
                                                                auto r1 = RefArg(a[0], e);
                                                                auto r2 = r1 ? RefArg(a[1], e) : std::nullopt;
                                                                if (!r2) return std::nullopt;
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
                                                            }},
                    {"instances", "instances Class OP N", 3, 3,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         if (!PlainWord(a[0], e)) return std::nullopt;
                         auto op = NumericOp(a[1], e);
                         auto n = op ? ParseInt(a[2]) : std::nullopt;
                         if (op && !n) e = "expected a whole number, found '" + a[2].text + "'";
                         if (!n) return std::nullopt;
                         return Condition::Instances{a[0].text, *op, static_cast<double>(*n)};
                     }},
                    {"banner", "banner SLOT true|false", 2, 2,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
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
                     }},
                    {"interstitials", "interstitials OP N", 2, 2,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         auto op = NumericOp(a[0], e);
                         auto n = op ? ParseInt(a[1]) : std::nullopt;
                         if (op && !n) e = "expected a whole number, found '" + a[1].text + "'";
                         if (!n) return std::nullopt;
                         return Condition::Interstitials{*op, static_cast<double>(*n)};
                     }},
                    {"playing", "playing REF true|false", 2, 2,
                     [](const Args& a, std::string& e) -> std::optional<Body> {
                         auto r = RefArg(a[0], e);
                         auto b = r ? BoolArg(a[1], e) : std::nullopt;
                         if (!b) return std::nullopt;
                         return Condition::Playing{*r, *b};
                     }},
                    {"clip", "clip REF == NAME", 3, 3,
                     [](const Args& a,
                        std::string& e) -> std::
                                            optional<Body> {
                                                auto r = RefArg(a[0], e);
                                                auto op = r ? ParseCompareOp(a[1]) : std::nullopt;
                                                if (r && (!op || (*op != CompareOp::Eq && *op != CompareOp::Ne))) {
                                                    e = "a clip compares with == or !=, found '" + a[1].text + "'";
                                                    return std::nullopt;
                                                }
                                                if (!op) return std::nullopt;
                                                return Condition::Clip{*r, *op, a[2].text};
                                            }},
                }};

std::string Describe(const cl::GameObject& o) { return o.Path(); }

// Reads each kind of condition from the running game.
struct Reader {
    ScenarioHost& host;
    const std::string& text;

    Outcome Make(bool holds, std::string found) const { return {holds, text, std::move(found)}; }
    Outcome Missing(std::string why) const { return {false, text, std::move(why)}; }

    template <class C>
    C* ComponentAt(const Reference& ref, const char* typeName, std::string& why) const {
        cl::GameObject* o = ref.Resolve(host.engine(), why);
        if (!o) return nullptr;
        C* c = o->GetComponent<C>();
        if (!c) why = "no " + std::string(typeName) + " on " + Describe(*o);
        return c;
    }

    Outcome operator()(const Condition::Scene& c) const {
        const int scene = host.engine().sceneIndex();
        return Make(CompareNumbers(scene, c.op, c.value),
                    scene < 0 ? "no scene loaded" : "scene " + std::to_string(scene));
    }

    Outcome operator()(const Condition::Key& c) const {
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
        if (c.value.quoted) {
            const std::string found = entry && entry->type == cl::ProgressStore::String ? entry->value : "";
            return Make(CompareTexts(found, c.op, c.value.text), shown());
        }
        const double wanted = *ParseNumber(c.value);
        if (entry && entry->type == cl::ProgressStore::String) return Make(false, shown());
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
        const cl::Component* comp = host.engine().FirstInstance(c.type);
        if (!comp) return Missing("no live instance of " + c.type);
        const cl::FieldInfo* f = comp->type()->Field(c.field);
        if (!f) return Missing(c.type + " has no field '" + c.field + "'");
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
        cl::GameObject* b = a ? c.b.Resolve(host.engine(), why) : nullptr;
        if (!b) return Missing(why);
        const double d = glm::distance(a->transform().position(), b->transform().position());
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
        if (!ads) found += " (no ADManager)";
        return Make(showing == c.showing, found);
    }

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
        return Make(CompareTexts(name, c.op, c.name), src->clip ? "clip " + name : "no clip");
    }
};

}  // namespace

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

std::optional<Condition> Condition::Parse(const std::vector<Token>& tokens, std::string& error) {
    if (tokens.empty()) {
        error = "missing condition";
        return std::nullopt;
    }
    const Token& head = tokens.front();
    for (const Kind& k : kKinds) {
        if (head.quoted || head.text != k.word) continue;
        const Args args(tokens.begin() + 1, tokens.end());
        if (args.size() < k.minArgs || args.size() > k.maxArgs) {
            error = std::string("expected `") + k.usage + "`";
            return std::nullopt;
        }
        std::string why;
        auto body = k.parse(args, why);
        if (!body) {
            error = why + " in `" + k.usage + "`";
            return std::nullopt;
        }
        return Condition(JoinTokens(tokens), std::move(*body));
    }
    error = "unknown condition '" + head.text + "'";
    return std::nullopt;
}

Outcome Condition::Evaluate(ScenarioHost& host) const { return std::visit(Reader{host, text_}, body_); }

}  // namespace coachline::scenario
