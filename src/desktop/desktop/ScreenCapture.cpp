/*
 * Reads the bound framebuffer back as RGBA, turns it into a top-down RGB image and writes that as
 * a PNG, with a separate helper that builds a file name from a given time.
 */
#include "desktop/ScreenCapture.hpp"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cstring>

namespace coachline {

bool ScreenCapture::Save(const std::filesystem::path& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing is drawn (the window has no size)";
        return false;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    pixels_.resize(w * h * 4);
    image_.resize(w * h * 3);
    // An alignment of 8 left by other code would pad rows of odd width (3 pixels are 12 bytes,
    // padded to 16) and write past the end of pixels_.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    // GL rows run bottom-up; the alpha of the back buffer means nothing, so it is dropped.
    for (std::size_t y = 0; y < h; ++y) {
        // With h = 4, y = 0 copies GL row 3 and y = 3 copies row 0.
        const unsigned char* src = pixels_.data() + (h - 1 - y) * w * 4;
        unsigned char* dst = image_.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
    }
    const std::string name = file.string();
    if (!stbi_write_png(name.c_str(), width, height, 3, image_.data(), width * 3)) {
        error = "cannot write '" + name + "'";
        return false;
    }
    return true;
}

std::string ScreenCapture::TimestampedName(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "coachline-%Y%m%d-%H%M%S.png", &local);
    return buf;
}

}  // namespace coachline
