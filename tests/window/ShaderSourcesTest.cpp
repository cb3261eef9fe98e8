#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "desktop/GlProgram.hpp"
#include "desktop/InsetProgram.hpp"
#include "desktop/ShaderSources.hpp"
#include "desktop/SurfaceVariant.hpp"

namespace coachline {
namespace {

constexpr int kNoContext = 77;

// Builds every program the scene pass can ask for in a hidden window's OpenGL ES 3.0 context
// (SDL's offscreen driver on the build machines); each one that fails is named on stderr.
// Returns 0 when all build, 1 when one did not, kNoContext where no context is to be had.
int BuildEveryProgram() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return kNoContext;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("shaders", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) return kNoContext;
    SDL_GL_MakeCurrent(window, gl);
    int failed = 0;
    const auto check = [&](bool built, const std::string& what, const std::string& error) {
        if (built) return;
        std::fprintf(stderr, "%s: %s\n", what.c_str(), error.c_str());
        ++failed;
    };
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
                check(program.Build(SceneVertexSource(v), SceneFragmentSource(v), error),
                      "kind " + std::to_string(kind) + ", fog " + std::to_string(static_cast<int>(fog)) + ", needs " +
                          std::to_string(bits),
                      error);
            }
    GlProgram depth, cover;
    InsetProgram inset;
    std::string error;
    check(depth.Build(DepthVertexSource(), DepthFragmentSource(), error), "the sun's map", error);
    check(cover.Build(CoverVertexSource(), DepthFragmentSource(), error), "the inset cover", error);
    check(inset.Build(error), "the inset program", error);
    return failed == 0 ? 0 : 1;
}

// The scene programs share their chunks of text; a chunk that breaks one feature's or one
// kind's program shows only where a scene draws that variant, so every variant is built here.
// In a child process: the GL driver keeps allocations until the process ends, which the
// sanitizer build's leak check would lay at the test's door.
TEST(ScenePrograms, EveryVariantBuilds) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(BuildEveryProgram());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) == kNoContext) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the programs named above did not build";
}

}  // namespace
}  // namespace coachline
