#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/Reference.hpp"

namespace cl {
class Asset;
class Engine;
}  // namespace cl

namespace coachline::scenario {

// An asset named the way scenarios name it: `@Class.field` or `@Class.field[i]` where the
// field holds a material, texture, sprite or audio clip; the fields before the last may
// lead through objects as in a Reference (`@Class.list[2].sprites[0]`).
class AssetReference {
public:
    // Checks the shape only; what it names is looked up each time it is resolved.
    static std::optional<AssetReference> Parse(std::string_view text, std::string& error);

    // The asset named now, or null with `why` saying what is missing.
    cl::Asset* Resolve(const cl::Engine& engine, std::string& why) const;

    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::string head_;                 // the class, when the asset field is its own
    std::optional<Reference> holder_;  // else the object whose script holds the field
    std::string field_;
    std::optional<std::size_t> index_;
};

// Where a condition compares assets: an asset reference, or a bare word naming an asset.
class AssetOperand {
public:
    static std::optional<AssetOperand> Parse(const std::string& text, bool quoted, std::string& error);
    // Whether `found` is the asset meant; `why` says what is missing when it cannot be told.
    bool Matches(const cl::Engine& engine, const cl::Asset* found, std::string& why) const;
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::optional<AssetReference> ref_;
};

}  // namespace coachline::scenario
