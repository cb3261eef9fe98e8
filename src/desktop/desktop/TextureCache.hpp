#pragma once
#include <GLES3/gl3.h>

#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>

#include "desktop/GlGeneration.hpp"

namespace cl {
class Log;
class Texture;
}  // namespace cl

namespace coachline {

// GL textures of the content's PNG files, loaded on first use and kept for the run. Rows
// are stored bottom-up, so uv (0, 0) is the image's bottom left as meshes and sprites expect.
class TextureCache {
public:
    TextureCache(std::filesystem::path contentRoot, cl::Log& log) : root_(std::move(contentRoot)), log_(log) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `t`; a white texel (with one log line) when its file cannot be read.
    GLuint Get(const cl::Texture& t);
    GLuint White();
    // Pixels of the texture as loaded (1 x 1 for the white stand-in).
    glm::ivec2 Size(const cl::Texture& t);
    // Lets every texture go (the device is short of memory, or its context was lost: then
    // the names are only forgotten); each is made again when next asked for. Ids handed out
    // before are spent. A texture asked for in a later context than its own is made again.
    void Drop();
    // Textures made and kept now, the white one aside.
    std::size_t held() const { return byFile_.size(); }

private:
    struct Loaded {
        GLuint id = 0;
        glm::ivec2 size{1, 1};
    };
    const Loaded& Find(const cl::Texture& t);
    Loaded Load(const cl::Texture& t);
    Loaded Upload(const cl::Texture& t);

    std::filesystem::path root_;
    cl::Log& log_;
    std::unordered_map<std::string, Loaded> byFile_;
    GLuint white_ = 0;
    GlStamp names_;
};

}  // namespace coachline
