#include "platform/scene/ContentFile.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace cl {

namespace fs = std::filesystem;

std::string ContentDisplayPath(const fs::path& contentRoot, const fs::path& file) {
    if (contentRoot.empty()) return file.generic_string();
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(contentRoot, ec);
    const fs::path full = ec ? file : fs::weakly_canonical(file, ec);
    if (ec) return file.generic_string();
    const fs::path rel = full.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return file.generic_string();
    return "content/" + rel.generic_string();
}

bool ParseJsonText(const std::string& text, const std::string& display, nlohmann::json& out, std::string& error) {
    try {
        out = nlohmann::json::parse(text, nullptr, true, true);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann counts the byte it stopped at from 1.
        const std::size_t stop = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        std::size_t line = 1, lineStart = 0;
        for (std::size_t i = 0; i < stop; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        std::string reason = e.what();
        if (auto at = reason.find("parse error"); at != std::string::npos)
            if (auto colon = reason.find(": ", at); colon != std::string::npos) reason = reason.substr(colon + 2);
        error = display + ": line " + std::to_string(line) + ", column " + std::to_string(stop - lineStart + 1) + ": " +
                reason;
        return false;
    } catch (const std::exception& e) {
        error = display + ": " + e.what();
        return false;
    }
}

bool ReadJsonFile(const fs::path& file, const std::string& display, nlohmann::json& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = display + ": no such file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = display + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str(), display, out, error);
}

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
