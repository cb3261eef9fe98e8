#pragma once
#include <filesystem>
#include <string>

namespace cl {

// What a sound file's header says: enough to tell that it decodes and how long it lasts.
struct ClipFileInfo {
    int channels = 0;
    int sampleRate = 0;
    long long frames = 0;
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Reads a WAV (PCM) or Ogg Vorbis file's header; false with the reason when it is neither
// or cannot be read.
bool ReadClipFile(const std::filesystem::path& file, ClipFileInfo& info, std::string& error);

}  // namespace cl
