/*
 * Turns the draw lists Dear ImGui builds for a frame into GL draw calls. Init compiles a textured
 * and a plain program, makes buffers and samplers and uploads the font atlas; it needs current GL
 * and ImGui contexts and must succeed before Render. Render sets the shared state once, uploads
 * one list at a time and hands its commands to DrawCommand, which switches program, texture or
 * sampler only on a change. A Bound value carries what is in use between commands, so it has to
 * agree with the GL state.
 */
#include "desktop/ImGuiGlesRenderer.hpp"

#include <imgui.h>

#include <cstdint>

namespace coachline {

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Panels, buttons and shapes are one colour each: no texture to read for every pixel.
constexpr const char* kPlainFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace

// The atlas belongs to ImGui's context and not to GL, so its texture id is cleared even when the
// GL names are already gone; otherwise it would keep naming a texture that no longer exists.
ImGuiGlesRenderer::~ImGuiGlesRenderer() {
    if (fontTexture_ && ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
    if (!names_.live()) return;  // gone with their context
    if (fontTexture_) {
        glDeleteTextures(1, &fontTexture_);
        if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
    }
    if (clampSampler_) glDeleteSamplers(1, &clampSampler_);
    if (exactSampler_) glDeleteSamplers(1, &exactSampler_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ImGuiGlesRenderer::Init(std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) {
        error = "UI shader: " + error;
        return false;
    }
    projection_ = program_.Uniform("uProjection");
    texture_ = program_.Uniform("uTexture");
    if (!plain_.Build(kVertex, kPlainFragment, error)) {
        error = "UI shader: " + error;
        return false;
    }
    plainProjection_ = plain_.Uniform("uProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    // The attribute pointers below remember the buffer bound here, so Render can refill `vbo_`
    // list after list without describing the layout again.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, col)));
    glBindVertexArray(0);
    // A sampler bound to the unit overrides the filtering and wrapping of whichever texture is
    // there, so images made elsewhere need no settings of their own.
    glGenSamplers(1, &clampSampler_);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &exactSampler_);
    glSamplerParameteri(exactSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(exactSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(exactSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(exactSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    RebuildFonts();
    return true;
}

void ImGuiGlesRenderer::RebuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // ImGui hands this id back with its commands; DrawCommand undoes the cast to get the GL name.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
}

void ImGuiGlesRenderer::Render(const ImDrawData* data, GLuint plainTexture, GLuint exactTexture) {
    drawCalls_ = 0;
    triangles_ = 0;
    if (!data) return;
    // GL works in pixels: a display of 800 by 600 at scale 2 gives 1600 by 1200. A zero size draws
    // nothing, which also keeps the divisions in SetUpState away from zero.
    const int fbWidth = static_cast<int>(data->DisplaySize.x * data->FramebufferScale.x);
    const int fbHeight = static_cast<int>(data->DisplaySize.y * data->FramebufferScale.y);
    if (fbWidth <= 0 || fbHeight <= 0) return;
    SetUpState(*data, fbWidth, fbHeight);
    // Starts as SetUpState leaves things: the textured program and the clamping sampler in use.
    Bound bound{plainTexture, exactTexture};
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int i = 0; i < list->CmdBuffer.Size; ++i) {
            const ImDrawCmd& cmd = list->CmdBuffer[i];
            if (cmd.UserCallback) {
                // The reset entry is a marker value and not a function, so it must not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            DrawCommand(cmd, *data, fbHeight, bound);
        }
    }
    // Left bound, the sampler would go on overriding the settings of textures that others put on
    // unit 0.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

void ImGuiGlesRenderer::SetUpState(const ImDrawData& data, int fbWidth, int fbHeight) {
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour blends by source alpha, while alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5
    // * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float l = data.DisplayPos.x;
    const float r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y;
    const float b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL reads it. The top maps to 1 and the bottom to -1, which flips
    // ImGui's downward y. For an 800 by 600 display at the origin, (400, 150) gives x = 400 * 2 /
    // 800 - 1 = 0 and y = 1 - 150 * 2 / 600 = 0.5.
    const float projection[16] = {
        2.0f / (r - l),    0, 0,   0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1.0f};
    plain_.Use();
    glUniformMatrix4fv(plainProjection_, 1, GL_FALSE, projection);
    program_.Use();
    glUniform1i(texture_, 0);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding belongs to the bound vertex array, so this has to follow
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler_);
}

void ImGuiGlesRenderer::DrawCommand(const ImDrawCmd& cmd, const ImDrawData& data, int fbHeight, Bound& bound) {
    const ImVec2 clipOffset = data.DisplayPos;
    const ImVec2 clipScale = data.FramebufferScale;
    const ImVec2 lo{(cmd.ClipRect.x - clipOffset.x) * clipScale.x, (cmd.ClipRect.y - clipOffset.y) * clipScale.y};
    const ImVec2 hi{(cmd.ClipRect.z - clipOffset.x) * clipScale.x, (cmd.ClipRect.w - clipOffset.y) * clipScale.y};
    // A negative size is a GL error that would leave the previous command's rect in force.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    // GL measures the scissor from the bottom edge: with a height of 600, a clip from y 100 to 250
    // starts at 600 - 250 = 350 and is 150 high.
    glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(fbHeight - hi.y), static_cast<GLsizei>(hi.x - lo.x),
              static_cast<GLsizei>(hi.y - lo.y));
    const auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID()));
    const bool plain = bound.plainTexture != 0 && texture == bound.plainTexture;
    if (plain != bound.plainInUse) {
        (plain ? plain_ : program_).Use();
        bound.plainInUse = plain;
    }
    // Plain commands leave the texture binding and its record alone, so returning to the same
    // atlas after a panel needs no new bind.
    if (!plain && texture != bound.texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        const bool exact = bound.exactTexture != 0 && texture == bound.exactTexture;
        if (exact != bound.exactInUse) {
            glBindSampler(0, exact ? exactSampler_ : clampSampler_);
            bound.exactInUse = exact;
        }
        bound.texture = texture;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                   sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
    ++drawCalls_;
    triangles_ += cmd.ElemCount / 3;
}

}  // namespace coachline
