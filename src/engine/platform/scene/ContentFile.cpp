/*
 * Reads content files as JSON under fixed limits and words the failures for whoever edits them.
 * ReadJsonFile checks the size, loads the text and passes it to ParseJsonText, which looks for NUL
 * bytes and then lets nlohmann's parser drive BoundedDomBuilder event by event. The builder grows
 * the document and stops the parse once it is too deep or holds too many values; what it recorded
 * becomes the error line.
 */
#include "platform/scene/ContentFile.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/content/ContentReader.hpp"

namespace cl {

namespace fs = std::filesystem;

std::string ContentDisplayPath(const fs::path& contentRoot, const fs::path& file) {
    if (contentRoot.empty()) return file.generic_string();
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file still gets
    // its content/ name.
    const fs::path root = fs::weakly_canonical(contentRoot, ec);
    const fs::path full = ec ? file : fs::weakly_canonical(file, ec);
    if (ec) return file.generic_string();
    const fs::path rel = full.lexically_relative(root);
    // An empty result means the two paths have no relation, and a leading ".." that the file lies
    // outside the root; both are shown as given.
    if (rel.empty() || *rel.begin() == "..") return file.generic_string();
    return "content/" + rel.generic_string();
}

namespace {

// Builds the document as nlohmann's own parser does, but refuses nesting deeper than
// kMaxJsonDepth before it allocates the level, and knows the JSON pointer of where it is.
class BoundedDomBuilder {
public:
    using Json = nlohmann::json;

    explicit BoundedDomBuilder(Json& root) : root_(root) {}

    bool null() { return Value(Json(nullptr)); }
    bool boolean(bool v) { return Value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(Json(v)); }
    bool string(Json::string_t& v) { return Value(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Value(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        // The key waits here until its value arrives, when Slot() uses it; Pointer() reads it too.
        levels_.back().key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        syntaxAt_ = position;
        syntax_ = e.what();
        return false;
    }

    // Set when the text was refused: a syntax error (with the byte it stopped at) or the depth.
    std::optional<std::size_t> syntaxAt() const { return syntaxAt_; }
    const std::string& syntax() const { return syntax_; }
    // At most one of the two is set, since the parse ends at the first handler that returns false.
    const std::string& tooDeep() const { return tooDeep_.empty() ? tooBig_ : tooDeep_; }

private:
    struct Level {
        // Points into the document. It stays valid while the level is open, because an array grows
        // only when it is the innermost level, and by then its earlier elements are closed.
        Json* node;
        std::string key;  // in an object: the key of the value being read
    };

    // Where the next value goes: the root, the end of an array, or the key just read.
    Json* Slot() {
        if (levels_.empty()) return &root_;
        Level& top = levels_.back();
        if (top.node->is_array()) {
            top.node->push_back(Json());
            return &top.node->back();
        }
        // A repeated key finds the existing entry, so the last value wins, though both count
        // towards the limit.
        return &(*top.node)[top.key];
    }
    bool Value(Json&& v) {
        // Counted before Slot() adds an element, because Pointer() takes the innermost array's
        // size as the index of the value still to come.
        if (!Count()) return false;
        *Slot() = std::move(v);
        return true;
    }
    bool Count() {
        if (++values_ <= kMaxJsonValues) return true;
        tooBig_ = Pointer() + ": more than " + std::to_string(kMaxJsonValues) + " values";
        return false;
    }
    bool Open(Json&& empty) {
        // With 128 levels open the next container is refused; plain values may still go into the
        // 128th.
        if (levels_.size() >= kMaxJsonDepth) {
            tooDeep_ = Pointer() + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        if (!Count()) return false;
        Json* slot = Slot();
        *slot = std::move(empty);
        levels_.push_back(Level{slot, {}});
        return true;
    }
    bool Close() {
        levels_.pop_back();
        return true;
    }
    // The pointer of the value being opened: each level's key or index (the innermost
    // array has not taken it yet).
    std::string Pointer() const {
        std::string out;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Level& l = levels_[i];
            // An outer array already holds the element being read, so its index is size - 1; the
            // innermost does not yet. For the second inner array of {"a":[[1],[2]]}, the levels
            // are the object at key "a" and an array of size 1, which gives "/a/1".
            const std::size_t last = i + 1 == levels_.size() ? 0 : 1;
            out += "/" + (l.node->is_array() ? std::to_string(l.node->size() - last) : JsonPointerToken(l.key));
        }
        return out;
    }

    Json& root_;
    std::vector<Level> levels_;
    std::optional<std::size_t> syntaxAt_;
    std::string syntax_;
    std::string tooDeep_;
    std::string tooBig_;
    std::size_t values_ = 0;
};

}  // namespace

// `out` is written only on success; a failure leaves it untouched and sets `error`.
bool ParseJsonText(const std::string& text, const std::string& display, nlohmann::json& out, std::string& error) {
    // The parser takes a NUL byte for the end of the text, so what follows it would be dropped unseen.
    if (const auto nul = text.find('\0'); nul != std::string::npos) {
        const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1;
        const auto lineStart = text.rfind('\n', nul);
        const auto column = nul - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
        error = display + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": a NUL byte, which JSON text cannot hold";
        return false;
    }
    nlohmann::json doc;
    BoundedDomBuilder builder(doc);
    bool ok = false;
    try {
        // The last two arguments refuse text after the document's end and skip comments.
        ok = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        // Syntax errors come through parse_error instead; this takes what is thrown while
        // building, such as a failed allocation.
        error = display + ": " + e.what();
        return false;
    }
    if (ok) {
        out = std::move(doc);
        return true;
    }
    if (!builder.tooDeep().empty()) {
        error = display + ": " + builder.tooDeep();
        return false;
    }
    // nlohmann counts the byte it stopped at from 1.
    const std::size_t at = builder.syntaxAt().value_or(0);
    const std::size_t stop = std::min<std::size_t>(at == 0 ? 0 : at - 1, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < stop; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    std::string reason = builder.syntax();
    if (auto p = reason.find("parse error"); p != std::string::npos)
        if (auto colon = reason.find(": ", p); colon != std::string::npos) reason = reason.substr(colon + 2);
    error = display + ": line " + std::to_string(line) + ", column " + std::to_string(stop - lineStart + 1) + ": " +
            reason;
    return false;
}

bool ReadJsonFile(const fs::path& file, const std::string& display, nlohmann::json& out, std::string& error) {
    const auto size = Content().Size(file);
    if (!size) {
        error = display + ": no such file";
        return false;
    }
    // Exactly 16 MB still passes. The shift by 20 below turns the byte limit into megabytes for
    // the message.
    if (*size > kMaxContentBytes) {
        error = display + ": " + std::to_string(*size) + " bytes, more than a content file may hold (" +
                std::to_string(kMaxContentBytes >> 20) + " MB)";
        return false;
    }
    std::string text;
    if (!Content().Read(file, text)) {
        error = display + ": cannot be read";
        return false;
    }
    return ParseJsonText(text, display, out, error);
}

// "~" has to be escaped too, as it introduces the escapes. Going character by character keeps the
// "~" of a new "~1" from being escaped again: "a~/b" gives "a~0~1b".
std::string JsonPointerToken(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace cl
