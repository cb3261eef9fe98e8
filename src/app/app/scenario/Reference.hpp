#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cl {
class Engine;
class GameObject;
}  // namespace cl

namespace coachline::scenario {

// A scene object named the way scenarios name it, independent of the content's own names:
// `@Class`, `@Class.field`, `@Class.field[i].sub[j]`, `#tag[i]`, `/Root/Child`, each
// optionally followed by `/N` (child N), `/Name` (the child so named) or `/..` (the parent).
class Reference {
public:
    // Checks the shape only; what it names is looked up each time it is resolved.
    static std::optional<Reference> Parse(std::string_view text, std::string& error);

    // The object named now, or null with `why` saying what is missing.
    cl::GameObject* Resolve(const cl::Engine& engine, std::string& why) const;

    const std::string& text() const { return text_; }

private:
    enum class Root { Instance, Tag, Path };
    struct FieldStep {
        std::string field;
        std::optional<std::size_t> index;
    };
    struct ChildStep {
        std::string name;  // ".." is the parent
        std::optional<std::size_t> index;
        bool parent() const { return name == ".."; }
    };

    // Each reads its root's part from the front of `s` (past its lead character); false with
    // the error.
    bool ParseInstance(std::string_view& s, std::string& error);
    bool ParseTag(std::string_view& s, std::string& error);
    bool ParsePathRoot(std::string_view& s, std::string& error);
    // head_ from the front of `s`, up to one of `stops`; false, saying `what` was expected, when
    // it is empty.
    bool ReadHead(std::string_view& s, const char* stops, const char* what, std::string& error);
    // The `/N`, `/Name` and `/..` steps that make up the rest of `s`.
    bool ParseChildren(std::string_view s, std::string& error);

    // A path names objects; a number that names no child counts children instead. The first
    // object that the steps from `step` on lead to from `at`, trying each child of a name.
    cl::GameObject* WalkPath(cl::GameObject* at, std::size_t step) const;
    // One child step from `at`; null with `why`.
    static cl::GameObject* Step(cl::GameObject& at, const ChildStep& c, std::string& why);
    cl::GameObject* ResolveRoot(const cl::Engine& engine, std::string& why) const;
    cl::GameObject* ResolveFields(const cl::Engine& engine, std::string& why) const;

    std::string text_;
    Root root_ = Root::Path;
    std::string head_;  // the class, the tag or the root object's name
    std::size_t tagIndex_ = 0;
    std::vector<FieldStep> fields_;
    std::vector<ChildStep> children_;
};

}  // namespace coachline::scenario
