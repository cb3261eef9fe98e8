/*
 * Exercises the two ways a player picks a picture, a list drawn inside the game and the system's
 * own chooser program, against a real engine and a real temporary folder. Both pickers take a
 * callback through Request and answer it from a later Tick, so the tests keep the result in an
 * optional and watch when it fills. Scene objects are looked up by path and the engine is stepped
 * by hand. The tests that run a chooser put a script named zenity first in PATH, which makes the
 * process environment shared state that has to be put back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/Engine.hpp"
#include "platform/codec/Picture.hpp"
#include "platform/services/PictureListPanel.hpp"
#include "platform/services/PictureListPicker.hpp"
#include "platform/services/SystemImagePicker.hpp"
#include "platform/ui/Ui.hpp"
#include "state/RegisterGame.hpp"

namespace {

namespace fs = std::filesystem;

struct PickerServicesTest : ::testing::Test {
    // Declared before the engine, which is handed its address in SetUp: members are destroyed in
    // reverse order, so the log outlives the engine.
    cl::Log log;
    cl::Engine engine;
    fs::path dir;
    std::string savedPath;

    void SetUp() override {
        coachline::RegisterAllTypes();
        log.SetEcho(nullptr);
        engine.SetLog(&log);
        engine.Provide(std::make_shared<cl::EventSystem>(engine));
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("coachline-pickers-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "pictures");
        if (const char* p = std::getenv("PATH")) savedPath = p;
    }
    // A failed ASSERT leaves a test body at once and skips the setenv at its end, so PATH is put
    // back here as well.
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(dir);
    }
    // Writes a 4 x 4 picture: 16 pixels of 4 bytes make the 64 bytes assigned. The content is PNG
    // whatever extension the name carries. The temporary stream closes with its statement, so the
    // file is complete on return.
    void WritePng(const fs::path& file) {
        cl::Picture p;
        p.width = p.height = 4;
        p.rgba.assign(64, 200);
        const auto png = cl::EncodePng(p);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                     static_cast<std::streamsize>(png.size()));
    }
    // Clicks the button at a scene path through the event system. An ASSERT in here returns only
    // from this helper: a missing object or a refused click fails the test, but the caller runs
    // on.
    void Press(const std::string& path) {
        cl::GameObject* o = engine.Find(path);
        ASSERT_NE(o, nullptr) << path;
        std::string why;
        ASSERT_TRUE(engine.Service<cl::EventSystem>()->Click(*o->GetComponent<cl::Button>(), why)) << why;
    }
};

// Two pictures and a text file give just Entry0 and Entry1. They are sorted by name, so
// a-depot.JPG comes first although it was written second, and its upper-case extension still
// counts as a picture.
TEST_F(PickerServicesTest, InGameListOffersThePicturesOfTheFolderAndPicksThePressedOne) {
    WritePng(dir / "pictures" / "b-bus.png");
    WritePng(dir / "pictures" / "a-depot.JPG");
    std::ofstream(dir / "pictures" / "notes.txt") << "not a picture";
    cl::PictureListPicker picker(engine, dir / "pictures");
    std::optional<cl::PickedImage> answer;
    picker.Request([&](const cl::PickedImage& r) { answer = r; });
    engine.Frame(1.0f / 60.0f);
    ASSERT_NE(engine.Find("/PictureList/Box/Entry1"), nullptr);
    EXPECT_EQ(engine.Find("/PictureList/Box/Entry2"), nullptr);
    EXPECT_EQ(engine.Find("/PictureList/Box/Entry0/Text")->GetComponent<cl::Text>()->text, "a-depot.JPG");
    Press("/PictureList/Box/Entry1");
    EXPECT_FALSE(answer);  // answered on a frame of its own
    picker.Tick();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, cl::PickedImage::Status::Picked);
    EXPECT_EQ(answer->path, (dir / "pictures" / "b-bus.png").string());
    // The second byte of a PNG signature is 'P', so the answer carries the content of the file and
    // not only its path.
    EXPECT_EQ(answer->bytes[1], 'P');
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.Find("/PictureList"), nullptr);
}

TEST_F(PickerServicesTest, InGameListCancelsByItsButtonOrWhenTheSceneTakesItAway) {
    // A folder that does not exist still opens the list, with the Empty entry in it, and the
    // player can leave it by Cancel.
    cl::PictureListPicker picker(engine, dir / "missing folder");
    std::optional<cl::PickedImage> answer;
    picker.Request([&](const cl::PickedImage& r) { answer = r; });
    engine.Frame(1.0f / 60.0f);
    EXPECT_NE(engine.Find("/PictureList/Box/Empty"), nullptr);
    Press("/PictureList/Box/Cancel");
    picker.Tick();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, cl::PickedImage::Status::Cancelled);

    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.Find("/PictureList"), nullptr);
    // Cleared so that the checks below cannot pass on the first answer. The same picker takes a
    // second request once the first is closed.
    answer.reset();
    picker.Request([&](const cl::PickedImage& r) { answer = r; });
    // No button is pressed this time: the list vanishes under the picker, which still owes its
    // caller an answer.
    engine.Destroy(engine.Find("/PictureList"));
    engine.Frame(1.0f / 60.0f);
    picker.Tick();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, cl::PickedImage::Status::Cancelled);
}

TEST_F(PickerServicesTest, SystemChooserIsStartedWithoutAShellAndItsAnswerIsCollectedLater) {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    // A shell would split this name at the semicolon and the spaces and expand $HOME; it has to
    // come back character for character.
    const fs::path picked = dir / "pictures" / "holiday; rm -rf $HOME.png";
    WritePng(picked);
    // A stand-in zenity: records its arguments, one a line, and answers with the file.
    {
        std::ofstream script(bin / "zenity");
        // The sleep keeps the chooser open past the first Tick below. The single quotes make the
        // script's own shell print the name as it stands.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / "args").string()
               << "\"\nsleep 0.2\nprintf '%s\\n' '" << picked.string() << "'\n";
    }
    // A file made by ofstream has no execute permission, and without it the script could not be
    // started.
    fs::permissions(bin / "zenity", fs::perms::owner_all);
    // The stand-in comes first; the rest of PATH stays, so its own `sleep` is found.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    setenv("XDG_PICTURES_DIR", (dir / "pictures").c_str(), 1);
    cl::SystemImagePicker picker(engine, log);
    std::optional<cl::PickedImage> answer;
    picker.Request([&](const cl::PickedImage& r) { answer = r; });
    picker.Tick();
    EXPECT_FALSE(answer);  // the chooser is still open: the frame goes on
    // Up to 300 waits of 10 ms give the script about 3 s for its 0.2 s of sleep; a chooser that
    // stays silent ends in the ASSERT below and not in a hang.
    for (int i = 0; i < 300 && !answer; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        picker.Tick();
    }
    // The environment is restored before the first ASSERT, which could leave the test early.
    unsetenv("XDG_PICTURES_DIR");
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, cl::PickedImage::Status::Picked);
    EXPECT_EQ(answer->path, picked.string());
    std::ifstream args(dir / "args");
    std::string first;
    std::getline(args, first);
    EXPECT_EQ(first, "--file-selection");
}

// What the chooser answers is taken whole: a name with a newline inside is refused, not cut to
// another file; a folder, a pipe, a device or a huge file is refused; each with one log line
// and a note on the screen that the player dismisses.
TEST_F(PickerServicesTest, ChosenFilesThatCannotBeUsedAreRefusedAloud) {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    // This file has to exist: an answer cut at its newline would then name a usable picture, and
    // the first case would wrongly succeed.
    WritePng(dir / "pictures" / "first.png");
    const fs::path fifo = dir / "pictures" / "pipe.png", huge = dir / "pictures" / "huge.png";
    // Opening a pipe that has no writer normally blocks, so the kind of file has to be known
    // before it is read.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(huge).close();
    fs::resize_file(huge, 1u << 30);  // sparse
    struct Case {
        std::string answer;  // what the chooser prints
        const char* why;
    };
    const Case cases[] = {
        {(dir / "pictures" / "first.png\nsecond.png").string(), "control character"},
        {(dir / "pictures").string(), "is not a picture file"},
        {fifo.string(), "is not a picture file"},
        {"/dev/zero", "is not a picture file"},
        {huge.string(), "larger than 32 MB"},
    };
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            // The answer goes through a file and cat, so the newline inside the first case reaches
            // the picker untouched by shell quoting. The newline added here is the one that ends a
            // chooser's output.
            std::ofstream answer(dir / "answer", std::ios::binary);
            answer << c.answer << "\n";
            std::ofstream script(bin / "zenity");
            script << "#!/bin/sh\ncat '" << (dir / "answer").string() << "'\n";
        }
        fs::permissions(bin / "zenity", fs::perms::owner_all);
        // Cleared for each case, so that the count of one line below belongs to this refusal
        // alone.
        log.Clear();
        cl::SystemImagePicker picker(engine, log);
        std::optional<cl::PickedImage> answer;
        picker.Request([&](const cl::PickedImage& r) { answer = r; });
        for (int i = 0; i < 300 && !answer; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            picker.Tick();
        }
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, cl::PickedImage::Status::Failed);
        EXPECT_TRUE(answer->bytes.empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.why), std::string::npos) << log.Lines()[0];
        engine.Frame(1.0f / 60.0f);
        ASSERT_NE(engine.Find("/PictureNote/Box/Why/Text"), nullptr);
        EXPECT_NE(engine.Find("/PictureNote/Box/Why/Text")->GetComponent<cl::Text>()->text.find(c.why),
                  std::string::npos);
        // The note has to be gone before the next case, or the next lookup could find this one's
        // text.
        Press("/PictureNote/Box/OK");
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(engine.Find("/PictureNote"), nullptr);
    }
    setenv("PATH", oldPath.c_str(), 1);
}

// Each argument is one element, so the space in the folder name needs no quoting. The folder gets
// a closing slash, and /bin/sh yields no command.
TEST_F(PickerServicesTest, ChooserCommandsAreArgumentVectors) {
    const auto zenity = cl::SystemImagePicker::ChooserCommand("/usr/bin/zenity", "/home/a b/Pictures");
    ASSERT_TRUE(zenity);
    EXPECT_EQ(zenity->front(), "/usr/bin/zenity");
    EXPECT_EQ((*zenity)[3], "--filename=/home/a b/Pictures/");
    const auto kdialog = cl::SystemImagePicker::ChooserCommand("/usr/bin/kdialog", "/p");
    ASSERT_TRUE(kdialog);
    EXPECT_EQ((*kdialog)[3], "--getopenfilename");
    EXPECT_FALSE(cl::SystemImagePicker::ChooserCommand("/bin/sh", "/p"));
}

}  // namespace
