#pragma once
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace coachline {

// Saves the bound framebuffer as a PNG; its pixel buffers are kept for the next shot.
class ScreenCapture {
public:
    // Reads width x height pixels (call before the swap) and writes them; false with the reason.
    bool Save(const std::filesystem::path& file, int width, int height, std::string& error);
    // coachline-YYYYmmdd-HHMMSS.png, in local time.
    static std::string TimestampedName(std::time_t now);

private:
    std::vector<unsigned char> pixels_;
    std::vector<unsigned char> image_;
};

}  // namespace coachline
