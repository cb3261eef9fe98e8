/*
 * Splits one script line into words and turns single words into typed values, then does the
 * reverse and writes numbers and text as script source. Tokenise records on each token whether it
 * was quoted, and the parsers refuse quoted tokens, so "5" in quotes stays text where a bare 5 is
 * a number. The parsers answer with an empty optional, while Tokenise and SplitClassMember return
 * false and fill an error text. No state is kept between calls.
 */
#include "app/scenario/Token.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace coachline::scenario {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

// On false, `out.tokens` may hold the words read before the bad quote and `out.text` has not been
// updated, so use neither.
bool Tokenise(std::string_view line, TokenisedLine& out, std::string& error) {
    out.tokens.clear();
    std::size_t i = 0;
    std::size_t contentEnd = line.size();
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a token would begin, so `a#b` stays one word. In `click #red[0]` the
        // mark is kept because a token came before it and no blank follows.
        const bool commentMark = line[i] == '#' && (out.tokens.empty() || i + 1 == line.size() || IsBlank(line[i + 1]));
        if (commentMark) {
            contentEnd = i;
            break;
        }
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character is kept as it is: `\n` inside quotes
                // stays two characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                    continue;
                }
                t.text += c;
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            if (i < line.size() && !IsBlank(line[i])) {
                error = "a blank must follow the closing quote";
                return false;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                if (line[i] == '"') {
                    error = "a quote inside a word: put the whole text in quotes";
                    return false;
                }
                t.text += line[i++];
            }
        }
        out.tokens.push_back(std::move(t));
    }
    std::size_t b = 0;
    while (b < contentEnd && IsBlank(line[b])) ++b;
    while (contentEnd > b && IsBlank(line[contentEnd - 1])) --contentEnd;
    out.text = std::string(line.substr(b, contentEnd - b));
    return true;
}

std::optional<int> ParseInt(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    std::string_view s = t.text;
    // from_chars does not accept a leading plus, so it is dropped first.
    if (s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be consumed: `12px` stops early and is refused, as is a value too large
    // for an int.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseNumber(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    std::string_view s = t.text;
    if (s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads `inf` and `nan`, which the finite test turns away.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(const Token& t, std::string_view yes, std::string_view no) {
    if (t.quoted) return std::nullopt;
    if (t.text == yes) return true;
    if (t.text == no) return false;
    return std::nullopt;
}

bool SplitClassMember(const Token& t, std::string& type, std::string& member, std::string& error) {
    // Only the first dot splits, so `A.b.c` gives `A` and `b.c`.
    const auto dot = t.text.find('.');
    if (t.quoted || dot == std::string::npos || dot == 0 || dot + 1 == t.text.size()) {
        error = "expected Class.name, found '" + t.text + "'";
        return false;
    }
    type = t.text.substr(0, dot);
    member = t.text.substr(dot + 1);
    return true;
}

std::string FormatNumber(double v) {
    // A value read from a float field prints as the float it is, not as its double expansion.
    const bool isFloat = static_cast<double>(static_cast<float>(v)) == v;
    char buf[32];
    // Whole numbers read as such: 100, not 1e+02.
    if (std::floor(v) == v && std::fabs(v) < 1e15) {
        // Negative zero compares equal to 0 and prints without its sign.
        std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
        return buf;
    }
    // Tries more digits until the text reads back equal. The float 0.1f is 0.10000000149 as a
    // double, yet "0.1" already reads back as the same float, so the loop stops at one digit.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        const double back = std::strtod(buf, nullptr);
        if (back == v || (isFloat && static_cast<float>(back) == static_cast<float>(v))) break;
    }
    return buf;
}

std::string Quote(std::string_view text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace coachline::scenario
