/*
 * Turns a texture's content file into pixels, cheapest check first: the file's size, its bytes,
 * the size in its header, the match with the texture's declaration, then the decode. The step that
 * fails gives the reason, and the texture's place is put in front of it to make one line. The
 * library check sends each texture without pixels of its own down the same path and keeps just the
 * error lines.
 */
#include "platform/codec/TextureFile.hpp"

#include "platform/Assets.hpp"
#include "platform/content/ContentReader.hpp"
#include "platform/render/Render.hpp"

namespace cl {

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// The picture file's bytes through the content reader, refused unread when it is too big.
std::optional<std::vector<unsigned char>> ReadContentPicture(const std::filesystem::path& file,
                                                             const PictureLimits& limits, std::string& error) {
    const auto size = Content().Size(file);
    if (!size) {
        error = "no such file";
        return std::nullopt;
    }
    if (*size > limits.maxFileBytes) {
        // Shifting by 20 turns bytes into whole megabytes, so the default limit of 32u << 20 reads
        // as 32 MB.
        error = "the file is larger than " + std::to_string(limits.maxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::string bytes;
    if (!Content().Read(file, bytes)) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace

std::optional<Picture> ReadTextureFile(const Texture& texture, const std::filesystem::path& contentRoot,
                                       std::string& error, const PictureLimits& limits) {
    const std::string at = texture.where.empty() ? "texture '" + texture.name + "'" : texture.where;
    std::string why;
    const auto bytes = ReadContentPicture(contentRoot / texture.file, limits, why);
    // Without bytes the header is not looked at, so why still holds the reason from the file step.
    const auto size = bytes ? ReadPictureSize(*bytes, limits, why) : std::nullopt;
    if (!size) {
        error = at + "/file: " + texture.file + ": " + why;
        return std::nullopt;
    }
    // A declared size of 0 leaves that side to the file.
    const bool widthDiffers = texture.width > 0 && texture.width != size->width;
    // A texture declaring 512 x 0 accepts a 512 x 256 file. When both sides differ, the error
    // names the width.
    const bool heightDiffers = texture.height > 0 && texture.height != size->height;
    if (widthDiffers || heightDiffers) {
        error = at + (widthDiffers ? "/width" : "/height") + ": declares " + SizeText(texture.width, texture.height) +
                " pixels, but " + texture.file + " is " + SizeText(size->width, size->height);
        return std::nullopt;
    }
    auto picture = DecodePicture(*bytes, limits, why);
    if (!picture) error = at + "/file: " + texture.file + ": " + why;
    return picture;
}

void CheckTextureFiles(const AssetLibrary& assets, std::vector<std::string>& errors) {
    auto kind = assets.all().find(Texture::Kind);
    if (kind == assets.all().end()) return;
    // The cast is unchecked: it relies on the assets under Texture::Kind being Texture objects.
    for (const auto& [name, asset] : kind->second) {
        const auto& texture = static_cast<const Texture&>(*asset);
        if (!texture.pixels.empty()) continue;  // made at run time, no file
        std::string error;
        if (!ReadTextureFile(texture, assets.contentRoot, error)) errors.push_back(error);
    }
}

}  // namespace cl
