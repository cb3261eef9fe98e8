#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cl {

class Texture;

// A decoded picture: RGBA rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// What a picture from outside the game may cost; checked before anything is decoded.
struct PictureLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    std::size_t maxFileBytes = 32u << 20;
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size a PNG or JPEG declares, read from its header alone; none, with the reason, for
// anything else or a size beyond the limits.
std::optional<PictureSize> ReadPictureSize(std::span<const unsigned char> bytes, const PictureLimits& limits,
                                           std::string& error);
// PNG or JPEG bytes to pixels; none, with the reason, for anything else, a damaged file or
// one whose declared size is beyond the limits.
std::optional<Picture> DecodePicture(std::span<const unsigned char> bytes, const PictureLimits& limits,
                                     std::string& error);
// A file's bytes, read only when it is a regular file within the limits' size. For the player's
// own pictures (the gallery, a "file://" address); content textures are read through the content reader.
std::optional<std::vector<unsigned char>> ReadPictureFile(const std::filesystem::path& file,
                                                          const PictureLimits& limits, std::string& error);
// The same for a file, which is read only when its size is within the limits.
std::optional<Picture> ReadPicture(const std::filesystem::path& file, const PictureLimits& limits, std::string& error);
// Scaled down (never up), keeping its shape, so neither side exceeds maxSide.
Picture ScaleToFit(const Picture& picture, int maxSide);
// The picture as a PNG file's bytes.
std::vector<unsigned char> EncodePng(const Picture& picture);
// A texture that holds the picture's pixels instead of naming a file.
std::unique_ptr<Texture> PictureTexture(std::string name, Picture picture);

}  // namespace cl
