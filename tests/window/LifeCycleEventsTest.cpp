#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopWindow.hpp"
#include "desktop/TextureCache.hpp"
#include "platform/Engine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {
namespace {

// A host with an empty engine that counts the life-cycle notices the window passes on.
struct CountingHost : GameHost {
    cl::Engine engine_;
    std::unique_ptr<cl::ProgressStore> store_ = cl::ProgressStore::OpenInMemory(engine_.log());
    cl::LocalAdNetwork ads_{engine_.log()};
    cl::EventSystem ui_{engine_};
    std::filesystem::path content_ = COACHLINE_SOURCE_DIR "/content";
    std::vector<cl::StaticValue> statics_;
    int backgrounds = 0, foregrounds = 0, terminations = 0;

    CountingHost() { engine_.log().SetEcho(nullptr); }
    cl::Engine& engine() override { return engine_; }
    cl::ProgressStore& store() override { return *store_; }
    cl::LocalAdNetwork& ads() override { return ads_; }
    cl::EventSystem& ui() override { return ui_; }
    const std::filesystem::path& contentRoot() const override { return content_; }
    const std::vector<cl::StaticValue>& statics() const override { return statics_; }
    double realTime() const override { return 0.0; }
    bool Start() override { return true; }
    void Frame() override {}
    void Frame(float) override {}
    void SetPresenter(std::unique_ptr<FramePresenter>) override {}
    bool Autopilot(bool, std::string&) override { return false; }
    void EnterBackground() override { ++backgrounds; }
    void EnterForeground() override { ++foregrounds; }
    void Terminating() override { ++terminations; }
};

// The game's window under SDL's offscreen driver or Xvfb; skipped where no context is to be had.
class GlContextWindow : public ::testing::Test {
protected:
    void SetUp() override { Open(false); }
    void Open(bool touchOnly) {
        window_.reset();
        host_.engine_.screen.touchOnly = touchOnly;
        DesktopWindow::Options o;
        o.width = 64;
        o.height = 36;
        o.vsync = false;
        std::string error;
        window_ = DesktopWindow::Open(host_, o, error);
        if (!window_) GTEST_SKIP() << error;
        window_->Present();  // the window's own first events
        host_.backgrounds = host_.foregrounds = host_.terminations = 0;
    }
    void Push(SDL_Event e) {
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window_->Present();
    }
    void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
        Push(e);
    }

    CountingHost host_;
    std::unique_ptr<DesktopWindow> window_;
};

// The phone's notices and the desktop's minimise and focus each reach the game as the one
// pair of background and foreground; the end of the process is passed on and closes.
TEST_F(GlContextWindow, LifeCycleNoticesReachTheGame) {
    const struct {
        Uint32 type;
        Uint8 windowEvent;
        int backgrounds, foregrounds;
    } kSteps[] = {
        {SDL_APP_WILLENTERBACKGROUND, 0, 1, 0},
        {SDL_APP_DIDENTERFOREGROUND, 0, 1, 1},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, 2, 1},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, 2, 2},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, 3, 2},
        // Focus while still minimised is no return: nothing is seen yet.
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, 3, 2},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, 3, 3},
        {SDL_APP_LOWMEMORY, 0, 3, 3},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE("event " + std::to_string(step.type) + "/" + std::to_string(step.windowEvent));
        Push(step.type, step.windowEvent);
        EXPECT_EQ(host_.backgrounds, step.backgrounds);
        EXPECT_EQ(host_.foregrounds, step.foregrounds);
    }
    EXPECT_FALSE(window_->closeRequested());
    Push(SDL_APP_TERMINATING);
    EXPECT_EQ(host_.terminations, 1);
    EXPECT_TRUE(window_->closeRequested());
}

// Low memory lets every texture go; each is made again, whole, when next drawn.
TEST_F(GlContextWindow, DroppedTexturesAreMadeAgainOnUse) {
    TextureCache cache(host_.content_, host_.engine_.log());
    cl::Texture picked("picked");
    picked.width = picked.height = 2;
    picked.pixels.assign(16, 200);
    picked.serial = 7;
    const GLuint before = cache.Get(picked);
    ASSERT_NE(before, 0u);
    ASSERT_EQ(cache.held(), 1u);
    cache.Drop();
    EXPECT_EQ(cache.held(), 0u);
    EXPECT_EQ(glIsTexture(before), GL_FALSE) << "the memory goes back to the driver";
    const GLuint after = cache.Get(picked);
    EXPECT_EQ(glIsTexture(after), GL_TRUE);
    EXPECT_EQ(cache.Size(picked).x, 2);
    EXPECT_NE(after, cache.White());
}

// Fingers alone: a click is a finger's down and up, a mouse moving with no button down is
// nothing, and no key reaches the game; with a mouse and keys, both do.
TEST_F(GlContextWindow, TouchOnlyReadsTheMouseAsAFingerAndNoKeys) {
    for (const bool touchOnly : {false, true}) {
        SCOPED_TRACE(touchOnly ? "touch only" : "mouse and keys");
        auto keys = std::make_shared<cl::Keyboard>();
        host_.engine_.Provide(keys);
        Open(touchOnly);
        host_.ui_.DispatchPosted();
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 20;
        e.motion.y = 10;
        Push(e);
        EXPECT_EQ(host_.ui_.posted(), touchOnly ? 0u : 1u) << "a hover";
        host_.ui_.DispatchPosted();
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e = {};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 20;
            e.button.y = 10;
            Push(e);
        }
        EXPECT_EQ(host_.ui_.posted(), 2u) << "the click's down and up";
        host_.ui_.DispatchPosted();
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = SDL_SCANCODE_W;
        e.key.keysym.sym = SDLK_w;
        Push(e);
        EXPECT_EQ(keys->Held("W"), !touchOnly);
    }
}

}  // namespace
}  // namespace coachline
