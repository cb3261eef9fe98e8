#pragma once
#include <GLES3/gl3.h>

#include <cstddef>
#include <string>

#include "desktop/GlGeneration.hpp"
#include "desktop/GlProgram.hpp"

struct ImDrawCmd;
struct ImDrawData;

namespace coachline {

// Draws Dear ImGui's lists with one GLSL ES 3.00 program, one vertex and one index buffer
// reused every frame, and a scissor rect per command.
class ImGuiGlesRenderer {
public:
    ImGuiGlesRenderer() = default;
    ~ImGuiGlesRenderer();
    ImGuiGlesRenderer(const ImGuiGlesRenderer&) = delete;
    ImGuiGlesRenderer& operator=(const ImGuiGlesRenderer&) = delete;

    // Builds the program and uploads the current font atlas; false with the reason.
    bool Init(std::string& error);
    // Uploads the font atlas again after fonts were added.
    void RebuildFonts();
    // Commands drawn with `plainTexture` (a white texel) skip the texture and draw their colour;
    // `exactTexture` is laid texel on pixel and read without filtering.
    void Render(const ImDrawData* data, GLuint plainTexture = 0, GLuint exactTexture = 0);
    std::size_t lastDrawCalls() const { return drawCalls_; }
    std::size_t lastTriangles() const { return triangles_; }

private:
    // The frame's GL state as commands change it: the program and the texture in use.
    struct Bound {
        GLuint plainTexture, exactTexture;  // as Render was given them
        bool plainInUse = false;
        bool exactInUse = false;
        GLuint texture = 0;
    };
    // Blending, the scissor, the projection of the display onto both programs, the buffers.
    void SetUpState(const ImDrawData& data, int fbWidth, int fbHeight);
    // One command of the bound lists, in its clip rect.
    void DrawCommand(const ImDrawCmd& cmd, const ImDrawData& data, int fbHeight, Bound& bound);

    GlProgram program_;
    GLint projection_ = -1;
    GLint texture_ = -1;
    GlProgram plain_;
    GLint plainProjection_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint fontTexture_ = 0;
    GLuint clampSampler_ = 0;  // sprites are cut from atlases: never wrap into a neighbour
    GLuint exactSampler_ = 0;
    std::size_t drawCalls_ = 0;
    std::size_t triangles_ = 0;
    GlStamp names_;
};

}  // namespace coachline
