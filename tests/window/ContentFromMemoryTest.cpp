/*
 * Runs the whole game twice, once on the content folder and once on a copy of it held in memory,
 * and compares the frames byte for byte. Draw boots a fresh App for each run, shoots the menu and
 * then a level, and gathers log lines that tell of content gone astray. The disk run comes first,
 * since it also shows whether a window can be had at all.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/App.hpp"
#include "desktop/DesktopWindow.hpp"
#include "platform/Engine.hpp"
#include "platform/codec/Picture.hpp"
#include "platform/content/ContentReader.hpp"
#include "platform/ui/TrueTypeMeasure.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

namespace fs = std::filesystem;

struct Shots {
    cl::Picture menu, level;
    std::vector<std::string> warnings;
};

// The menu and a level as the window draws them, on the content below `root`.
Shots Draw(const fs::path& root, const fs::path& folder) {
    // Stays empty when the boot fails or no window opens; the test tells this by the menu having
    // no pixels.
    Shots out;
    AppOptions o;
    o.contentRoot = root;
    o.inMemoryStore = true;
    o.quiet = true;
    App app(o);
    std::string error;
    if (!app.Boot(error)) {
        ADD_FAILURE() << error;
        return out;
    }
    app.engine().screen.width = 640;
    app.engine().screen.height = 360;
    DesktopWindow::Options w;
    w.width = 640;
    w.height = 360;
    w.vsync = false;
    w.player = false;
    w.resizable = false;
    auto window = DesktopWindow::Open(app, w, error);
    if (!window) return out;
    // Taken before the move below: the app owns the window from then on, and the shots still need
    // it.
    DesktopWindow& shown = *window;
    app.SetPresenter(std::move(window));
    EXPECT_TRUE(app.Start());
    const auto shot = [&](const char* name) {
        const fs::path file = folder / name;
        EXPECT_TRUE(shown.Screenshot(file, error)) << error;
        return cl::ReadPicture(file, {}, error).value_or(cl::Picture{});
    };
    app.Frames(5);
    out.menu = shot("menu.png");
    EXPECT_TRUE(app.engine().LoadSceneNow(kLevelScene));
    app.Frames(30);
    out.level = shot("level.png");
    // Matched by wording, so a log message phrased anew would slip past this filter.
    for (const std::string& line : app.engine().log().Lines())
        if (line.find("cannot be read") != std::string::npos || line.find("drawn white") != std::string::npos ||
            line.find("missing") != std::string::npos)
            out.warnings.push_back(line);
    return out;
}

// What a phone does with its package: the window's textures, fonts and sounds come through
// the content reader too, so content held in memory under a folder that is nowhere on disk
// draws the very same menu and level as the folder itself.
TEST(GlContextContent, TheWindowDrawsContentFromMemoryAsFromItsFolder) {
    const fs::path folder = fs::temp_directory_path() / ("coachline-memory-" + std::to_string(getpid()));
    fs::create_directories(folder / "disk");
    fs::create_directories(folder / "memory");
    const fs::path content = COACHLINE_SOURCE_DIR "/content";
    const Shots disk = Draw(content, folder / "disk");
    if (disk.menu.rgba.empty()) GTEST_SKIP() << "no window here";

    const fs::path nowhere = "/nonexistent/coachline-apk/assets";
    auto memory = std::make_shared<cl::MemoryContentReader>();
    memory->AddFolder(content, nowhere);
    // The fonts are added under their own paths, as the copy of the content folder does not bring
    // them in.
    for (const fs::path& font : {cl::TrueTypeMeasure::RegularFile(), cl::TrueTypeMeasure::BoldFile()}) {
        std::string bytes;
        ASSERT_TRUE(cl::FileContentReader().Read(font, bytes)) << font;
        memory->Add(font, std::move(bytes));
    }
    Shots fromMemory;
    {
        // Must outlive the whole of Draw, which reads content from boot to the last frame.
        cl::ScopedContentReader use(memory);
        fromMemory = Draw(nowhere, folder / "memory");
    }
    EXPECT_EQ(fromMemory.warnings, std::vector<std::string>{});
    EXPECT_TRUE(fromMemory.menu.rgba == disk.menu.rgba) << "the menu differs";
    EXPECT_TRUE(fromMemory.level.rgba == disk.level.rgba) << "the level differs";
    // After a failure the shots stay on disk, to be looked at side by side.
    if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
}  // namespace coachline
