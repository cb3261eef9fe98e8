#include <gtest/gtest.h>

#include <memory>

#include "desktop/WindowPlacement.hpp"
#include "platform/Log.hpp"
#include "platform/store/ProgressStore.hpp"

namespace coachline {
namespace {

// The window fits the screen it opens on, keeping its shape, with room for its frame.
TEST(WindowPlacement, ShrinksToTheScreenKeepingItsShape) {
    const struct {
        int screenW, screenH;
        int width, height;
    } cases[] = {
        {1920, 1080, 1280, 720},  // room to spare: as asked
        {1024, 768, 1008, 567},   // the 4:3 screen that cut it off: 1008 wide, still 16:9
        {1366, 768, 1252, 704},   // a laptop's panel, less the taskbar's room
        {600, 400, 640, 360},     // never below a playable size
        {0, 0, 1280, 720},        // an unknown screen changes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenW);
        WindowPlacement p;
        p.FitInto(c.screenW, c.screenH);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
}

TEST(WindowPlacement, KeepsTheSizeAndFullScreenTheWindowWasLeftIn) {
    cl::Log log;
    log.SetEcho(nullptr);
    auto store = cl::ProgressStore::OpenInMemory(log);
    WindowPlacement first;
    first.Restore(*store);
    EXPECT_EQ(first.width, 1280) << "nothing saved: the game's own size";
    EXPECT_FALSE(first.fullscreen);
    first.width = 1600;
    first.height = 900;
    first.fullscreen = true;
    first.Save(*store);
    WindowPlacement next;
    next.Restore(*store);
    EXPECT_EQ(next.width, 1600);
    EXPECT_EQ(next.height, 900);
    EXPECT_TRUE(next.fullscreen);

    // A saved size no window could have is not put back.
    store->SetInt(WindowPlacement::kWidthKey, 12);
    WindowPlacement broken;
    broken.Restore(*store);
    EXPECT_EQ(broken.width, 1280);
    EXPECT_EQ(broken.height, 720);
}

}  // namespace
}  // namespace coachline
