#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace cl {

// How messages name a content file: "content/scenes/level.scene.json" for a file below
// the content root, whatever that folder is called; other files as given.
std::string ContentDisplayPath(const std::filesystem::path& contentRoot, const std::filesystem::path& file);

// Deeper nesting than this is refused while reading, before it costs memory or stack.
inline constexpr std::size_t kMaxJsonDepth = 128;
// A content file bigger than this is refused before it is read (the biggest scene is a few MB),
// and one holding more values than this (numbers, strings, objects, arrays: the level scene
// holds about 90000) while it is read, so a hostile file costs little time or memory.
inline constexpr std::uintmax_t kMaxContentBytes = 16u << 20;
inline constexpr std::size_t kMaxJsonValues = 400000;

// Reads a JSON file (comments allowed). On failure `error` is one line naming `display`,
// with the line and column of a syntax error, or the pointer where nesting went too deep.
bool ReadJsonFile(const std::filesystem::path& file, const std::string& display, nlohmann::json& out,
                  std::string& error);
bool ParseJsonText(const std::string& text, const std::string& display, nlohmann::json& out, std::string& error);

// One key as a JSON pointer token: "a/b" reads "a~1b".
std::string JsonPointerToken(std::string_view key);

}  // namespace cl
