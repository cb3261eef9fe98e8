/*
 * Tests sound playback, animation and sound-file checking on an engine stepped by hand, a sixtieth
 * of a second a frame. The audio tests start sources and then read isPlaying, the engine's sound
 * log and a recording backend. The animation tests load clips from JSON, run them through
 * Animator, Animation or Clip::Apply, and read the transforms that moved. The last group writes
 * small files to a temporary folder and compares their headers with the declared lengths. Volume
 * and animator changes show at the next frame, so those tests set values, step, then look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/ClipFile.hpp"
#include "platform/audio/PlayedSound.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The clip JSON in these tests refers to no object or asset, so both lookups fail with an error: a
// loader that tried to resolve one would be noticed.
struct NoRefs : cl::FieldContext {
    cl::GameObject* ResolveObject(const cl::Json&, std::string& error) override {
        error = "no objects here";
        return nullptr;
    }
    cl::Asset* ResolveAsset(std::string_view, const cl::Json&, std::string& error) override {
        error = "no assets here";
        return nullptr;
    }
};

struct BackendCall {
    std::string clip;  // empty: a stop
    bool oneShot;
    float volume;
};

// Plays and stops share one list so that their order can be checked. Volume updates go to a list
// of their own, as they may come on any frame and would upset the count of calls.
struct RecordingBackend : cl::AudioBackend {
    std::vector<BackendCall> calls;
    void Play(cl::AudioSource&, cl::AudioClip& clip, bool oneShot, float volume) override {
        calls.push_back({clip.name, oneShot, volume});
    }
    void Stop(cl::AudioSource&) override { calls.push_back({"", false, 0.0f}); }
    std::vector<float> volumes;  // what SetVolume was told, in order
    void SetVolume(cl::AudioSource&, float volume) override { volumes.push_back(volume); }
};

struct AudioTest : ::testing::Test {
    cl::Engine engine;
    cl::AudioClip horn{"Horn"}, engineHum{"EngineHum"};
    void SetUp() override {
        engine.log().SetEcho(nullptr);
        // A sound log left with entries would spoil the tests that count them or index from 0.
        cl::SoundLogOf(engine).clear();
        // The clips name no file, so the length set here is what the frame counts are worked out
        // from: 0.4 s is 24 frames, 2 s is 120.
        horn.length = 0.4f;
        engineHum.length = 2.0f;
    }
    // The object is active when the source is added, so clip and flags are set after it has woken.
    // A test of playOnAwake has to build its source on an inactive object instead.
    cl::AudioSource* MakeSource(const std::string& name, cl::AudioClip* clip) {
        auto* s = engine.CreateObject(name)->AddComponent<cl::AudioSource>();
        s->clip = clip;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

// Each pass plays a new source to its end under another time scale. At scale 0 scaled time stands
// still, so a source timed by it would never finish.
TEST_F(AudioTest, PlaysForTheClipLengthOfRealTimeAtAnyTimeScale) {
    for (float scale : {1.0f, 0.1f, 0.0f}) {
        engine.SetTimeScale(scale);
        auto* s = MakeSource("Horn", &horn);
        s->Play();
        EXPECT_TRUE(s->isPlaying()) << scale;
        Frames(23);  // 0.383 s
        EXPECT_TRUE(s->isPlaying()) << scale;
        Frames(1);  // 0.4 s
        EXPECT_FALSE(s->isPlaying()) << scale;
    }
    ASSERT_EQ(cl::SoundLogOf(engine).size(), 3u);
    EXPECT_EQ(cl::SoundLogOf(engine)[0].object, "/Horn");
    EXPECT_EQ(cl::SoundLogOf(engine)[0].clip, "Horn");
    EXPECT_FALSE(cl::SoundLogOf(engine)[0].oneShot);
    // The frames between the second and third play ran at scale 0.1. The log must show 24 / 60 =
    // 0.4 s of real time; a scaled clock would show 0.04 s.
    EXPECT_NEAR(cl::SoundLogOf(engine)[2].realTime - cl::SoundLogOf(engine)[1].realTime, 24 * kFrame, 1e-4);
}

// A world sound is heard by its distance from the listener and by the player's world volume;
// what the player hears is the source's `heard`, and a playing sound follows it every frame.
TEST_F(AudioTest, WorldSoundsFallOffWithDistanceAndFollowTheWorldVolume) {
    // The backend is provided before the sources play, so it is told of the volume changes that
    // follow.
    auto backend = std::make_shared<RecordingBackend>();
    engine.Provide<cl::AudioBackend>(backend);
    engine.CreateObject("Ears")->AddComponent<cl::AudioListener>();
    auto* bell = MakeSource("Bell", &engineHum);
    bell->loop = true;
    bell->volume = 0.6f;
    bell->world = bell->spatial = true;
    auto* click = MakeSource("Click", &engineHum);  // neither: the player's volume is set on it directly
    click->loop = true;
    struct Case {
        float metres;
        float worldVolume;
        float heard;  // of the bell's 0.6
    };
    // The table implies full level up to 20 m and silence from 250 m. At 100 m the share is 20 /
    // 100 times (250 - 100) / (250 - 20), or 0.2 * 150 / 230 = 0.13, which leaves 0.078 of the
    // bell's 0.6. At 249 m the same sum gives about 0.0002, within the tolerance of 0.
    const Case cases[] = {
        {0.0f, 1.0f, 0.6f},    {20.0f, 1.0f, 0.6f},          {100.0f, 1.0f, 0.6f * 0.2f * 150.0f / 230.0f},
        {249.0f, 1.0f, 0.0f},  {250.0f, 1.0f, 0.0f},         {800.0f, 1.0f, 0.0f},
        {10.0f, 0.0f, 0.0f},   {10.0f, 0.5f, 0.3f},          {100.0f, 0.5f, 0.3f * 0.2f * 150.0f / 230.0f},
    };
    bell->Play();
    click->Play();
    for (const Case& c : cases) {
        cl::AudioMix::Of(engine).worldVolume = c.worldVolume;
        bell->transform().SetLocalPosition({c.metres, 0.0f, 0.0f});
        // `heard` is brought up to date during a frame, so the new position and world volume need
        // one before they are read.
        Frames(1);
        EXPECT_NEAR(bell->heard, c.heard, 1e-3) << c.metres << " m at " << c.worldVolume;
        EXPECT_FLOAT_EQ(click->heard, 1.0f) << c.metres << " m at " << c.worldVolume;
    }
    ASSERT_FALSE(backend->volumes.empty());
    // The last volume sent has to be the bell's, about 0.039. The click stays at 1.0 throughout,
    // so sending its unchanged volume after the bell's would fail here.
    EXPECT_NEAR(backend->volumes.back(), cases[std::size(cases) - 1].heard, 1e-3);
    // Without a listener a positional sound is heard at its own level.
    engine.Find("/Ears")->SetActive(false);
    Frames(1);
    // The world volume is still 0.5 from the last case and goes on counting: 0.6 * 0.5 = 0.3. The
    // distance of 100 m no longer does.
    EXPECT_NEAR(bell->heard, 0.3f, 1e-4);
    // The tolerance is zero, so 1000 m must give exactly 0 even though the second limit, 10, is
    // below the first, 20.
    EXPECT_NEAR(cl::AudioSource::Falloff(1000.0f, 20.0f, 10.0f), 0.0f, 0.0f);
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
    auto* s = MakeSource("Engine", &engineHum);
    s->loop = true;
    s->Play();
    // 600 frames are 10 s, five times the clip's 2 s, so a source that ignored `loop` would have
    // stopped long before.
    Frames(600);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

// No frame runs between the calls and the checks, so a false isPlaying means that the play was
// refused, not that the clip ran out. A refused play must leave no entry in the sound log either.
TEST_F(AudioTest, DisabledOrHiddenSourceDoesNotPlay) {
    struct Case {
        const char* name;
        std::function<void(cl::AudioSource&)> silence;
    };
    const Case cases[] = {
        {"disabled", [](cl::AudioSource& s) { s.SetEnabled(false); }},
        {"inactive object", [](cl::AudioSource& s) { s.gameObject().SetActive(false); }},
        {"no clip", [](cl::AudioSource& s) { s.clip = nullptr; }},
    };
    for (const Case& c : cases) {
        cl::SoundLogOf(engine).clear();
        auto* s = MakeSource(c.name, &horn);
        s->loop = true;
        c.silence(*s);
        s->Play();
        // In the "no clip" case this passes null, so PlayOneShot has to accept a null clip and do
        // nothing.
        s->PlayOneShot(s->clip);
        EXPECT_FALSE(s->isPlaying()) << c.name;
        EXPECT_TRUE(cl::SoundLogOf(engine).empty()) << c.name;
    }
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
    auto backend = std::make_shared<RecordingBackend>();
    engine.Provide<cl::AudioBackend>(backend);
    auto* obj = engine.CreateObject("Bus");
    // Inactive while it is set up: the source must not wake until its clip, volume and playOnAwake
    // are in place.
    obj->SetActive(false);
    auto* s = obj->AddComponent<cl::AudioSource>();
    s->clip = &engineHum;
    s->loop = true;
    s->playOnAwake = true;
    s->volume = 0.5f;
    EXPECT_FALSE(s->isPlaying());
    obj->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);  // plays on every enable, as on waking
    EXPECT_TRUE(s->isPlaying());
    s->mute = true;
    s->PlayOneShot(&horn, 0.5f);
    EXPECT_EQ(s->clip, &engineHum);
    // The four calls in order: the play on activation, the stop on disabling, the play on enabling
    // again, and the one-shot.
    ASSERT_EQ(backend->calls.size(), 4u);
    EXPECT_EQ(backend->calls[0].clip, "EngineHum");
    EXPECT_FLOAT_EQ(backend->calls[0].volume, 0.5f);
    EXPECT_EQ(backend->calls[1].clip, "");  // the stop
    EXPECT_TRUE(backend->calls[3].oneShot);
    // Unmuted, the one-shot would go out at 0.5 * 0.5 = 0.25. Mute turns the volume to 0 but does
    // not drop the call, and the sound log records it too.
    EXPECT_FLOAT_EQ(backend->calls[3].volume, 0.0f);  // muted
    EXPECT_TRUE(cl::SoundLogOf(engine).back().oneShot);
    EXPECT_EQ(cl::SoundLogOf(engine).back().object, "/Bus");
}

TEST_F(AudioTest, OneShotPlaysOnceWithoutChangingTheClip) {
    auto* s = MakeSource("Door", &engineHum);
    s->PlayOneShot(&horn);
    EXPECT_EQ(s->clip, &engineHum);
    EXPECT_TRUE(s->isPlaying());
    // 30 frames are 0.5 s: past the horn's 0.4 s but far short of the 2 s of the source's own
    // clip. The source must time itself by the clip passed in.
    Frames(30);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(cl::SoundLogOf(engine).size(), 1u);
    EXPECT_EQ(cl::SoundLogOf(engine)[0].clip, "Horn");
    EXPECT_TRUE(cl::SoundLogOf(engine)[0].oneShot);
}

TEST(AudioClipAsset, ClipsLoadWithTheirLength) {
    // The asset library can load the "clip" section once the audio types are registered.
    cl::RegisterAudioTypes(cl::Registry::Get());
    struct Case {
        const char* def;
        const char* error;  // null: loads
        float length;
    };
    // A missing length falls back to 1 s, while a length of 0 or of the wrong type is refused. No
    // content root is set and the good cases still load, so loading does not need the sound file
    // itself.
    const Case cases[] = {
        {R"({"file": "sounds/horn.wav", "length": 0.4})", nullptr, 0.4f},
        {R"({"file": "sounds/horn.wav"})", nullptr, 1.0f},
        {R"({"length": 0.4})", "/clip/Horn: missing \"file\"", 0},
        {R"({"file": "sounds/horn.wav", "length": 0})", "/clip/Horn/length", 0},
        {R"({"file": "sounds/horn.wav", "length": "long"})", "/clip/Horn/length", 0},
    };
    for (const Case& c : cases) {
        cl::AssetLibrary lib;
        std::string error;
        const bool ok = lib.LoadJson(cl::Json{{"clip", {{"Horn", cl::Json::parse(c.def)}}}}, "assets.json", error);
        if (!c.error) {
            ASSERT_TRUE(ok) << c.def << ": " << error;
            auto* horn = lib.Get<cl::AudioClip>("Horn");
            ASSERT_NE(horn, nullptr);
            EXPECT_EQ(horn->file, "sounds/horn.wav");
            EXPECT_FLOAT_EQ(horn->length, c.length);
        } else {
            EXPECT_FALSE(ok) << c.def;
            // The error is searched for the expected text, not compared whole, so the wording
            // around the pointer may change.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.def << " gave: " << error;
        }
    }
}

// A conductor: idles in place, walks by swinging a leg forward and back.
constexpr const char* kConductorClips = R"([
    {"name": "Idle", "tracks": [{"path": "", "scale": [[0, 1, 1, 1]]}]},
    {"name": "Walk", "loop": true, "tracks": [
        {"path": "Body/Leg", "position": [[0, 0, 0, 0], [1, 0, 0, 2], [2, 0, 0, 0]],
                             "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]]}]},
    {"name": "Wave", "tracks": [{"path": "Body", "scale": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}]}
])";

// Builds Conductor/Body/Leg, the tree that the track paths above are relative to: "Body/Leg"
// starts below the conductor and an empty path is the conductor itself.
struct AnimTest : ::testing::Test {
    cl::Engine engine;
    cl::GameObject* conductor = nullptr;
    cl::GameObject* leg = nullptr;
    std::vector<cl::Clip> clips;
    void SetUp() override {
        engine.log().SetEcho(nullptr);
        // Some tests require an empty log or exactly one line, so whatever was logged before them
        // has to go.
        engine.log().Clear();
        conductor = engine.CreateObject("Conductor");
        leg = engine.CreateObject("Leg", engine.CreateObject("Body", conductor));
        NoRefs ctx;
        auto err = cl::FieldTraits<std::vector<cl::Clip>>::Load(clips, cl::Json::parse(kConductorClips), ctx);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with clips
        // that did not load.
        ASSERT_FALSE(err) << err->path << ": " << err->reason;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    float LegZ() const { return leg->transform().localPosition().z; }
};

TEST_F(AnimTest, AnimatorSwitchesClipsWithItsBoolsAndMovesAChild) {
    auto* a = conductor->AddComponent<cl::Animator>();
    a->clips = clips;
    a->states = {{"wave", "Wave"}, {"walk", "Walk"}};
    a->defaultClip = "Idle";
    Frames(1);
    EXPECT_EQ(a->currentClip(), "Idle");

    // A parameter takes effect at the next frame, and that frame shows the new clip at time 0. The
    // leg is therefore still at 0 below, and the 30 frames after it make exactly 0.5 s.
    a->SetBool("walk", true);
    Frames(1);
    EXPECT_EQ(a->currentClip(), "Walk");
    EXPECT_NEAR(LegZ(), 0.0f, 1e-4f);
    Frames(30);  // half way to the first key
    EXPECT_NEAR(LegZ(), 1.0f, 1e-3f);
    // Rotation has its own keys, 0 to 90 degrees over 2 s, so 0.5 s in it stands at 90 * 0.5 / 2 =
    // 22.5.
    EXPECT_NEAR(leg->transform().localEulerAngles().y, 22.5f, 1e-2f);
    Frames(60);  // 1.5 s: on the way back
    EXPECT_NEAR(LegZ(), 1.0f, 1e-3f);
    Frames(60);  // 2.5 s: looped round
    EXPECT_NEAR(LegZ(), 1.0f, 1e-3f);
    // The reported time wraps with the loop too: about 0.5 here, not 2.5.
    EXPECT_LT(a->currentTime(), 2.0f);

    // The first true state wins; switching back restarts the clip.
    a->SetBool("wave", true);
    Frames(1);
    EXPECT_EQ(a->currentClip(), "Wave");
    a->SetBool("wave", false);
    Frames(1);
    EXPECT_EQ(a->currentClip(), "Walk");
    // "walk" stayed true under "wave", so Walk returns without being set again, and from its
    // start: the leg is at 0, not where it was left.
    EXPECT_NEAR(LegZ(), 0.0f, 1e-4f);

    a->SetBool("walk", false);
    Frames(1);
    EXPECT_EQ(a->currentClip(), "Idle");
    // No warning may have come up on the way: each clip named was found, and so was each track's
    // object.
    EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(AnimTest, AnimatorParametersAndFreezing) {
    auto* a = conductor->AddComponent<cl::Animator>();
    EXPECT_FALSE(a->GetBool("walk"));
    EXPECT_TRUE(a->parameters().empty());
    // Parameters need no declaration: reading an unknown one gives false without adding it, and
    // setting one creates it, even with no clips or states.
    a->SetBool("brandNew", true);
    EXPECT_TRUE(a->GetBool("brandNew"));

    a->clips = clips;
    a->states = {{"walk", "Walk"}};
    a->SetBool("walk", true);
    // The first frame starts Walk at time 0 and the other 30 bring it to 0.5 s, where the leg is
    // moving at 2 units a second.
    Frames(31);
    const float z = LegZ();
    a->SetEnabled(false);
    Frames(20);
    EXPECT_FLOAT_EQ(LegZ(), z);
    a->SetEnabled(true);
    Frames(1);
    // One frame further on from where it froze: 2 units a second for 1/60 s. A restart would put
    // the leg near 0, and catching up on the 20 disabled frames would put it about 0.7 ahead.
    EXPECT_NEAR(LegZ(), z + 2 * kFrame, 1e-3f);
}

TEST_F(AnimTest, AnimatorNamingAMissingClipLogsOnce) {
    auto* a = conductor->AddComponent<cl::Animator>();
    a->clips = clips;
    a->defaultClip = "Dance";
    Frames(5);
    EXPECT_EQ(a->currentClip(), "Dance");
    // The animator looks for its clip over five frames but may complain once; a line a frame would
    // flood the log. currentClip still gives the name asked for.
    ASSERT_EQ(engine.log().Lines().size(), 1u);
    EXPECT_TRUE(engine.log().Contains("no clip named 'Dance'"));
}

TEST_F(AnimTest, AnimationPlaysOnceAndHoldsTheLastKey) {
    auto* anim = conductor->AddComponent<cl::Animation>();
    anim->clips = clips;
    auto* body = conductor->FindChild("Body");
    anim->Play("Wave");
    EXPECT_TRUE(anim->IsPlaying("Wave"));
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    // Unlike the Animator, which spends its first frame at time 0, a clip started by Play moves on
    // in the very next frame. 15 frames are 0.25 s of the 0.5 s Wave, so the scale is 1.5.
    Frames(15);  // a quarter second: half grown
    EXPECT_NEAR(body->transform().localScale().x, 1.5f, 1e-3f);
    // 35 frames in all, 0.58 s, is past the end at 0.5 s. The clip stops, but the last key's scale
    // stays on the object.
    Frames(20);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(body->transform().localScale().x, 2.0f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(body->transform().localScale().x, 2.0f, 1e-4f);

    // An unknown name is logged and leaves nothing playing.
    anim->Play("Moonwalk");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(engine.log().Contains("no clip named 'Moonwalk'"));
}

TEST_F(AnimTest, AnimationPlaysAutomaticallyOnStart) {
    auto* obj = engine.CreateObject("Sign");
    // Kept inactive until the clips and the flag are set, since automatic play is decided when the
    // component starts.
    obj->SetActive(false);
    auto* anim = obj->AddComponent<cl::Animation>();
    anim->clips = clips;
    // Automatic play takes the first clip in the list. The order becomes Walk, Wave, Idle, so that
    // the clip started is one that loops.
    std::rotate(anim->clips.begin(), anim->clips.begin() + 1, anim->clips.end());  // Walk first
    anim->playAutomatically = true;
    EXPECT_FALSE(anim->isPlaying());
    obj->SetActive(true);
    Frames(1);
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    Frames(600);
    EXPECT_TRUE(anim->IsPlaying("Walk"));  // it loops
}

TEST(AnimClip, ChannelsKeyedAtDifferentTimesAndLength) {
    NoRefs ctx;
    cl::Clip clip;
    auto err = cl::FieldTraits<cl::Clip>::Load(clip, cl::Json::parse(R"({"name": "Door", "tracks": [
        {"path": "Left", "position": [[0, 0, 0, 0], [2, 4, 0, 0]], "scale": [[1, 1, 1, 1], [3, 3, 1, 1]]}]})"),
                                               ctx);
    ASSERT_FALSE(err) << err->reason;
    // The length is the latest key of any channel: position ends at 2 s, scale at 3 s.
    EXPECT_FLOAT_EQ(clip.Length(), 3.0f);
    const auto& track = clip.tracks.at(0);
    EXPECT_TRUE(track.animatePosition);
    EXPECT_FALSE(track.animateRotation);
    EXPECT_TRUE(track.animateScale);

    cl::Engine engine;
    auto* door = engine.CreateObject("Door");
    auto* left = engine.CreateObject("Left", door);
    // The clip has no rotation channel. A turn other than 0 shows whether Apply leaves that
    // channel alone or resets it.
    left->transform().SetLocalEulerAngles({0, 30, 0});
    struct Case {
        float t, x, scaleX;
    };
    // Each channel holds its end keys outside its own range. At 0.5 s scale waits at 1 for its
    // first key while x is already 1; at 2.5 s x rests at 4 while scale is at 1 + 2 * 1.5 / 2 =
    // 2.5.
    for (const Case& c :
         {Case{0, 0, 1}, Case{0.5f, 1, 1}, Case{1, 2, 1}, Case{2, 4, 2}, Case{2.5f, 4, 2.5f}, Case{9, 4, 3}}) {
        // Null means that every track found its object.
        EXPECT_EQ(clip.Apply(*door, c.t), nullptr);
        EXPECT_NEAR(left->transform().localPosition().x, c.x, 1e-4f) << c.t;
        EXPECT_NEAR(left->transform().localScale().x, c.scaleX, 1e-4f) << c.t;
        EXPECT_NEAR(left->transform().localEulerAngles().y, 30.0f, 1e-3f) << "rotation is not animated";
    }
    clip.loop = true;  // 3 s round: 4 s in is 1 s in
    clip.Apply(*door, 4.0f);
    EXPECT_NEAR(left->transform().localPosition().x, 2.0f, 1e-4f);
    clip.tracks[0].path = "Right";
    // With no child called Right, Apply hands back the track it could not place. The pointer leads
    // into clip.tracks, so it holds only while that vector is left unchanged.
    EXPECT_EQ(clip.Apply(*door, 1.0f), &clip.tracks[0]);
}

TEST(AnimClip, BadClipsAreRefusedWithThePath) {
    NoRefs ctx;
    struct Case {
        const char* json;
        const char* path;
    };
    // The path leads to the innermost value at fault, and is empty when the clip itself lacks its
    // name. The last cases set the rules for keys: four numbers each, times from 0 up and strictly
    // rising, and no empty channel.
    const Case cases[] = {
        {R"({"tracks": []})", ""},
        {R"({"name": "A", "loop": 1})", "/loop"},
        {R"({"name": "A", "tracks": {}})", "/tracks"},
        {R"({"name": "A", "tracks": [{"path": "Leg"}]})", "/tracks/0"},
        {R"({"name": "A", "tracks": [{"position": [[0, 1, 2]]}]})", "/tracks/0/position/0"},
        {R"({"name": "A", "tracks": [{"position": [[0, 0, 0, 0], [1, 0, "x", 0]]}]})", "/tracks/0/position/1/2"},
        {R"({"name": "A", "tracks": [{"scale": [[1, 1, 1, 1], [1, 2, 2, 2]]}]})", "/tracks/0/scale/1/0"},
        {R"({"name": "A", "tracks": [{"rotation": [[-1, 0, 0, 0]]}]})", "/tracks/0/rotation/0/0"},
        {R"({"name": "A", "tracks": [{"rotation": []}]})", "/tracks/0/rotation"},
    };
    for (const Case& c : cases) {
        cl::Clip clip;
        clip.name = "untouched";
        auto err = cl::FieldTraits<cl::Clip>::Load(clip, cl::Json::parse(c.json), ctx);
        ASSERT_TRUE(err) << c.json;
        EXPECT_EQ(err->path, c.path) << c.json << ": " << err->reason;
        // A refused load must leave its target as it was, so a half-read clip can never replace a
        // good one.
        EXPECT_EQ(clip.name, "untouched") << c.json;
    }
    cl::Animator::State state;
    // Load returns the error, so true means refused: a state needs both its parameter and its
    // clip.
    EXPECT_TRUE(cl::FieldTraits<cl::Animator::State>::Load(state, cl::Json::parse(R"({"parameter": "walk"})"), ctx));
    EXPECT_FALSE(cl::FieldTraits<cl::Animator::State>::Load(
        state, cl::Json::parse(R"({"parameter": "walk", "clip": "Walk"})"), ctx));
    EXPECT_EQ(state.clip, "Walk");
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A PCM WAV of `frames` silent frames, or its first `cut` bytes when cut > 0.
std::string Wav(int frames, int format = 1, std::size_t cut = 0) {
    // WAV numbers are stored lowest byte first. Writing them byte by byte gives the same file on
    // any machine.
    auto le = [](std::string& s, std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    // One channel of 16-bit samples makes two bytes a frame.
    const std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    le(s, 36 + data, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    // Format 1 is PCM. The fields after it have to agree with each other: 1 channel, 22050 frames
    // a second, 44100 bytes a second, 2 bytes a frame, 16 bits a sample.
    le(s, static_cast<std::uint32_t>(format), 2);
    le(s, 1, 2);
    le(s, 22050, 4);
    le(s, 44100, 4);
    le(s, 2, 2);
    le(s, 16, 2);
    s += "data";
    // This size lands at byte 40, where a case below overwrites it; a change to the header's
    // layout would move it.
    le(s, data, 4);
    s.append(data, '\0');
    return cut ? s.substr(0, cut) : s;
}

// The folder is named after the running test, so two tests of this fixture do not share files. It
// is cleared before use as well as after, in case a run was cut short.
struct ClipFileTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("coachline-clips-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sounds");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& rel, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before a test reads them. Binary mode keeps newline bytes from being translated.
        std::ofstream(dir / rel, std::ios::binary) << bytes;
    }
};

TEST_F(ClipFileTest, HeadersTellWhetherASoundDecodesAndHowLongItLasts) {
    // The Ogg sample is a sound from the game's own content, found through the source path set by
    // the build.
    const fs::path click = fs::path(COACHLINE_SOURCE_DIR) / "content/sounds/click.ogg";
    std::ifstream in(click, std::ios::binary);
    const std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(ogg.empty()) << click;
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;  // null: reads
        double seconds;
    };
    // The WAV lengths follow from 22050 frames a second: 11025 frames last 0.5 s. The Ogg's -1
    // means that its length is not compared, just required to be above 0.
    const Case cases[] = {
        {"wav", Wav(11025), nullptr, 0.5},
        {"ogg", ogg, nullptr, -1.0},
        {"float wav", Wav(100, 3), "not PCM", 0},
        // a data chunk that claims 4 GB and holds 1000 bytes lasts what the bytes last
        {"wav claiming more than it holds", Wav(500).replace(40, 4, "\xF0\xFF\xFF\xFF"), nullptr, 500.0 / 22050},
        {"wav cut before its data", Wav(100, 1, 30), "without its format and data chunks", 0},
        {"ogg cut after its first page", ogg.substr(0, 60), "does not decode as Vorbis", 0},
        {"text", "just some words, long enough", "neither a WAV nor an Ogg Vorbis file", 0},
        {"empty", "", "too short for a sound file", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("sounds/clip", c.bytes);
        cl::ClipFileInfo info;
        std::string error;
        const bool ok = cl::ReadClipFile(dir / "sounds/clip", info, error);
        if (c.error) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(info.channels, 1);
            if (c.seconds >= 0) {
                EXPECT_DOUBLE_EQ(info.seconds(), c.seconds);
            }
            EXPECT_GT(info.seconds(), 0.0);
        }
    }
    cl::ClipFileInfo info;
    std::string error;
    EXPECT_FALSE(cl::ReadClipFile(dir / "sounds/none.ogg", info, error));
    EXPECT_EQ(error, "no such file");
}

TEST_F(ClipFileTest, ValidationNamesMissingBrokenAndMistimedClips) {
    cl::RegisterAudioTypes(cl::Registry::Get());
    Write("sounds/half.wav", Wav(11025));
    // Starts like a WAV but holds no chunks, so it fails later than a file of some other kind
    // would.
    Write("sounds/bad.wav", "RIFF....WAVEjunk");
    cl::AssetLibrary lib;
    // The clips' file paths are relative to this folder, so it has to be set before the files are
    // checked.
    lib.contentRoot = dir;
    std::string error;
    // Loading succeeds even with a broken and a missing file in the list; CheckClipFiles is the
    // step that opens them.
    ASSERT_TRUE(lib.LoadJson(cl::Json::parse(R"({"clip": {
        "good": {"file": "sounds/half.wav", "length": 0.5},
        "rounded": {"file": "sounds/half.wav", "length": 0.505},
        "long": {"file": "sounds/half.wav", "length": 2.0},
        "broken": {"file": "sounds/bad.wav", "length": 0.5},
        "gone": {"file": "sounds/gone.ogg", "length": 0.5}}})"),
                             "assets.json", error))
        << error;
    std::vector<std::string> errors;
    cl::CheckClipFiles(lib, "content/assets.json", errors);
    // "rounded" passes because 0.505 s is within the tolerance around 0.5 s, and "long" at 2 s is
    // not. The errors come in order of clip name, not in the order written above, and one bad clip
    // does not stop the check of the others.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "content/assets.json: /clip/broken/file: sounds/bad.wav: a WAV file without its format and "
                          "data chunks",
                          "content/assets.json: /clip/gone/file: sounds/gone.ogg: no such file",
                          "content/assets.json: /clip/long/length: 2.000 s, but sounds/half.wav lasts 0.500 s",
                      }));
}

}  // namespace
