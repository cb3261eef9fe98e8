#pragma once
#include "platform/content/ContentReader.hpp"

namespace coachline {

// The content read through SDL_RWops, as an APK's must be: SDL_RWFromFile opens a path below
// the package's assets there (with "" as the content root) and a file here. A folder lists
// through the file system here; an APK's cannot be listed this way, so there it lists
// nothing (only the content check lists a folder).
class SdlContentReader final : public cl::ContentReader {
public:
    std::optional<std::uintmax_t> Size(const std::filesystem::path& file) const override;
    bool Read(const std::filesystem::path& file, std::string& bytes) const override;
    std::vector<std::filesystem::path> List(const std::filesystem::path& folder) const override;
};

}  // namespace coachline
