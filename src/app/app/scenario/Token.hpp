#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coachline::scenario {

// One blank-separated word of a scenario line; quoted text keeps its blanks.
struct Token {
    std::string text;
    bool quoted = false;
    bool operator==(const Token&) const = default;
};

// A line split into tokens, and the line as written without its comment.
struct TokenisedLine {
    std::vector<Token> tokens;
    std::string text;
};

// Splits a line into tokens. A comment starts with a `#` at the start of the line or followed
// by a blank; a `#` glued to a word is a tag reference (`#red[0]`). `\"` and `\\` escape
// inside quotes. False with `error` on an unterminated or misplaced quote.
bool Tokenise(std::string_view line, TokenisedLine& out, std::string& error);

// Literals of the language. Quoted tokens are never numbers or words.
std::optional<int> ParseInt(const Token& t);
std::optional<double> ParseNumber(const Token& t);
std::optional<bool> ParseBool(const Token& t, std::string_view yes = "true", std::string_view no = "false");

// "Class.name" split at its first dot; false with `error` unless both parts are there.
bool SplitClassMember(const Token& t, std::string& type, std::string& member, std::string& error);

// Shortest text that reads back as the same number ("2", "0.25", "1e-05"); a double that
// holds a float reads back as that float.
std::string FormatNumber(double v);
// A token as it would be written in a script: quoted text is quoted again.
std::string Quote(std::string_view text);

}  // namespace coachline::scenario
