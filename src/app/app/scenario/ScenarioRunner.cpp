/*
 * Carries out the commands of a parsed scenario against a host and prints a line for what came of
 * them. Run hands commands in script order to Execute, which turns away those that need a started
 * game and otherwise lets std::visit pick the Executor overload for the command's type. The
 * overload answers Ok, Failed or ScriptError: a failure is counted and the script goes on, a
 * script error ends it. What must outlast a single command, such as whether the game has started
 * and which fingers are down, is kept in the runner, because an Executor is built anew for each
 * command.
 */
#include "app/scenario/ScenarioRunner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/scenario/DrivingHooks.hpp"
#include "app/scenario/ScenarioHost.hpp"
#include "state/Statics.hpp"
#include "traffic/TrafficSystem.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/services/DeviceClock.hpp"
#include "platform/services/ImagePicker.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline::scenario {

namespace {

using Status = ScenarioRunner::Status;
using StepResult = ScenarioRunner::StepResult;

StepResult Ok() { return {Status::Ok, {}, {}}; }
// `expected` and `found` end up on either side of the slash in the line Print writes, so both
// should read as plain phrases.
StepResult Failed(std::string expected, std::string found) {
    return {Status::Failed, std::move(expected), std::move(found)};
}
// The reason travels in the `found` slot, with `expected` left empty; Print takes it from there,
// so the two must change together.
StepResult ScriptError(std::string reason) { return {Status::ScriptError, {}, std::move(reason)}; }

StepResult FromOutcome(const Outcome& o) { return o.holds ? Ok() : Failed(o.expected, o.found); }

// The phrases carry their own article because FitArg sets them straight into a sentence, as in "X
// takes an int, found 2.5".
const char* ArgKindName(cl::MethodInfo::ArgKind k) {
    switch (k) {
        case cl::MethodInfo::ArgKind::Int:
            return "an int";
        case cl::MethodInfo::ArgKind::Float:
            return "a float";
        case cl::MethodInfo::ArgKind::String:
            return "a quoted string";
        case cl::MethodInfo::ArgKind::None:
            break;
    }
    return "no argument";
}

// As a script would write it.
std::string ArgText(const cl::Arg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return Quote(*s);
    if (auto* f = std::get_if<float>(&arg)) return FormatNumber(*f);
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    return "nothing";
}

// The argument as the operation takes it; an int is a fine float, nothing else converts.
std::optional<cl::Arg> FitArg(const cl::MethodInfo& m, const cl::Arg& arg, const std::string& name,
                              std::string& error) {
    using K = cl::MethodInfo::ArgKind;
    const bool none = std::holds_alternative<std::monostate>(arg);
    // A routine counts as taking no argument, whatever its `arg` field says.
    const K wanted = m.routine ? K::None : m.arg;
    if (wanted == K::None) {
        if (!none) error = name + " takes no argument";
        // The empty argument is handed back as it came, so the caller can tell "no argument, and
        // rightly so" from nullopt, which means `error` is set.
        return none ? std::optional<cl::Arg>(arg) : std::nullopt;
    }
    if (none) {
        error = name + " needs " + ArgKindName(wanted) + " argument";
        return std::nullopt;
    }
    if (wanted == K::Int && std::holds_alternative<int>(arg)) return arg;
    if (wanted == K::Float && std::holds_alternative<float>(arg)) return arg;
    // The only conversion: 5 given to a Float operation arrives as 5.0f. It does not work the
    // other way, so an Int operation refuses a float even if it is 2.0.
    if (wanted == K::Float && std::holds_alternative<int>(arg)) return cl::Arg{static_cast<float>(std::get<int>(arg))};
    if (wanted == K::String && std::holds_alternative<std::string>(arg)) return arg;
    error = name + " takes " + ArgKindName(wanted) + ", found " + ArgText(arg);
    return std::nullopt;
}

// Rounds up to whole frames, so a wait is not cut short: 0.11 s at 1/60 s a frame is 6.6, hence 7
// frames. The small amount taken off first keeps rounding noise from adding a frame: a quotient of
// 6.000000000000001, meant as 6, stays 6 and does not become 7. Zero seconds gives zero frames.
std::int64_t FramesFor(double seconds, double frameSeconds) {
    return static_cast<std::int64_t>(std::ceil(seconds / frameSeconds - 1e-6));
}

}  // namespace

// Holds one overload for each kind of command, and std::visit needs them all: a new alternative in
// Command::Body will not compile until it has one here. The overloads are const but still change
// the runner and the host, since they reach both through references.
struct ScenarioRunner::Executor {
    using HeldPress = ScenarioRunner::HeldPress;
    ScenarioRunner& runner;
    ScenarioHost& host;

    cl::Engine& engine() const { return host.engine(); }

    StepResult operator()(const Command::Start&) const {
        if (runner.started_) return ScriptError("the game is already started");
        std::string error;
        if (!host.Start(error)) return ScriptError("the game did not start: " + error);
        // Set only once the host has started, because Execute lets scene commands through on the
        // strength of this flag.
        runner.started_ = true;
        return Ok();
    }

    StepResult operator()(const Command::Load& c) const {
        // The load counter is what shows that a load took place. The scene index would not do,
        // since loading the current scene again leaves it the same.
        const std::uint64_t before = engine().sceneLoads();
        // Noted so that the error below quotes the log's last line only if something was written
        // during this attempt, not an older, unrelated message.
        const std::size_t logLines = engine().log().Written();
        engine().LoadScene(c.scene);
        host.Frame();
        if (engine().sceneLoads() == before) {
            const cl::Log& log = engine().log();
            return ScriptError("scene " + std::to_string(c.scene) + " was not loaded" +
                               (log.Written() > logLines ? ": " + log.Lines().back() : std::string()));
        }
        // The counter went up, so some scene was loaded, but it need not be the one asked for;
        // going on would run the rest of the script in the wrong scene.
        if (engine().sceneIndex() != c.scene)
            return ScriptError("scene " + std::to_string(c.scene) + " was asked for, but the game loaded scene " +
                               std::to_string(engine().sceneIndex()));
        // The new scene gets a further frame before the next command sees it, so a successful load
        // costs two frames in all.
        host.Frame();
        return Ok();
    }

    StepResult operator()(const Command::Frames& c) const {
        for (int i = 0; i < c.count; ++i) host.Frame();
        return Ok();
    }

    StepResult operator()(const Command::Wait& c) const {
        runner.RunFrames(c.seconds);
        return Ok();
    }

    StepResult operator()(const Command::WaitUntil& c) const {
        // Checked before each frame, so a condition that already holds costs no frame.
        const std::int64_t limit = FramesFor(c.within, host.frameSeconds());
        // The limit is tested after the condition, so the state left by the last frame still
        // counts. With `within` 1 s at 60 frames a second the limit is 60: up to 60 frames run and
        // the condition is evaluated up to 61 times. A limit of 0 gives one evaluation and no
        // frame.
        for (std::int64_t i = 0;; ++i) {
            const Outcome o = c.condition.Evaluate(host);
            if (o.holds) return Ok();
            if (i >= limit) return Failed(o.expected, o.found + " after " + FormatNumber(c.within) + " s");
            host.Frame();
        }
    }

    // A target that cannot be found or has no Button is a mistake in the script and stops it. A
    // button that is there but refuses the click is a result of the game, so it only fails and the
    // script goes on.
    StepResult operator()(const Command::Click& c) const {
        std::string why;
        cl::GameObject* o = c.target.Resolve(engine(), why);
        if (!o) return ScriptError(why);
        auto* button = o->GetComponent<cl::Button>();
        if (!button) return ScriptError("no Button on " + o->Path());
        if (!host.ui().Click(*button, why)) return Failed("a shown, interactable button", why);
        return Ok();
    }

    StepResult operator()(const Command::Call& c) const {
        cl::Component* comp = engine().FirstInstance(c.type);
        // The added note tells a misspelt type, which is not registered at all, from a known one
        // that has no live instance just now.
        if (!comp)
            return ScriptError("no live instance of " + c.type +
                               (cl::FindType(c.type) ? "" : " (no script of that name is registered)"));
        const cl::MethodInfo* m = comp->type()->Method(c.method);
        if (!m) return ScriptError(c.type + " has no operation '" + c.method + "'");
        std::string error;
        auto arg = FitArg(*m, c.arg, c.type + "." + c.method, error);
        if (!arg) return ScriptError(error);
        // FitArg has already matched the argument to the operation's kind, so it is passed on as
        // it is. Nothing is read back from the call: Ok means that it was made, not that it had an
        // effect.
        m->call(*comp, *arg);
        return Ok();
    }

    // The value must already hold the alternative that `type` names, since std::get throws on any
    // other. A store that cannot write gives Failed and not a script error, so later commands
    // still run.
    StepResult operator()(const Command::SetKey& c) const {
        cl::ProgressStore& store = host.store();
        bool saved = false;
        switch (c.type) {
            case Command::KeyType::Int:
                saved = store.SetInt(c.name, std::get<int>(c.value));
                break;
            case Command::KeyType::Float:
                saved = store.SetFloat(c.name, std::get<float>(c.value));
                break;
            case Command::KeyType::String:
                saved = store.SetString(c.name, std::get<std::string>(c.value));
                break;
        }
        if (!saved) return Failed(c.name + " saved", "the progress store could not write it (see the log)");
        return Ok();
    }

    StepResult operator()(const Command::SetStatic& c) const {
        const StaticValue* s = FindStatic(c.name);
        if (!s) return ScriptError("no static value " + c.name);
        const auto b = ParseBool(c.value);
        const auto n = ParseNumber(c.value);
        // Brings both spellings to one number, the form Set takes: `true` becomes 1 and `false` 0.
        // Whether the spelling suits the static's type is decided separately below.
        const double v = b ? (*b ? 1.0 : 0.0) : n.value_or(0.0);
        // A number is whole by its value, not by how it is written, so 3.0 passes and 2.5 does
        // not.
        const bool whole = b || (n && std::floor(*n) == *n);
        const bool ok = std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                // A bool static takes a bool word or a number that is exactly 0 or 1, so 2 is
                // refused and not taken as true. The int and float cases below refuse bool words.
                if constexpr (std::is_same_v<T, bool>) return b.has_value() || (whole && (v == 0 || v == 1));
                if constexpr (std::is_same_v<T, int>) return !b && whole;
                return !b;
            },
            s->value);
        // Being whole is not enough for an int: 10000000000 passes the test above but is beyond
        // 2147483647, so the range is checked before Set is reached.
        if (ok && std::holds_alternative<int*>(s->value) &&
            (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()))
            // Written, it would wrap round to another number.
            return ScriptError(c.name + " is an int: give a whole number from " +
                               std::to_string(std::numeric_limits<int>::min()) + " to " +
                               std::to_string(std::numeric_limits<int>::max()) + ", found '" + c.value.text + "'");
        if (!ok) {
            // In the order of StaticValue's alternatives: int, float, bool.
            static constexpr const char* kKinds[] = {"an int: give a whole number", "a float: give a number",
                                                     "a bool: give true or false"};
            return ScriptError(c.name + " is " + kKinds[s->value.index()] + ", found '" + c.value.text + "'");
        }
        s->Set(v);
        return Ok();
    }

    StepResult operator()(const Command::SetActive& c) const {
        std::string why;
        cl::GameObject* o = c.target.Resolve(engine(), why);
        if (!o) return ScriptError(why);
        o->SetActive(c.active);
        return Ok();
    }

    StepResult operator()(const Command::SetTimescale& c) const {
        engine().SetTimeScale(c.scale);
        return Ok();
    }

    StepResult operator()(const Command::Teleport& c) const {
        cl::Component* player = engine().FirstInstance("PlayerScript");
        if (!player) return ScriptError("no bus to move: no live PlayerScript");
        std::string why;
        cl::GameObject* target = c.target.Resolve(engine(), why);
        if (!target) return ScriptError(why);
        cl::GameObject& bus = player->gameObject();
        const cl::Quat rotation = target->transform().rotation();
        // The offset is turned by the target's rotation, so it is measured along the target's own
        // axes. With the target at (10, 0, 5) and turned 180 degrees about y, an offset of (0, 0,
        // 2) becomes (0, 0, -2) and the bus lands at (10, 0, 3). Both values are worked out before
        // the bus moves, which matters if the target is the bus itself or something attached to
        // it.
        const cl::Vec3 position = target->transform().position() + rotation * c.offset;
        bus.transform().SetPosition(position);
        if (!c.keepRotation) bus.transform().SetRotation(rotation);
        if (auto* body = bus.GetComponent<cl::Rigidbody>()) body->Sleep();
        return Ok();
    }

    StepResult operator()(const Command::Drive& c) const {
        DrivingHooks& hooks = host.driving();
        std::string error;
        // If the controls cannot be held, no frame is run and there is nothing to release.
        // Otherwise they are held for just the frames of this command and let go before the next
        // one.
        if (!hooks.HoldControls(c.throttle, c.steer, error)) return ScriptError(error);
        runner.RunFrames(c.seconds);
        hooks.ReleaseControls();
        return Ok();
    }

    StepResult operator()(const Command::Autopilot& c) const {
        std::string error;
        if (!host.driving().Autopilot(c.on, error)) return ScriptError(error);
        return Ok();
    }

    StepResult operator()(const Command::SpawnCar& c) const {
        TrafficSystem* traffic = TrafficSystem::Instance.get();
        // NeedsStart does not list this command, so this test also covers a script that uses it
        // too early. A traffic system alone is not enough: the scene index must be 1 as well.
        if (!traffic || host.engine().sceneIndex() != 1) return ScriptError("no level is running");
        std::string error;
        if (!traffic->SpawnOnRoute(c.where, static_cast<float>(c.metres), static_cast<float>(c.kmh), error))
            return ScriptError(error);
        return Ok();
    }

    StepResult operator()(const Command::Traffic& c) const {
        TrafficSystem* traffic = TrafficSystem::Instance.get();
        if (!traffic) return ScriptError("no level is running");
        traffic->SetPaused(c.pause);
        return Ok();
    }

    StepResult operator()(const Command::GlContext& c) const {
        host.GlContext(c.lose);
        return Ok();
    }

    StepResult operator()(const Command::AdNext& c) const {
        host.ads().ScriptNext(c.result);
        return Ok();
    }

    StepResult operator()(const Command::Pointer& c) const {
        switch (c.action) {
            case Command::PointerAction::Down:
                host.ui().PointerDown(c.at);
                break;
            case Command::PointerAction::Move:
                host.ui().PointerMove(c.at);
                break;
            case Command::PointerAction::Up:
                host.ui().PointerUp(c.at);
                break;
        }
        return Ok();
    }

    StepResult operator()(const Command::ClockAdvance& c) const {
        host.clock().Advance(c.minutes);
        return Ok();
    }

    // Evaluates once, against the state as it stands, and runs no frame. A condition that needs
    // time to come true belongs in a WaitUntil.
    StepResult operator()(const Command::Expect& c) const { return FromOutcome(c.condition.Evaluate(host)); }

    StepResult operator()(const Command::Screenshot& c) const {
        std::string error;
        if (!host.Screenshot(c.file, error)) return ScriptError(error);
        return Ok();
    }

    StepResult operator()(const Command::SetField& c) const {
        cl::Component* comp = engine().FirstInstance(c.type);
        if (!comp) return ScriptError("no live instance of " + c.type);
        const cl::FieldInfo* f = comp->type()->Field(c.field);
        const auto b = ParseBool(c.value);
        const auto n = ParseNumber(c.value);
        const bool whole = b || (n && std::floor(*n) == *n);
        const double v = b ? (*b ? 1.0 : 0.0) : n.value_or(0.0);
        const std::string name = c.type + "." + c.field;
        // The field's kind decides which spellings pass: an int refuses bool words and fractions,
        // a bool takes a bool word or exactly 0 or 1, and the other kinds refuse bool words. All
        // of them are then written through setNumber as a double, so `true` goes in as 1.
        switch (f->kind) {
            case cl::FieldKind::Int:
                if (b || !whole) return ScriptError(name + " is an int: give a whole number, found '" + c.value.text + "'");
                break;
            case cl::FieldKind::Bool:
                if (!b && !(whole && (v == 0 || v == 1)))
                    return ScriptError(name + " is a bool: give true or false, found '" + c.value.text + "'");
                break;
            default:
                if (b) return ScriptError(name + " is a number: give a number, found '" + c.value.text + "'");
                break;
        }
        f->setNumber(*comp, v);
        return Ok();
    }

    StepResult operator()(const Command::Type& c) const {
        std::string why;
        cl::GameObject* o = c.target.Resolve(engine(), why);
        if (!o) return ScriptError(why);
        auto* field = o->GetComponent<cl::InputField>();
        if (!field) return ScriptError("no InputField on " + o->Path());
        if (!o->activeInHierarchy())
            why = "input field '" + o->Path() + "' is not shown";
        else if (!field->enabled())
            why = "the InputField on '" + o->Path() + "' is disabled";
        else if (!field->interactable)
            why = "input field '" + o->Path() + "' is not interactable";
        // An empty `why` means that the field can be typed into. This relies on Resolve leaving it
        // empty when it succeeds, as any text left there would fail the command. Only the first
        // obstacle is reported, so a hidden field is called hidden even if it is disabled too.
        if (!why.empty()) return Failed("a shown, interactable input field", why);
        // The whole edit is made within this command, with no frame run between selecting the
        // field and ending the edit.
        field->Select();
        field->Replace(c.text);
        field->EndEdit();
        return Ok();
    }

    // Prepares the picker's next answer and does not open the picker. A file is read here and now,
    // so a wrong path is reported at this line of the script and not later, when the game asks for
    // an image.
    StepResult operator()(const Command::PickImage& c) const {
        cl::PickedImage answer;
        switch (c.kind) {
            case Command::PickKind::Cancel:
                answer.status = cl::PickedImage::Status::Cancelled;
                break;
            case Command::PickKind::Fail:
                answer.status = cl::PickedImage::Status::Failed;
                answer.error = "the picker failed";
                break;
            case Command::PickKind::File: {
                // A relative path is taken from the base directory, while an absolute one replaces
                // it, as `/` does for std::filesystem paths. The answer carries the tidied form:
                // base `scenarios` with `../img/a.png` gives `img/a.png`.
                const std::filesystem::path file = runner.baseDir_ / c.file;
                std::ifstream in(file, std::ios::binary);
                if (!in) return ScriptError("cannot read " + file.string());
                answer.status = cl::PickedImage::Status::Picked;
                answer.path = file.lexically_normal().string();
                answer.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                break;
            }
        }
        host.imagePicker().ScriptNext(std::move(answer));
        return Ok();
    }

    // The script chooses the finger number here, whereas Press draws its own from the runner's
    // counter.
    StepResult operator()(const Command::Touch& c) const {
        switch (c.action) {
            case Command::PointerAction::Down:
                host.ui().TouchDown(c.finger, c.at);
                break;
            case Command::PointerAction::Move:
                host.ui().TouchMove(c.finger, c.at);
                break;
            case Command::PointerAction::Up:
                host.ui().TouchUp(c.finger, c.at);
                break;
        }
        return Ok();
    }

    StepResult operator()(const Command::Press& c) const {
        std::string why;
        cl::GameObject* o = c.target.Resolve(engine(), why);
        if (!o) return ScriptError(why);
        // Looks for a press still held on this object. `o` is not null here, so an entry whose
        // target has become null cannot match it.
        auto held = std::find_if(runner.presses_.begin(), runner.presses_.end(),
                                 [&](const HeldPress& p) { return p.target.get() == o; });
        if (!c.down) {
            if (held == runner.presses_.end()) return ScriptError("no finger is on " + o->Path() + ": `press` it first");
            // Copied first, because erasing the entry invalidates the iterator. The finger is
            // lifted where it went down, even if the element has moved since, and without asking
            // whether the element is still shown.
            const HeldPress p = *held;
            runner.presses_.erase(held);
            host.ui().TouchUp(p.finger, p.at);
            return Ok();
        }
        if (held != runner.presses_.end()) return ScriptError(o->Path() + " is pressed already: `release` it first");
        auto* rt = o->GetComponent<cl::RectTransform>();
        if (!rt) return ScriptError("no RectTransform on " + o->Path() + ": it is not a UI element");
        // A Button is preferred, then a Slider. An element with neither keeps a null control, and
        // the enabled and interactable checks below are skipped for it.
        cl::Component* control = o->GetComponent<cl::Button>();
        bool interactable = control && static_cast<cl::Button*>(control)->interactable;
        if (!control) {
            auto* slider = o->GetComponent<cl::Slider>();
            control = slider;
            interactable = slider && slider->interactable;
        }
        const glm::vec4 r = rt->ScreenRect(engine().screen.width, engine().screen.height);
        // The centre of the rectangle, which holds x, y, width and height: (100, 40, 200, 60)
        // gives the point (200, 70).
        const cl::Vec2 at(r.x + 0.5f * r.z, r.y + 0.5f * r.w);
        // Whatever control is found at that point must be the element's own, or the touch would
        // land on something else. Finding none is accepted. An element without a control fails if
        // a control is found there, as its null control cannot match.
        cl::Component* top = host.ui().ControlAt(at);
        if (!o->activeInHierarchy())
            why = "'" + o->Path() + "' is not shown";
        else if (control && !control->enabled())
            why = "the " + std::string(control->typeName()) + " on '" + o->Path() + "' is disabled";
        else if (control && !interactable)
            why = "'" + o->Path() + "' is not interactable";
        else if (top && top != control)
            why = "'" + o->Path() + "' is covered by '" + top->gameObject().Path() + "'";
        if (!why.empty()) return Failed("a shown, interactable UI element", why);
        // Each press takes a fresh number, so several elements can be held at once and released in
        // any order.
        const int finger = runner.nextPressFinger_++;
        runner.presses_.push_back({o, finger, at});
        host.ui().TouchDown(finger, at);
        return Ok();
    }

    StepResult operator()(const Command::Keyboard& c) const {
        host.keyboard().Set(c.key, c.down);
        return Ok();
    }

    StepResult operator()(const Command::Pad& c) const {
        host.gamepad().Set(c.button, c.down);
        return Ok();
    }
};

namespace {

// Commands that act on a running scene; the others may set the stage before `start`.
bool NeedsStart(const Command::Body& b) {
    // Start must stay off this list, or the game could never be started. The list is kept by hand:
    // a new command that needs a scene has to be added, or it will be let through before `start`.
    // Expect is not on it, so conditions can be tested before the start too.
    return std::holds_alternative<Command::Load>(b) || std::holds_alternative<Command::Frames>(b) ||
           std::holds_alternative<Command::Wait>(b) || std::holds_alternative<Command::WaitUntil>(b) ||
           std::holds_alternative<Command::Click>(b) || std::holds_alternative<Command::Call>(b) ||
           std::holds_alternative<Command::SetActive>(b) || std::holds_alternative<Command::Teleport>(b) ||
           std::holds_alternative<Command::Drive>(b) || std::holds_alternative<Command::Autopilot>(b) ||
           std::holds_alternative<Command::Pointer>(b) || std::holds_alternative<Command::Screenshot>(b) ||
           std::holds_alternative<Command::SetField>(b) || std::holds_alternative<Command::Type>(b) ||
           std::holds_alternative<Command::Touch>(b) || std::holds_alternative<Command::Press>(b);
}

// These kinds count as passed when they succeed; the others add to the totals only when they fail.
// A successful Click adds one to `passed`, a successful Wait adds nothing.
bool IsCheck(const Command::Body& b) {
    return std::holds_alternative<Command::Expect>(b) || std::holds_alternative<Command::WaitUntil>(b) ||
           std::holds_alternative<Command::Click>(b) || std::holds_alternative<Command::Press>(b) ||
           std::holds_alternative<Command::Type>(b);
}

}  // namespace

// The start check comes before the dispatch, so the overloads for the listed commands need not
// repeat it.
ScenarioRunner::StepResult ScenarioRunner::Execute(const Command& command) {
    if (!started_ && NeedsStart(command.body)) return ScriptError("the game is not started yet: put `start` first");
    return std::visit(Executor{*this, host_}, command.body);
}

// A script with parse errors has them all printed and runs none of its commands. While running, a
// script error sets its own flag, counts as neither passed nor failed, and leaves the remaining
// commands undone. The runner's state is not reset here, so a later Run on the same runner finds
// the game started and held fingers still down.
FileResult ScenarioRunner::Run(const Script& script) {
    FileResult result;
    if (!script.errors.empty()) {
        for (const SyntaxError& e : script.errors) PrintScriptError(out_, e.line, e.text, e.reason);
        result.scriptError = true;
        return result;
    }
    for (const Command& c : script.commands) {
        const StepResult r = Execute(c);
        // Printed before the status is looked at, so the command that stops the script still gets
        // its line.
        Print(c, r);
        if (r.status == Status::ScriptError) {
            result.scriptError = true;
            break;
        }
        // A command that failed (a `set key` the store could not save) fails the file too.
        if (IsCheck(c.body) || r.status == Status::Failed) ++(r.status == Status::Ok ? result.passed : result.failed);
    }
    return result;
}

void ScenarioRunner::RunFrames(double seconds) {
    // The count is fixed before the first frame runs, so nothing that happens during those frames
    // changes how many there are.
    const std::int64_t n = FramesFor(seconds, host_.frameSeconds());
    for (std::int64_t i = 0; i < n; ++i) host_.Frame();
}

void ScenarioRunner::Print(const Command& command, const StepResult& r) {
    switch (r.status) {
        case Status::Ok:
            std::fprintf(out_, "ok   %d: %s\n", command.line, command.text.c_str());
            break;
        case Status::Failed:
            std::fprintf(out_, "FAIL %d: %s -- %s / %s\n", command.line, command.text.c_str(), r.expected.c_str(),
                         r.found.c_str());
            break;
        case Status::ScriptError:
            // This prints and flushes by itself, hence the return that skips the flush below.
            PrintScriptError(out_, command.line, command.text, r.found);
            return;
    }
    // Flushed after each command, so the lines so far are not lost in a buffer if a later command
    // brings the program down.
    std::fflush(out_);
}

// Serves both Run, for lines that did not parse, and Print, for commands that turned out wrong
// while running, so the two look alike in the output. It begins with FAIL as a failed command
// does; the words "script error" tell them apart.
void PrintScriptError(std::FILE* out, int line, const std::string& text, const std::string& reason) {
    std::fprintf(out, "FAIL %d: %s -- script error / %s\n", line, text.c_str(), reason.c_str());
    std::fflush(out);
}

}  // namespace coachline::scenario
