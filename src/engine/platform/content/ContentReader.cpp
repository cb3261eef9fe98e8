/*
 * Serves the game's content through one replaceable reader, backed either by the disk or by a map
 * of strings in memory. Callers ask Content() for the current reader, and UseContentReader swaps
 * it and hands the old one back. The memory reader finds files by normalised path text, so its
 * lookups and folder listings depend on adding and asking building that text the same way.
 */
#include "platform/content/ContentReader.hpp"

#include <algorithm>
#include <fstream>

namespace cl {

namespace fs = std::filesystem;

namespace {

// Built on first use, and returned by reference so that UseContentReader can replace the pointer
// itself.
std::shared_ptr<ContentReader>& Current() {
    static std::shared_ptr<ContentReader> reader = std::make_shared<FileContentReader>();
    return reader;
}

std::string Key(const fs::path& file) { return file.lexically_normal().generic_string(); }

}  // namespace

std::optional<std::uintmax_t> FileContentReader::Size(const fs::path& file) const {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    return size;
}

bool FileContentReader::Read(const fs::path& file, std::string& bytes) const {
    const auto size = Size(file);
    if (!size) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // Straight into one string of the file's size: a stream's copy would double the cost.
    bytes.assign(static_cast<std::size_t>(*size), '\0');
    // A file that became shorter after its size was taken fails here, with bytes already
    // overwritten.
    return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

std::vector<fs::path> FileContentReader::List(const fs::path& folder) const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

void MemoryContentReader::Add(const fs::path& file, std::string bytes) { files_[Key(file)] = std::move(bytes); }

void MemoryContentReader::AddFolder(const fs::path& folder, const fs::path& as) {
    FileContentReader disk;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // A file that cannot be read is left out without a word. With folder "data" and as
        // "content", "data/ui/a.png" is stored as "content/ui/a.png".
        std::string bytes;
        if (it->is_regular_file(ec) && disk.Read(it->path(), bytes))
            Add(as / it->path().lexically_relative(folder), std::move(bytes));
    }
}

std::optional<std::uintmax_t> MemoryContentReader::Size(const fs::path& file) const {
    const auto it = files_.find(Key(file));
    if (it == files_.end()) return std::nullopt;
    return it->second.size();
}

bool MemoryContentReader::Read(const fs::path& file, std::string& bytes) const {
    const auto it = files_.find(Key(file));
    if (it == files_.end()) return false;
    bytes = it->second;
    return true;
}

std::vector<fs::path> MemoryContentReader::List(const fs::path& folder) const {
    // Joining with "" ends the prefix in a slash, so listing "ui" does not pick up "ui2/a.png".
    const std::string prefix = Key(folder / "");
    std::vector<fs::path> out;
    // The map is sorted, so the keys sharing the prefix lie together and the first mismatch ends
    // the walk.
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        if (it->first.find('/', prefix.size()) == std::string::npos) out.emplace_back(it->first);
    return out;
}

ContentReader& Content() { return *Current(); }

std::shared_ptr<ContentReader> UseContentReader(std::shared_ptr<ContentReader> reader) {
    // The move leaves the current pointer empty until the next line fills it.
    auto previous = std::move(Current());
    Current() = reader ? std::move(reader) : std::make_shared<FileContentReader>();
    return previous;
}

}  // namespace cl
