/*
 * Turns reference text into a root plus a list of child steps, then finds the object those name in
 * the running scene. Parsing consumes one string view from the front: the lead character picks the
 * root parser, which leaves the rest for the child steps, and the first failure stops it with its
 * message. Resolving repeats the lookup on every call and keeps no object between calls. Path
 * roots search with backtracking, while instance and tag roots fix one starting object and follow
 * each step without going back.
 */
#include "app/scenario/Reference.hpp"

#include <cctype>
#include <charconv>

#include "platform/Engine.hpp"

namespace coachline::scenario {

namespace {

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for non-ASCII bytes.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Accepts only text that is digits from end to end: "12" gives 12, while "", "-1", "1a" and a
// number too large for size_t give nullopt.
std::optional<std::size_t> ParseIndex(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::size_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Reads `[i]` at the front of `s`, if there is one.
bool ReadBracket(std::string_view& s, std::optional<std::size_t>& index, std::string& error) {
    // No bracket counts as success and leaves `index` unset, so callers can tell `field` from
    // `field[0]`.
    if (s.empty() || s.front() != '[') return true;
    const auto close = s.find(']');
    if (close == std::string_view::npos) {
        error = "missing ']'";
        return false;
    }
    // For "[12].x" `close` is 3, so two characters are taken from position 1. "[]" yields an empty
    // string, which ParseIndex rejects.
    index = ParseIndex(s.substr(1, close - 1));
    if (!index) {
        error = "expected an index 0, 1, ... inside [], found '" + std::string(s.substr(1, close - 1)) + "'";
        return false;
    }
    s.remove_prefix(close + 1);
    return true;
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::optional<Reference> Reference::Parse(std::string_view text, std::string& error) {
    Reference r;
    r.text_ = std::string(text);
    std::string_view s = text;
    if (s.empty()) {
        error = "empty reference";
        return std::nullopt;
    }
    const char lead = s.front();
    s.remove_prefix(1);
    bool read = false;
    if (lead == '@') {
        r.root_ = Root::Instance;
        read = r.ParseInstance(s, error);
    } else if (lead == '#') {
        r.root_ = Root::Tag;
        read = r.ParseTag(s, error);
    } else if (lead == '/') {
        r.root_ = Root::Path;
        read = r.ParsePathRoot(s, error);
    } else {
        error = "a reference starts with '@', '#' or '/', found '" + r.text_ + "'";
    }
    // The short circuit keeps the root parser's error from being overwritten. An unknown lead
    // character leaves `read` false and also ends here.
    if (!read || !r.ParseChildren(s, error)) return std::nullopt;
    return r;
}

bool Reference::ParseInstance(std::string_view& s, std::string& error) {
    std::size_t n = 0;
    while (n < s.size() && IsIdentChar(s[n])) ++n;
    if (n == 0) {
        error = "expected a class name after '@' in '" + text_ + "'";
        return false;
    }
    head_ = std::string(s.substr(0, n));
    s.remove_prefix(n);
    // Caught here for a helpful message; otherwise ParseChildren would report only an unexpected
    // '['.
    if (!s.empty() && s.front() == '[') {
        error = "an index must follow a field, as in @Class.field[0], in '" + text_ + "'";
        return false;
    }
    while (!s.empty() && s.front() == '.') {
        s.remove_prefix(1);
        n = 0;
        while (n < s.size() && IsIdentChar(s[n])) ++n;
        if (n == 0) {
            error = "expected a field name after '.' in '" + text_ + "'";
            return false;
        }
        FieldStep step{std::string(s.substr(0, n)), std::nullopt};
        s.remove_prefix(n);
        // One bracket per field is read. In `.a[0][1]` the second bracket ends the loop and
        // ParseChildren then rejects it.
        if (!ReadBracket(s, step.index, error)) {
            error += " in '" + text_ + "'";
            return false;
        }
        fields_.push_back(std::move(step));
    }
    return true;
}

bool Reference::ParseTag(std::string_view& s, std::string& error) {
    if (!ReadHead(s, "[/", "a tag after '#'", error)) return false;
    std::optional<std::size_t> index;
    if (!ReadBracket(s, index, error)) {
        error += " in '" + text_ + "'";
        return false;
    }
    // `#tag` means the same as `#tag[0]`.
    tagIndex_ = index.value_or(0);
    return true;
}

bool Reference::ParsePathRoot(std::string_view& s, std::string& error) {
    // Only '/' ends the name, so a root object's name may contain brackets, dots or spaces.
    return ReadHead(s, "/", "an object name after '/'", error);
}

bool Reference::ReadHead(std::string_view& s, const char* stops, const char* what, std::string& error) {
    const auto end = s.find_first_of(stops);
    head_ = std::string(s.substr(0, end));
    if (head_.empty()) {
        error = std::string("expected ") + what + " in '" + text_ + "'";
        return false;
    }
    // When no stop is found `end` is npos, which substr accepts but remove_prefix does not, so the
    // whole view is dropped instead.
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    return true;
}

bool Reference::ParseChildren(std::string_view s, std::string& error) {
    while (!s.empty()) {
        if (s.front() != '/') {
            error = "unexpected '" + std::string(s) + "' in '" + text_ + "'";
            return false;
        }
        s.remove_prefix(1);
        const auto end = s.find('/');
        const std::string_view part = s.substr(0, end);
        // Also rejects a trailing slash, as in `/Root/`.
        if (part.empty()) {
            error = "empty child name in '" + text_ + "'";
            return false;
        }
        // The text and its numeric reading are both kept, because "2" may be a name or a position.
        // WalkPath and Step choose between them differently.
        children_.push_back({std::string(part), ParseIndex(part)});
        s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    }
    return true;
}

cl::GameObject* Reference::Resolve(const cl::Engine& engine, std::string& why) const {
    if (root_ == Root::Path) {
        // Root names may repeat. With two roots named Bus of which only the second has a Door,
        // `/Bus/Door` fails under the first and goes on to the second.
        for (cl::GameObject* r : engine.Roots()) {
            if (r->name != head_) continue;
            if (cl::GameObject* found = WalkPath(r, 0)) return found;
        }
        why = "no object at " + text_;
        return nullptr;
    }
    cl::GameObject* at = ResolveRoot(engine, why);
    for (const ChildStep& c : children_) {
        // `why` was already filled in by whichever step returned null, so it is left alone.
        if (!at) return nullptr;
        at = Step(*at, c, why);
    }
    return at;
}

// Depth-first search over the remaining steps; null tells the caller to try its next candidate.
cl::GameObject* Reference::WalkPath(cl::GameObject* at, std::size_t step) const {
    if (step == children_.size()) return at;
    const ChildStep& c = children_[step];
    if (c.parent()) return at->parent() ? WalkPath(at->parent(), step + 1) : nullptr;
    bool named = false;
    for (cl::GameObject* ch : at->children()) {
        if (ch->destroyed() || ch->name != c.name) continue;
        named = true;
        if (cl::GameObject* found = WalkPath(ch, step + 1)) return found;
    }
    // Counting is a fallback for when no live child bears the number as its name. If a child named
    // "2" exists but the later steps fail below it, child number 2 is not tried.
    if (!named && c.index) {
        if (cl::GameObject* ch = at->Child(*c.index); ch && !ch->destroyed()) return WalkPath(ch, step + 1);
    }
    return nullptr;
}

cl::GameObject* Reference::Step(cl::GameObject& at, const ChildStep& c, std::string& why) {
    if (c.parent()) {
        if (cl::GameObject* parent = at.parent()) return parent;
        why = at.Path() + " is a scene root: it has no parent";
        return nullptr;
    }
    // Here a number always counts, unlike in WalkPath: `/2` after an instance or tag root never
    // looks for a child named "2".
    if (c.index) {
        cl::GameObject* child = at.Child(*c.index);
        if (child && !child->destroyed()) return child;
        why = at.Path() + " has " + Plural(at.children().size(), "child", "children") + ", no child " +
              std::to_string(*c.index);
        return nullptr;
    }
    cl::GameObject* child = at.FindChild(c.name);
    if (!child) why = at.Path() + " has no child '" + c.name + "'";
    return child;
}

cl::GameObject* Reference::ResolveRoot(const cl::Engine& engine, std::string& why) const {
    if (root_ == Root::Tag) {
        const auto all = engine.FindAllWithTag(head_);
        // With two tagged objects, [0] and [1] resolve and [2] gives the "only 2 active objects"
        // message.
        if (tagIndex_ < all.size()) return all[tagIndex_];
        why = all.empty() ? "no active object is tagged '" + head_ + "'"
                          : "only " + Plural(all.size(), "active object is", "active objects are") + " tagged '" +
                                head_ + "', no [" + std::to_string(tagIndex_) + "]";
        return nullptr;
    }
    return ResolveFields(engine, why);
}

// Follows the fields from object to object. `@A.list[1].sub` starts at the first A, takes element
// 1 of its `list`, then looks for `sub` on the scripts of that element. With no fields, the
// instance's own object is the result.
cl::GameObject* Reference::ResolveFields(const cl::Engine& engine, std::string& why) const {
    const cl::Component* comp = engine.FirstInstance(head_);
    if (!comp) {
        why = "no live instance of " + head_;
        return nullptr;
    }
    cl::GameObject* at = &comp->gameObject();
    std::string named = head_;
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        const FieldStep& step = fields_[k];
        const cl::FieldInfo* field = nullptr;
        if (k > 0) {
            // Further fields belong to whichever script on the element object has them.
            comp = nullptr;
            for (const auto& c : at->components()) {
                if (c->destroyed() || !c->type()) continue;
                // The first live script with the field wins, in component order, even if its field
                // turns out to hold no object.
                if ((field = c->type()->Field(step.field))) {
                    comp = c.get();
                    break;
                }
            }
            if (!comp) {
                why = "no script on " + at->Path() + " has a field '" + step.field + "'";
                return nullptr;
            }
        } else {
            field = comp->type() ? comp->type()->Field(step.field) : nullptr;
            if (!field) {
                why = head_ + " has no field '" + step.field + "'";
                return nullptr;
            }
        }
        named += "." + step.field;
        // `objects` is the field's reader for the objects it holds; it must be checked before the
        // call below.
        if (!field->objects) {
            why = named + " does not hold an object";
            return nullptr;
        }
        std::vector<cl::GameObject*> held;
        field->objects(*comp, held);
        const bool array = field->kind == cl::FieldKind::Array;
        if (array && !step.index) {
            why = named + " is a list: name an element, e.g. " + named + "[0]";
            return nullptr;
        }
        // A field that is not a list reads entry 0, whether or not `[0]` was written.
        const std::size_t i = step.index.value_or(0);
        if (step.index) named += "[" + std::to_string(i) + "]";
        if (i >= held.size()) {
            why = named + " is out of range: the list has " + Plural(held.size(), "element", "elements");
            return nullptr;
        }
        // An entry can be present yet null, which is reported apart from an index past the end.
        if (!held[i]) {
            why = named + " is empty";
            return nullptr;
        }
        at = held[i];
    }
    return at;
}

}  // namespace coachline::scenario
