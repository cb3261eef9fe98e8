/*
 * Turns text such as `@Class.field[2]` into a stored path and later looks that path up in the live
 * scene. Parse splits off the last field and its index, and keeps what stands before it either as
 * a class name or as a Reference to an object. Resolve finds the component, then the field, then
 * the element, and explains the first step that fails. AssetOperand builds on this to accept a
 * plain asset name as well.
 */
#include "app/scenario/AssetReference.hpp"

#include <charconv>

#include "platform/Engine.hpp"

namespace coachline::scenario {

namespace {

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::optional<AssetReference> AssetReference::Parse(std::string_view text, std::string& error) {
    AssetReference r;
    r.text_ = std::string(text);
    if (text.empty() || text.front() != '@') {
        error = "an asset reference reads @Class.field or @Class.field[i], found '" + r.text_ + "'";
        return std::nullopt;
    }
    if (text.find('/') != std::string_view::npos) {
        error = "an asset reference names a field, not a child, in '" + r.text_ + "'";
        return std::nullopt;
    }
    // Checked whole as an object reference first: the shape is the same.
    if (!Reference::Parse(text, error)) return std::nullopt;
    // The last dot separates the asset field from its holder: `@Class.list[2].sprites[0]` splits
    // into `@Class.list[2]` and `sprites[0]`.
    const auto dot = text.rfind('.');
    if (dot == std::string_view::npos) {
        error = "an asset reference needs the field that holds the asset, as in @Class.field, in '" + r.text_ + "'";
        return std::nullopt;
    }
    std::string_view last = text.substr(dot + 1);
    const auto bracket = last.find('[');
    r.field_ = std::string(last.substr(0, bracket));
    if (bracket != std::string_view::npos) {
        std::size_t i = 0;
        // The length drops the name and both brackets: `sprites[0]` has 10 characters with the
        // bracket at 7, which leaves 1 digit.
        const std::string_view digits = last.substr(bracket + 1, last.size() - bracket - 2);
        std::from_chars(digits.data(), digits.data() + digits.size(), i);
        r.index_ = i;
    }
    const std::string_view prefix = text.substr(0, dot);
    // A prefix without a dot is just `@Class`, so its instance owns the field; otherwise the
    // prefix leads to another object.
    if (prefix.find('.') == std::string_view::npos)
        r.head_ = std::string(prefix.substr(1));
    else
        r.holder_ = Reference::Parse(prefix, error);
    return r;
}

cl::Asset* AssetReference::Resolve(const cl::Engine& engine, std::string& why) const {
    const cl::Component* comp = nullptr;
    const cl::FieldInfo* field = nullptr;
    std::string named;
    if (!holder_) {
        comp = engine.FirstInstance(head_);
        if (!comp) {
            why = "no live instance of " + head_;
            return nullptr;
        }
        field = comp->type() ? comp->type()->Field(field_) : nullptr;
        if (!field) {
            why = head_ + " has no field '" + field_ + "'";
            return nullptr;
        }
        named = head_ + "." + field_;
    } else {
        cl::GameObject* at = holder_->Resolve(engine, why);
        if (!at) return nullptr;
        // The first live component with a field of this name wins, whatever that field holds.
        // Whether it holds assets is checked afterwards.
        for (const auto& c : at->components()) {
            if (c->destroyed() || !c->type()) continue;
            if ((field = c->type()->Field(field_))) {
                comp = c.get();
                break;
            }
        }
        if (!comp) {
            why = "no script on " + at->Path() + " has a field '" + field_ + "'";
            return nullptr;
        }
        named = holder_->text().substr(1) + "." + field_;
    }
    if (!field->assets) {
        why = named + " does not hold an asset";
        return nullptr;
    }
    std::vector<cl::Asset*> held;
    field->assets(*comp, held);
    const bool array = field->kind == cl::FieldKind::Array;
    if (array && !index_) {
        why = named + " is a list: name an element, e.g. " + named + "[0]";
        return nullptr;
    }
    // A field that is not a list may omit the index and then reads element 0.
    const std::size_t i = index_.value_or(0);
    if (index_) named += "[" + std::to_string(i) + "]";
    if (i >= held.size()) {
        why = named + " is out of range: the list has " + Plural(held.size(), "element", "elements");
        return nullptr;
    }
    // An empty slot also returns null, but with its own reason in `why`, so the caller can tell it
    // from a missing object.
    if (!held[i]) why = named + " is empty";
    return held[i];
}

std::optional<AssetOperand> AssetOperand::Parse(const std::string& text, bool quoted, std::string& error) {
    AssetOperand o;
    o.text_ = text;
    // Quotes turn the reference syntax off: "@name" in quotes is an asset's name that begins with
    // @.
    if (!quoted && text.starts_with('@')) {
        o.ref_ = AssetReference::Parse(text, error);
        if (!o.ref_) return std::nullopt;
    } else if (text.empty()) {
        error = "expected an asset's name or an asset reference";
        return std::nullopt;
    }
    return o;
}

bool AssetOperand::Matches(const cl::Engine& engine, const cl::Asset* found, std::string& why) const {
    if (!ref_) return found && found->name == text_;
    const cl::Asset* wanted = ref_->Resolve(engine, why);
    // Compares identity, not names. An empty slot never matches, even when `found` is null too;
    // `why` then carries the reason.
    return wanted && wanted == found;
}

}  // namespace coachline::scenario
