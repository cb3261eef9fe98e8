#pragma once
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/scenario/AssetReference.hpp"
#include "app/scenario/Reference.hpp"
#include "app/scenario/Token.hpp"

namespace coachline::scenario {

class ScenarioHost;

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge, Contains };

// What a check read: whether it holds, and both sides for the FAIL line.
struct Outcome {
    bool holds = false;
    std::string expected;
    std::string found;
};

// A check of the running game, as `expect` and `wait-until` take it.
class Condition {
public:
    // From the words after `expect` / `wait-until`; nullopt with `error` on a malformed one.
    static std::optional<Condition> Parse(const std::vector<Token>& tokens, std::string& error);

    // Never a script error: what cannot be read right now makes the condition false.
    Outcome Evaluate(ScenarioHost& host) const;

    const std::string& text() const { return text_; }

    struct Scene {
        CompareOp op;
        double value;
    };
    struct Key {
        std::string name;
        CompareOp op;
        Token value;
    };
    struct KeyPresence {
        std::string name;
        bool present;
    };
    struct Static {
        std::string name;
        CompareOp op;
        double value;
    };
    struct Active {
        Reference ref;
        bool active;
    };
    struct Text {
        Reference ref;
        CompareOp op;
        std::string value;
    };
    struct Field {
        std::string type;
        std::string field;
        CompareOp op;
        double value;
    };
    struct Drag {
        Reference ref;
        CompareOp op;
        double value;
    };
    struct Kinematic {
        Reference ref;
        bool kinematic;
    };
    struct LogContains {
        std::string text;
    };
    struct Timescale {
        CompareOp op;
        double value;
    };
    struct Near {
        Reference a;
        Reference b;
        double distance;
    };
    struct Instances {
        std::string type;
        CompareOp op;
        double value;
    };
    struct Banner {
        std::string slot;
        bool showing;
    };
    struct Interstitials {
        CompareOp op;
        double value;
    };
    struct Playing {
        Reference ref;
        bool playing;
    };
    struct Clip {
        Reference ref;
        CompareOp op;
        std::string name;
        std::optional<AssetReference> asset;  // instead of the name
    };
    struct Shown {
        Reference ref;
        bool shown;
    };
    struct Enabled {
        Reference ref;
        std::string type;
        bool enabled;
    };
    struct FieldAt {
        Reference ref;
        std::string type;
        std::string field;
        CompareOp op;
        double value;
    };
    struct Param {
        Reference ref;
        std::string name;
        CompareOp op;
        double value;
    };
    struct Color {
        AssetReference material;
        CompareOp op;
        std::array<int, 4> rgba;
    };
    struct Texture {
        AssetReference material;
        CompareOp op;
        AssetOperand wanted;
    };
    struct Sprite {
        Reference ref;
        CompareOp op;
        AssetOperand wanted;
    };
    struct Plays {
        Reference ref;
        CompareOp op;
        double value;
    };
    struct LogCount {
        std::string text;
        CompareOp op;
        double value;
    };
    struct Fog {
        bool on;
    };
    struct FogColor {
        CompareOp op;
        std::array<int, 4> rgba;  // alpha unused
    };
    struct Exposure {
        CompareOp op;
        double value;
    };
    struct Angle {
        Reference ref;
        int axis;
        CompareOp op;
        double value;
    };
    struct Scale {
        Reference ref;
        int axis;
        CompareOp op;
        double value;
    };
    struct Opened {
        std::string text;
    };
    struct Shared {
        std::string text;
    };
    // The level's traffic: `cars`, `car-ahead`, `crashes`, ... (TrafficConditions.cpp).
    enum class TrafficWhat { Cars, CarAhead, CarAheadSpeed, Collisions, Crashes, RedRuns, BarrierRuns, Horns, BusSpeed, Engines };
    struct Traffic {
        TrafficWhat what;
        CompareOp op;
        double value;
    };
    // `cues NAME OP N`: how often the driving cue (its index in kCueWords) was given in this level.
    struct Cues {
        int cue;
        CompareOp op;
        double value;
    };
    using Body = std::variant<Scene, Key, KeyPresence, Static, Active, Text, Field, Drag, Kinematic, LogContains,
                              Timescale, Near, Instances, Banner, Interstitials, Playing, Clip, Shown, Enabled, FieldAt,
                              Param, Color, Texture, Sprite, Plays, LogCount, Fog, FogColor, Exposure, Angle, Scale,
                              Opened, Shared, Traffic, Cues>;

    const Body& body() const { return body_; }

private:
    Condition(std::string text, Body body) : text_(std::move(text)), body_(std::move(body)) {}

    std::string text_;
    Body body_;
};

// `==` ... `>=`, and `contains` where `allowContains`.
std::optional<CompareOp> ParseCompareOp(const Token& t, bool allowContains = false);
const char* CompareOpText(CompareOp op);
// Floats are equal within 1e-4.
bool CompareNumbers(double found, CompareOp op, double wanted);
bool CompareTexts(const std::string& found, CompareOp op, const std::string& wanted);
// Whether the registered type has a number or bool field so named; else `error` names the
// types, or the type's number and bool fields, there are.
bool NumericFieldOf(const std::string& type, const std::string& field, std::string& error);
// What a traffic condition reads now: whether it holds, and the reading for the FAIL line.
Outcome EvaluateTraffic(ScenarioHost& host, const Condition::Traffic& c, const std::string& text);
Outcome EvaluateCues(ScenarioHost& host, const Condition::Cues& c, const std::string& text);

}  // namespace coachline::scenario
