#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "desktop/GlProgram.hpp"
#include "desktop/InsetProgram.hpp"
#include "desktop/ShaderSources.hpp"
#include "desktop/SurfaceVariant.hpp"

namespace coachline {
namespace {

// A hidden window with an OpenGL ES 3.0 context, where the driver gives one (SDL's offscreen
// driver on the build machines); the test skips where none is to be had.
class GlContext : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("shaders", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
        SDL_GL_MakeCurrent(window_, gl_);
    }
    void TearDown() override {
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
};

// The scene programs share their chunks of text; a chunk that breaks one feature's or one
// kind's program shows only where a scene draws that variant, so every variant is built here.
TEST_F(GlContext, EveryScenePassProgramBuilds) {
    std::set<std::size_t> built;
    for (std::size_t kind = 0; kind < kSurfaceKinds; ++kind)
        for (FogKind fog : {FogKind::None, FogKind::Linear, FogKind::Exponential})
            for (int bits = 0; bits < 32; ++bits) {
                const SurfaceVariant::Needs needs{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                                                  (bits & 16) != 0};
                const SurfaceVariant v = SurfaceVariant::For(static_cast<SurfaceKind>(kind), fog, needs);
                if (!built.insert(v.Index()).second) continue;
                GlProgram program;
                std::string error;
                EXPECT_TRUE(program.Build(SceneVertexSource(v), SceneFragmentSource(v), error))
                    << "kind " << kind << ", fog " << static_cast<int>(fog) << ", needs " << bits << ": " << error;
            }
    GlProgram depth, cover;
    std::string error;
    EXPECT_TRUE(depth.Build(DepthVertexSource(), DepthFragmentSource(), error)) << error;
    EXPECT_TRUE(cover.Build(CoverVertexSource(), DepthFragmentSource(), error)) << error;
    InsetProgram inset;
    EXPECT_TRUE(inset.Build(error)) << error;
}

}  // namespace
}  // namespace coachline
