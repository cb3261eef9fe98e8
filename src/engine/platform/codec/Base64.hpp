#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cl {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string EncodeBase64(std::span<const unsigned char> bytes);
// None unless the text is exactly that form: whole quads, only the alphabet, padding only at the end.
std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text);

}  // namespace cl
