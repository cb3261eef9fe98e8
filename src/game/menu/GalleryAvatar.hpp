#pragma once
#include <string>
#include <string_view>

#include "platform/codec/Picture.hpp"

namespace cl {
class AssetLibrary;
class Texture;
}  // namespace cl

namespace coachline {

// The owner's avatar picked from the player's pictures: kept under "tag" as the Base64 text
// of a PNG file, and shown through a texture made from it.
class GalleryAvatar {
public:
    static constexpr const char* kKey = "tag";
    // The side a picked picture is scaled down to before it is stored.
    static constexpr int kSize = 256;
    // Outside files and stored text are decoded only within these.
    static cl::PictureLimits Limits();

    // The picture as the Base64 text of its PNG file.
    static std::string Encode(const cl::Picture& picture);
    // The texture of a stored text, made once per text and kept for the run; null with the
    // reason when the text is not Base64 or not a PNG or JPEG picture.
    static cl::Texture* TextureOf(cl::AssetLibrary& assets, std::string_view base64, std::string& error);
};

}  // namespace coachline
