/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time, by way of a
 * 24-bit number. Decoding looks characters up in a table built at compile time from the same
 * alphabet that encoding uses, so the two cannot drift apart. Bad input gives no result at all,
 * not the part decoded so far.
 */
#include "platform/codec/Base64.hpp"

#include <array>

namespace cl {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> Values() {
    std::array<int, 256> v{};
    // Zero is the value of 'A', so unused entries need a mark of their own.
    for (int& x : v) x = kNotInAlphabet;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return v;
}
constexpr std::array<int, 256> kValues = Values();

}  // namespace

std::string EncodeBase64(std::span<const unsigned char> bytes) {
    std::string out;
    // Rounds up to whole quads: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap around for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(n >> shift) & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero. The single byte "A" (0x41) becomes 0x410000, whose top two
        // groups are both 16, giving "QQ==".
        const unsigned n = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text) {
    // Empty text passes and decodes to an empty vector, which is not the same as no result.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        // Padding is counted only in the last quad. An '=' anywhere else goes to the table and is
        // refused, as in "Q=Q=".
        if (last) pad = (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=');
        unsigned n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int v = k >= 4 - static_cast<std::size_t>(pad) ? 0 : kValues[static_cast<unsigned char>(text[i + k])];
            if (v == kNotInAlphabet) return std::nullopt;
            n = (n << 6) | static_cast<unsigned>(v);
        }
        // Padding must leave no stray bits: "QQ==" is "A", "QR==" is not Base64.
        if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0)) return std::nullopt;
        out.push_back(static_cast<unsigned char>(n >> 16));
        if (pad < 2) out.push_back(static_cast<unsigned char>((n >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<unsigned char>(n & 0xFF));
    }
    return out;
}

}  // namespace cl
