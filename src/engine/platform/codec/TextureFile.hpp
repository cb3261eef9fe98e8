#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Picture.hpp"

namespace cl {

class AssetLibrary;
class Texture;

// A content texture's picture: its file below the content root, refused before any pixel
// is decoded when its header gives a size beyond the limits or other than the one the
// texture declares. The error is one line: where the texture is defined, and why.
std::optional<Picture> ReadTextureFile(const Texture& texture, const std::filesystem::path& contentRoot,
                                       std::string& error, const PictureLimits& limits = {});

// For validate: one line for each texture of the library whose file is missing, too big,
// of another size than declared or does not decode.
void CheckTextureFiles(const AssetLibrary& assets, std::vector<std::string>& errors);

}  // namespace cl
