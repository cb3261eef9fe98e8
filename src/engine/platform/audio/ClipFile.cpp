/*
 * Finds out a sound file's format and length from its bytes. ReadClipFile loads the whole file,
 * picks the reader by the leading signature and ignores the file's extension. The WAV reader walks
 * the chunks and computes the length from the size of the sound data; the Ogg reader asks
 * stb_vorbis and decodes one frame as proof. `info` may be partly filled on failure, so it counts
 * only when the result is true.
 */
#include "platform/audio/ClipFile.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/content/ContentReader.hpp"

namespace cl {

namespace {

// Built byte by byte, so the result does not depend on the machine's byte order. The casts come
// before the shifts because a byte shifted by 24 could overflow a signed int.
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// RIFF WAVE: the "fmt " chunk gives the format, the "data" chunk's size the length.
bool ReadWav(const std::string& bytes, ClipFileInfo& info, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t fileBytes = bytes.size();
    // The first chunk comes after "RIFF", a four-byte size and "WAVE".
    std::size_t at = 12;
    int bitsPerSample = 0, blockAlign = 0;
    bool haveFormat = false;
    // Written as a subtraction guarded by the size test, so it cannot wrap below zero. It leaves
    // room for a whole chunk head, and so `at` is at most `fileBytes` after the step of 8.
    while (fileBytes >= 8 && at <= fileBytes - 8) {
        const unsigned char* head = data + at;
        const std::uint32_t size = Le32(head + 4);
        at += 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16 || fileBytes - at < 16) break;
            const unsigned char* fmt = data + at;
            if (Le16(fmt) != 1) {
                error = "a WAV file that is not PCM (format " + std::to_string(Le16(fmt)) + ")";
                return false;
            }
            info.channels = Le16(fmt + 2);
            info.sampleRate = static_cast<int>(Le32(fmt + 4));
            blockAlign = Le16(fmt + 12);
            bitsPerSample = Le16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The length needs the block size from the format chunk, so data that comes first
            // cannot be measured.
            if (!haveFormat) break;
            if (info.channels < 1 || info.sampleRate < 1 || blockAlign < 1 || bitsPerSample < 8) {
                error = "a WAV file with a broken format chunk";
                return false;
            }
            // Measured by the bytes that are there: a header may claim gigabytes it does not hold.
            const std::uint64_t present = fileBytes - at;
            // A frame is one sample for every channel. With 16-bit stereo the block is 4 bytes, so
            // 176400 bytes are 44100 frames, one second at 44100 Hz.
            info.frames = static_cast<long long>(std::min<std::uint64_t>(size, present)) / blockAlign;
            return true;
        }
        // RIFF chunks are padded to an even size, and the pad byte is not counted in `size`: a
        // chunk of 5 bytes takes 6.
        at += static_cast<std::size_t>(size) + (size & 1);
    }
    error = "a WAV file without its format and data chunks";
    return false;
}

bool ReadOgg(const std::string& bytes, ClipFileInfo& info, std::string& error) {
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &code, nullptr);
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
    // The decoder is closed before the result is judged, so both ways out release it. `out` points
    // into the decoder's own memory and is neither freed nor used here.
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
    std::string bytes;
    if (!Content().Read(file, bytes)) {
        error = "no such file";
        return false;
    }
    // Both signature tests and the WAV reader's starting offset need these 12 bytes.
    if (bytes.size() < 12) {
        error = "too short for a sound file";
        return false;
    }
    if (bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0) return ReadWav(bytes, info, error);
    if (bytes.compare(0, 4, "OggS") == 0) return ReadOgg(bytes, info, error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return false;
}

}  // namespace cl
