#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/App.hpp"
#include "level/Gameplay.hpp"
#include "level/PlayerScript.hpp"
#include "platform/content/ContentReader.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/TrueTypeMeasure.hpp"
#include "state/RegisterGame.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

namespace fs = std::filesystem;

// A folder that is nowhere on disk: whatever reads it without the reader finds nothing.
const fs::path kNowhere = "/nonexistent/coachline-apk/assets";

// The memory reader, noting every path asked for.
class NotingReader final : public cl::ContentReader {
public:
    cl::MemoryContentReader files;
    mutable std::set<std::string> asked;

    std::optional<std::uintmax_t> Size(const fs::path& file) const override {
        asked.insert(file.generic_string());
        return files.Size(file);
    }
    bool Read(const fs::path& file, std::string& bytes) const override {
        asked.insert(file.generic_string());
        return files.Read(file, bytes);
    }
    std::vector<fs::path> List(const fs::path& folder) const override {
        asked.insert(folder.generic_string());
        return files.List(folder);
    }
};

TEST(ContentReader, MemoryFilesAreFoundByTheirNormalPathAndListedByFolder) {
    cl::MemoryContentReader m;
    m.Add("/c/scenes/menu.scene.json", "{}");
    m.Add("/c/scenes/sub/deep.json", "[]");
    m.Add("/c/scenesque.json", "x");

    struct Case {
        const char* path;
        std::optional<std::uintmax_t> size;
    } cases[] = {
        {"/c/scenes/menu.scene.json", 2},
        {"/c/./scenes/../scenes/menu.scene.json", 2},
        {"/c/scenes", std::nullopt},  // a folder is no file
        {"/c/scenes/", std::nullopt},
        {"/c/scenes/none.json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.Size(c.path), c.size) << c.path;
        std::string bytes = "left over";
        EXPECT_EQ(m.Read(c.path, bytes), c.size.has_value()) << c.path;
    }
    // Only the folder's own files, not those of a folder in it or of a name it begins.
    EXPECT_EQ(m.List("/c/scenes"), std::vector<fs::path>{"/c/scenes/menu.scene.json"});
    EXPECT_EQ(m.List("/c/scenes/"), std::vector<fs::path>{"/c/scenes/menu.scene.json"});
    EXPECT_TRUE(m.List("/c/none").empty());
}

// What a phone does: the content is in the package, not in a folder. Every scene, prefab,
// texture, sound and configuration file the menu, a level and the content check read comes
// through the reader, from memory.
TEST(ContentReader, AGameReadsAllItsContentFromMemory) {
    auto reader = std::make_shared<NotingReader>();
    reader->files.AddFolder(FindContentRoot(""), kNowhere);
    ASSERT_TRUE(reader->files.Exists(kNowhere / "scenes" / "scenes.json"));
    ASSERT_FALSE(fs::exists(kNowhere));
    cl::ScopedContentReader use(reader);

    AppOptions o;
    o.contentRoot = kNowhere;
    o.inMemoryStore = true;
    o.quiet = true;
    App app(o);
    std::string error;
    ASSERT_TRUE(app.Boot(error)) << error;
    ASSERT_TRUE(app.Start());
    app.Frames(5);
    EXPECT_EQ(app.engine().sceneIndex(), kMenuScene);
    ASSERT_TRUE(app.engine().LoadSceneNow(kLevelScene));
    app.Frames(60);
    EXPECT_EQ(app.engine().sceneIndex(), kLevelScene);
    EXPECT_TRUE(Gameplay::Instance);
    EXPECT_TRUE(PlayerScript::Instance);
    for (const std::string& line : app.engine().log().Lines())
        EXPECT_EQ(line.find("cannot read"), std::string::npos) << line;

    // The content check reads every texture and sound file besides.
    RegisterAllTypes();
    EXPECT_EQ(cl::ValidateContent(kNowhere, {}), std::vector<std::string>{});

    for (const char* kind : {"scenes/", "prefabs/", "textures/", "sounds/", "config/", "ads/"}) {
        const bool read = std::any_of(reader->asked.begin(), reader->asked.end(), [&](const std::string& p) {
            return p.find((kNowhere / kind).generic_string()) == 0;
        });
        EXPECT_TRUE(read) << "nothing of " << kind << " came through the reader";
    }
}

// The fonts come through the reader too, so a phone can carry its own in its package.
TEST(ContentReader, FontsAreReadThroughTheReader) {
    auto reader = std::make_shared<cl::MemoryContentReader>();
    std::string regular, bold;
    ASSERT_TRUE(cl::FileContentReader().Read(cl::TrueTypeMeasure::RegularFile(), regular));
    ASSERT_TRUE(cl::FileContentReader().Read(cl::TrueTypeMeasure::BoldFile(), bold));
    reader->Add(kNowhere / "fonts/Regular.ttf", regular);
    reader->Add(kNowhere / "fonts/Bold.ttf", bold);
    cl::ScopedContentReader use(reader);
    std::string error;
    const auto fonts = cl::TrueTypeMeasure::Load(kNowhere / "fonts/Regular.ttf", kNowhere / "fonts/Bold.ttf", error);
    ASSERT_TRUE(fonts) << error;
    EXPECT_GT(fonts->Width("Coachline", 20.0f, true), fonts->Width("Coachline", 20.0f, false));
    EXPECT_FALSE(cl::TrueTypeMeasure::Load(cl::TrueTypeMeasure::RegularFile(), cl::TrueTypeMeasure::BoldFile(), error))
        << "the files on disk are not what the reader serves";
}

}  // namespace
}  // namespace coachline
