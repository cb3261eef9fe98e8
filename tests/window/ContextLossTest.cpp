#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/App.hpp"
#include "desktop/DesktopWindow.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/Picture.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

namespace fs = std::filesystem;

// How far two shots of the same frame are apart: the largest difference of a channel and
// the share of pixels with any difference of more than 2.
struct Difference {
    int largest = 0;
    double share = 0.0;
};

Difference Compare(const cl::Picture& a, const cl::Picture& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height) return {255, 1.0};
    std::size_t off = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        d.largest = std::max(d.largest, most);
        if (most > 2) ++off;
    }
    d.share = static_cast<double>(off) / static_cast<double>(a.rgba.size() / 4);
    return d;
}

// The game at a window, on the shipped content, in the menu or a level.
class GlContextLoss : public ::testing::Test {
protected:
    void SetUp() override {
        shots_ = fs::temp_directory_path() / ("coachline-context-" + std::to_string(getpid()));
        fs::create_directories(shots_);
        AppOptions o;
        o.contentRoot = COACHLINE_SOURCE_DIR "/content";
        o.inMemoryStore = true;
        o.quiet = true;
        app_ = std::make_unique<App>(o);
        std::string error;
        ASSERT_TRUE(app_->Boot(error)) << error;
        app_->engine().screen.width = 640;
        app_->engine().screen.height = 360;
        DesktopWindow::Options w;
        w.width = 640;
        w.height = 360;
        w.vsync = false;
        w.player = false;
        w.resizable = false;
        auto window = DesktopWindow::Open(*app_, w, error);
        if (!window) GTEST_SKIP() << error;
        window_ = window.get();
        app_->SetPresenter(std::move(window));
        ASSERT_TRUE(app_->Start());
    }
    void TearDown() override {
        app_.reset();
        if (!HasFailure()) fs::remove_all(shots_);
    }

    cl::Picture Shot(const std::string& name) {
        std::string error;
        const fs::path file = shots_ / (name + ".png");
        EXPECT_TRUE(window_->Screenshot(file, error)) << error;
        auto picture = cl::ReadPicture(file, {}, error);
        EXPECT_TRUE(picture) << error;
        return picture.value_or(cl::Picture{});
    }

    fs::path shots_;
    std::unique_ptr<App> app_;
    DesktopWindow* window_ = nullptr;
};

void PushEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The context goes, as a phone takes it: by the game's own word, by the return to the
// foreground after it went while away, or by SDL making a new context behind the window's
// back (Android, when the old one cannot be had again) and saying so. Each time every
// texture, mesh, program, shadow map, baked label and the font is made again from the scene
// as it stands, and the frame looks as it did, with no scene loaded again.
TEST_F(GlContextLoss, TheFrameIsDrawnAgainAsItWasFromTheLoadedScene) {
    const struct Way {
        const char* what;
        Uint32 first;  // an event before the frame is shot, or 0
        std::function<void(App&, DesktopWindow&)> lose;
    } kWays[] = {
        {"lost and restored by the game", 0,
         [](App& app, DesktopWindow& window) {
             app.ContextLost();
             EXPECT_TRUE(window.contextLost());
             std::string error;
             EXPECT_FALSE(window.Screenshot("/nonexistent/never.png", error));
             window.Present();  // nothing is drawn, and nothing breaks
             app.ContextRestored();
         }},
        // Going away pauses a level: the paused frame is the one to come back to.
        {"lost while away, made again on the return", SDL_APP_WILLENTERBACKGROUND,
         [](App& app, DesktopWindow& window) {
             app.ContextLost();
             PushEvent(SDL_APP_DIDENTERFOREGROUND);
             window.Present();
         }},
        // As SDL does on Android: a new context made current and the reset said, the old one
        // left to the window.
        {"made anew by SDL behind the window's back", 0,
         [](App&, DesktopWindow& window) {
             ASSERT_TRUE(SDL_GL_CreateContext(SDL_GL_GetCurrentWindow())) << SDL_GetError();
             PushEvent(SDL_RENDER_DEVICE_RESET);
             window.Present();
         }},
    };
    for (const int scene : {kMenuScene, kLevelScene}) {
        if (scene == kLevelScene) {
            ASSERT_TRUE(app_->engine().LoadSceneNow(kLevelScene));
            app_->Frames(30);
        }
        const auto loads = app_->engine().sceneLoads();
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(scene == kMenuScene ? "menu: " : "level: ") + way.what);
            if (way.first) {
                PushEvent(way.first);
                window_->Present();
            }
            const cl::Picture before = Shot("before");
            way.lose(*app_, *window_);
            ASSERT_FALSE(window_->contextLost());
            const cl::Picture after = Shot("after");
            const Difference d = Compare(before, after);
            EXPECT_LE(d.share, 0.001) << "pixels changed: " << d.share * 100 << "%, by up to " << d.largest;
            EXPECT_EQ(app_->engine().sceneLoads(), loads) << "the scene was not loaded again";
            app_->Frames(2);  // the game goes on drawing
        }
    }
}

}  // namespace
}  // namespace coachline
