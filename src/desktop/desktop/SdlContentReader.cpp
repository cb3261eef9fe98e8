#include "desktop/SdlContentReader.hpp"

#include <SDL.h>

#include <memory>

namespace coachline {

namespace fs = std::filesystem;

namespace {

struct CloseRw {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using Rw = std::unique_ptr<SDL_RWops, CloseRw>;

// The file opened for reading, or none. A folder opens as a file with the C library, so it is
// refused first where there are folders to refuse.
Rw Open(const fs::path& file) {
#ifndef __ANDROID__
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
#endif
    return Rw(SDL_RWFromFile(file.string().c_str(), "rb"));
}

}  // namespace

std::optional<std::uintmax_t> SdlContentReader::Size(const fs::path& file) const {
    const Rw rw = Open(file);
    const Sint64 size = rw ? SDL_RWsize(rw.get()) : -1;
    if (size < 0) return std::nullopt;
    return static_cast<std::uintmax_t>(size);
}

bool SdlContentReader::Read(const fs::path& file, std::string& bytes) const {
    const Rw rw = Open(file);
    const Sint64 size = rw ? SDL_RWsize(rw.get()) : -1;
    if (size < 0) return false;
    bytes.assign(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const std::size_t n = SDL_RWread(rw.get(), bytes.data() + got, 1, bytes.size() - got);
        if (n == 0) return false;
        got += n;
    }
    return true;
}

std::vector<fs::path> SdlContentReader::List(const fs::path& folder) const {
#ifdef __ANDROID__
    (void)folder;
    return {};
#else
    return cl::FileContentReader().List(folder);
#endif
}

}  // namespace coachline
