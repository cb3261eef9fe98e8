#include "platform/audio/ClipFile.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace cl {

namespace {

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// RIFF WAVE: the "fmt " chunk gives the format, the "data" chunk's size the length.
bool ReadWav(std::ifstream& in, ClipFileInfo& info, std::string& error) {
    in.seekg(0, std::ios::end);
    const std::streamoff fileBytes = in.tellg();
    in.seekg(12);
    int bitsPerSample = 0, blockAlign = 0;
    bool haveFormat = false;
    std::array<unsigned char, 8> head{};
    while (in.read(reinterpret_cast<char*>(head.data()), 8)) {
        const std::uint32_t size = Le32(head.data() + 4);
        if (std::memcmp(head.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> fmt{};
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt.data()), 16)) break;
            if (Le16(fmt.data()) != 1) {
                error = "a WAV file that is not PCM (format " + std::to_string(Le16(fmt.data())) + ")";
                return false;
            }
            info.channels = Le16(fmt.data() + 2);
            info.sampleRate = static_cast<int>(Le32(fmt.data() + 4));
            blockAlign = Le16(fmt.data() + 12);
            bitsPerSample = Le16(fmt.data() + 14);
            haveFormat = true;
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            if (!haveFormat) break;
            if (info.channels < 1 || info.sampleRate < 1 || blockAlign < 1 || bitsPerSample < 8) {
                error = "a WAV file with a broken format chunk";
                return false;
            }
            // Measured by the bytes that are there: a header may claim gigabytes it does not hold.
            const std::streamoff present = std::max<std::streamoff>(0, fileBytes - in.tellg());
            info.frames = static_cast<std::int64_t>(std::min<std::streamoff>(size, present)) / blockAlign;
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    error = "a WAV file without its format and data chunks";
    return false;
}

bool ReadOgg(const std::filesystem::path& file, ClipFileInfo& info, std::string& error) {
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_filename(file.string().c_str(), &code, nullptr);
    if (!v) {
        error = "an Ogg file that does not decode as Vorbis (error " + std::to_string(code) + ")";
        return false;
    }
    const stb_vorbis_info vi = stb_vorbis_get_info(v);
    info.channels = vi.channels;
    info.sampleRate = static_cast<int>(vi.sample_rate);
    info.frames = stb_vorbis_stream_length_in_samples(v);
    // The first frame decodes too, so a file whose headers are fine but whose audio is not fails here.
    float** out = nullptr;
    const int got = stb_vorbis_get_frame_float(v, nullptr, &out);
    stb_vorbis_close(v);
    if (info.frames <= 0 || got <= 0) {
        error = "an Ogg Vorbis file without sound";
        return false;
    }
    return true;
}

}  // namespace

bool ReadClipFile(const std::filesystem::path& file, ClipFileInfo& info, std::string& error) {
    info = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no such file";
        return false;
    }
    std::array<char, 12> magic{};
    if (!in.read(magic.data(), 12)) {
        error = "too short for a sound file";
        return false;
    }
    if (std::memcmp(magic.data(), "RIFF", 4) == 0 && std::memcmp(magic.data() + 8, "WAVE", 4) == 0)
        return ReadWav(in, info, error);
    if (std::memcmp(magic.data(), "OggS", 4) == 0) {
        in.close();
        return ReadOgg(file, info, error);
    }
    error = "neither a WAV nor an Ogg Vorbis file";
    return false;
}

}  // namespace cl
