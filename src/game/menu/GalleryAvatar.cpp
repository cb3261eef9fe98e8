#include "menu/GalleryAvatar.hpp"

#include <functional>

#include "platform/Assets.hpp"
#include "platform/codec/Base64.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

namespace {
// Base64 of the largest file the limits let in, with room for its padding.
constexpr std::size_t kMaxTagChars = ((32u << 20) + 2) / 3 * 4;
}  // namespace

cl::PictureLimits GalleryAvatar::Limits() { return cl::PictureLimits{}; }

std::string GalleryAvatar::Encode(const cl::Picture& picture) { return cl::EncodeBase64(cl::EncodePng(picture)); }

cl::Texture* GalleryAvatar::TextureOf(cl::AssetLibrary& assets, std::string_view base64, std::string& error) {
    // Named after the text, so the same picture shown again reuses its texture.
    const std::string name = "gallery avatar " + std::to_string(std::hash<std::string_view>{}(base64));
    if (auto* known = assets.Get<cl::Texture>(name)) return known;
    if (base64.size() > kMaxTagChars) {
        error = "it is longer than any picture the game stores";
        return nullptr;
    }
    auto bytes = cl::DecodeBase64(base64);
    if (!bytes) {
        error = "it is not Base64 text";
        return nullptr;
    }
    auto picture = cl::DecodePicture(*bytes, Limits(), error);
    if (!picture) return nullptr;
    return static_cast<cl::Texture*>(assets.Add(cl::Texture::Kind, cl::PictureTexture(name, std::move(*picture))));
}

}  // namespace coachline
