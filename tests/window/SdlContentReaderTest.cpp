/*
 * Compares SdlContentReader with the plain FileContentReader over the real content folder, then
 * runs the content check through it. A second test covers empty, missing, folder and blank paths,
 * using a temporary folder that it makes and removes itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "desktop/SdlContentReader.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "state/RegisterGame.hpp"

namespace coachline {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = COACHLINE_SOURCE_DIR "/content";

// The reader an APK reads its assets with gives every content file as the files themselves.
TEST(SdlContentReader, ReadsEveryContentFileAsItIs) {
    const SdlContentReader sdl;
    const cl::FileContentReader files;
    std::size_t read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        if (!entry.is_regular_file()) continue;
        std::string a, b;
        ASSERT_TRUE(sdl.Read(entry.path(), a)) << entry.path();
        ASSERT_TRUE(files.Read(entry.path(), b)) << entry.path();
        EXPECT_EQ(sdl.Size(entry.path()), files.Size(entry.path())) << entry.path();
        // Compared as a bool so that a mismatch prints the path and not the bytes of both files.
        EXPECT_TRUE(a == b) << entry.path();
        ++read;
    }
    // Without this an empty content folder would pass, as the loop would have compared nothing.
    ASSERT_GT(read, 0u);
    EXPECT_EQ(sdl.List(kContent / "prefabs"), files.List(kContent / "prefabs"));

    // Through it, the content check finds every scene, prefab, texture and sound whole.
    RegisterAllTypes();
    // Named so that it lives until the test ends; an unnamed temporary would be destroyed before
    // ValidateContent runs.
    cl::ScopedContentReader use(std::make_shared<SdlContentReader>());
    EXPECT_EQ(cl::ValidateContent(kContent, {}), std::vector<std::string>{});
}

TEST(SdlContentReader, NoFileIsNoneAndAnEmptyOneIsEmpty) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("coachline-sdlreader-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The temporary stream creates the file and closes it within this statement, leaving zero
    // bytes on disk.
    std::ofstream(dir / "empty.json");
    const SdlContentReader sdl;
    const struct {
        fs::path path;
        std::optional<std::uintmax_t> size;
    } cases[] = {
        {dir / "empty.json", 0},
        {dir / "missing.json", std::nullopt},
        {dir, std::nullopt},  // a folder is no file
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdl.Size(c.path), c.size) << c.path;
        // Filled beforehand so that reading the empty file must clear the string, not merely leave
        // it alone.
        std::string bytes = "left over";
        EXPECT_EQ(sdl.Read(c.path, bytes), c.size.has_value()) << c.path;
        if (c.size) {
            EXPECT_EQ(bytes, "");
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace coachline
