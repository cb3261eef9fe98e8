/*
 * Holds one parsed scenario line as plain data: where it stood, what it said, and a variant with
 * one small struct per kind of step. The structs carry arguments already sorted into numbers,
 * names, tokens, references or conditions, and the active alternative of `body` says which step it
 * is. A new kind of step needs both a struct here and an entry in `Body`.
 */
#pragma once
#include <string>
#include <variant>

#include "app/scenario/Condition.hpp"
#include "app/scenario/Reference.hpp"
#include "platform/Math.hpp"
#include "platform/Registry.hpp"
#include "platform/ads/AdNetworks.hpp"

namespace coachline::scenario {

// One line of a scenario, checked and ready to run.
struct Command {
    // It has no arguments, so the active alternative alone says what to do. As the first entry in
    // `Body` it is also what a default-constructed Command holds.
    struct Start {};
    struct Load {
        int scene;
    };
    struct Frames {
        int count;
    };
    struct Wait {
        double seconds;
    };
    struct WaitUntil {
        Condition condition;
        double within;
    };
    struct Click {
        Reference target;
    };
    struct Call {
        std::string type;
        std::string method;
        cl::Arg arg;
    };
    enum class KeyType { Int, Float, String };
    struct SetKey {
        KeyType type;
        std::string name;
        cl::Arg value;
    };
    struct SetStatic {
        std::string name;
        // Kept as a token, so whether the value was written in quotes is still known when it is
        // used. SetField keeps its value the same way.
        Token value;
    };
    struct SetActive {
        Reference target;
        bool active;
    };
    struct SetTimescale {
        float scale;
    };
    struct Teleport {
        Reference target;
        bool keepRotation;
        cl::Vec3 offset{0.0f};  // in the target's frame, unscaled
    };
    struct Drive {
        float throttle;
        float steer;
        double seconds;
    };
    struct Autopilot {
        bool on;
    };
    struct AdNext {
        cl::RewardedScript result;
    };
    // Shared by Pointer and Touch; Touch adds a finger number to tell one contact from another.
    enum class PointerAction { Down, Move, Up };
    struct Pointer {
        PointerAction action;
        cl::Vec2 at;
    };
    struct ClockAdvance {
        double minutes;
    };
    struct Expect {
        Condition condition;
    };
    struct Screenshot {
        std::string file;
    };
    struct SetField {
        std::string type;
        std::string field;
        Token value;
    };
    struct Type {
        Reference target;
        std::string text;
    };
    enum class PickKind { File, Cancel, Fail };
    struct PickImage {
        PickKind kind;
        std::string file;  // relative to the scenario file
    };
    struct Touch {
        PointerAction action;
        int finger;
        cl::Vec2 at;
    };
    struct Press {
        Reference target;
        bool down;  // press, else release
    };
    struct Keyboard {
        bool down;
        std::string key;  // as SDL names it
    };
    struct Pad {
        bool down;
        std::string button;  // as SDL names a game controller's button
    };
    struct SpawnCar {
        std::string where;  // ahead, behind or oncoming
        double metres;
        double kmh;  // < 0: the road's own speed
    };
    struct Traffic {
        bool pause;
    };
    struct GlContext {
        bool lose;
    };
    using Body =
        std::variant<Start, Load, Frames, Wait, WaitUntil, Click, Call, SetKey, SetStatic, SetActive, SetTimescale,
                     Teleport, Drive, Autopilot, AdNext, Pointer, ClockAdvance, Expect, Screenshot, SetField, Type,
                     PickImage, Touch, Press, Keyboard, Pad, SpawnCar, Traffic, GlContext>;

    int line = 0;
    std::string text;  // as written, without the comment
    Body body;
};

}  // namespace coachline::scenario
