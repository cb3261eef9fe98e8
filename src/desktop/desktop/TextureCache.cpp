/*
 * Turns content pictures into GL textures on demand and keeps one entry per picture, failures
 * included, until the cache is dropped. Get and Size share one lookup, which finds the entry or
 * makes it, from a file or from run-time pixels. Both routes flip the rows, end in the same GL
 * setup and fall back to one shared white texel. Each lookup first checks that the GL names still
 * belong to the live context, so the calls need a current one.
 */
#include "desktop/TextureCache.hpp"

#include <cstring>
#include <vector>

#include "platform/Log.hpp"
#include "platform/codec/TextureFile.hpp"
#include "platform/render/Render.hpp"

namespace coachline {

namespace {

GLuint MakeTexture(int width, int height, const unsigned char* rgba, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this line a texture that has none
        // would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

}  // namespace

TextureCache::~TextureCache() {
    Drop();
    if (white_ && names_.live()) glDeleteTextures(1, &white_);
}

void TextureCache::Drop() {
    if (names_.live()) {
        for (auto& [file, t] : byFile_)
            if (t.id != white_) glDeleteTextures(1, &t.id);
    } else {
        // Names from a lost context are not deleted, since the new one may have given the same
        // numbers to other textures.
        white_ = 0;
        names_.Renew();
    }
    byFile_.clear();
}

GLuint TextureCache::White() {
    if (!names_.live()) Drop();
    if (!white_) {
        const unsigned char texel[4] = {255, 255, 255, 255};
        white_ = MakeTexture(1, 1, texel, false);
    }
    return white_;
}

const TextureCache::Loaded& TextureCache::Find(const cl::Texture& t) {
    if (!names_.live()) Drop();
    // A picture made at run time has no file; its serial keys it instead (never a file name).
    const bool made = !t.pixels.empty();
    const std::string key = made ? "\n" + std::to_string(t.serial) : t.file;
    auto it = byFile_.find(key);
    // A failed picture is stored like a good one, so it is not tried again until Drop. The
    // reference returned lasts as long, as growing the map does not move its entries.
    if (it == byFile_.end()) it = byFile_.emplace(key, made ? Upload(t) : Load(t)).first;
    return it->second;
}

TextureCache::Loaded TextureCache::Upload(const cl::Texture& t) {
    const std::size_t row = static_cast<std::size_t>(t.width) * 4;
    // A 2 x 3 picture must hold exactly 2 * 4 * 3 = 24 bytes; with fewer, the row copies below
    // would read past the end.
    if (t.width <= 0 || t.height <= 0 || t.pixels.size() != row * static_cast<std::size_t>(t.height)) {
        log_.Warn("texture '" + t.name + "' holds no whole picture; drawn white");
        return {White(), {1, 1}};
    }
    std::vector<unsigned char> flipped(t.pixels.size());
    for (int y = 0; y < t.height; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(t.height - 1 - y),
                    t.pixels.data() + row * static_cast<std::size_t>(y), row);
    return {MakeTexture(t.width, t.height, flipped.data(), true), {t.width, t.height}};
}

GLuint TextureCache::Get(const cl::Texture& t) { return Find(t).id; }

glm::ivec2 TextureCache::Size(const cl::Texture& t) { return Find(t).size; }

TextureCache::Loaded TextureCache::Load(const cl::Texture& t) {
    // Checked against its declared size and the limits before a pixel is decoded.
    std::string error;
    const auto picture = cl::ReadTextureFile(t, root_, error);
    if (!picture) {
        log_.Warn(error + "; drawn white");
        return {White(), {1, 1}};
    }
    const int width = picture->width, height = picture->height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> flipped(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + row * static_cast<std::size_t>(height - 1 - y),
                    picture->rgba.data() + row * static_cast<std::size_t>(y), row);
    return {MakeTexture(width, height, flipped.data(), true), {width, height}};
}

}  // namespace coachline
