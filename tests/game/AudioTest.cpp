/*
 * Checks how sound volumes are stored, reloaded and applied, and how the bus's voice introduction
 * gives way to a row of music tracks. Small scenes are built in code, hidden while their fields
 * are wired, then shown and stepped frame by frame with no real waiting. In the settings tests a
 * press picks a slider, the next frame writes its value to the store and the source, and a second
 * scene over the same store plays the part of a restart. The engine-sound switch and the level
 * number are static and outlive a scene, so tests set them before building one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoredSceneTest.hpp"
#include "atmosphere/AudioSystem.hpp"
#include "atmosphere/AudioSystemSet.hpp"
#include "atmosphere/Conversation.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/PlayedSound.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/Ui.hpp"
#include "state/RegisterGame.hpp"
#include "state/Statics.hpp"

namespace {

using coachline::AudioSystem;
using coachline::AudioSystemSet;
using coachline::Conversation;
using coachline::MainMenu;

constexpr float kFrame = 1.0f / 60.0f;
// The slider and source defaults differ on purpose: a source still at 0.6 was left alone, while
// one at 0.8 would have been given the slider's starting value.
constexpr float kSliderDefault = 0.8f;
constexpr float kSourceDefault = 0.6f;

// A settings panel (two sliders, the engine-sound pair) over a music and a sound source,
// with an AudioSystemSet for the scene; built hidden and shown, as a scene load does.
struct SettingsScene {
    // The raw pointers below lead to objects made through this engine, so they are good only as
    // long as this scene. After Load they have to be read again through the new scene.
    cl::Engine engine;
    cl::Slider *music = nullptr, *sound = nullptr;
    cl::AudioSource *musicSource = nullptr, *soundSource = nullptr;
    std::vector<cl::AudioSource*> levelSources;
    cl::GameObject *soundOn = nullptr, *soundOff = nullptr;
    AudioSystem* settings = nullptr;

    SettingsScene(cl::Log& log, cl::ProgressStore& progress, bool gameplay, int levelSourceCount = 4) {
        engine.SetLog(&log);
        engine.SetStore(&progress);
        cl::GameObject* root = engine.CreateObject("Scene");
        // The root stays hidden until the references, the lists and the Gameplay flag are filled
        // in. Showing it earlier would let the components start with null sliders and sources.
        root->SetActive(false);
        music = Slider("MusicSlider", root);
        sound = Slider("SoundSlider", root);
        musicSource = Source("Music", root);
        soundSource = Source("Click", root);
        soundOn = engine.CreateObject("EngineSoundOn", root);
        soundOff = engine.CreateObject("EngineSoundOff", root);
        // The pair starts out saying "on", whatever the static switch holds, so a scene loaded
        // with the switch off has to correct it.
        soundOff->SetActive(false);
        settings = root->AddComponent<AudioSystem>();
        settings->Music = music;
        settings->Sound = sound;
        settings->MusicClip = musicSource;
        settings->SoundClip = soundSource;
        settings->soundbtnz = {soundOn, soundOff};
        auto* set = root->AddComponent<AudioSystemSet>();
        set->MusicClip = musicSource;
        set->SoundClip = soundSource;
        set->Gameplay = gameplay;
        // The count is a parameter so that a test can hand over more or fewer than the four
        // sources the component works with.
        for (int k = 0; k < levelSourceCount; ++k) {
            levelSources.push_back(Source("Effect" + std::to_string(k), root));
            set->SoundClipS.push_back(levelSources.back());
        }
        root->SetActive(true);
    }
    cl::Slider* Slider(const std::string& name, cl::GameObject* parent) {
        auto* s = engine.CreateObject(name, parent)->AddComponent<cl::Slider>();
        s->value = kSliderDefault;
        return s;
    }
    cl::AudioSource* Source(const std::string& name, cl::GameObject* parent) {
        auto* s = engine.CreateObject(name, parent)->AddComponent<cl::AudioSource>();
        s->volume = kSourceDefault;
        return s;
    }
    // The engine-sound pair shows "on" ([0] shown, [1] hidden) or "off" (the other way).
    ::testing::AssertionResult PairSays(bool on) const {
        // Both halves are compared, so a pair with both objects shown, or both hidden, fails for
        // either value of the argument.
        if (soundOn->activeSelf() == on && soundOff->activeSelf() == !on) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the pair should say " << (on ? "on" : "off") << ", but EngineSoundOn is "
                                             << (soundOn->activeSelf() ? "shown" : "hidden") << " and EngineSoundOff "
                                             << (soundOff->activeSelf() ? "shown" : "hidden");
    }
};

struct AudioSettingsTest : coachline::testing::StoredSceneTest<SettingsScene> {
    // The scene again over the same store: what a restart of the game shows.
    void Load(bool gameplay = false, int levelSourceCount = 4) {
        // The old scene is destroyed first. A plain assignment would build the new one while the
        // old one still lived, with two engines over one store.
        scene.reset();
        scene = std::make_unique<SettingsScene>(log, *progress, gameplay, levelSourceCount);
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) scene->engine.Frame(kFrame);
    }
};

TEST_F(AudioSettingsTest, StoredVolumesAreUsedOnlyWhenTheirCompanionKeyIsOne) {
    // musicSet and soundSet go into the companion keys Music00 and Sound00, and music and sound
    // into the volumes themselves.
    struct Case {
        const char* name;
        float musicSet, music, soundSet, sound;
        float wantMusic, wantSound;  // sliders and sources alike
    };
    // A volume counts when its companion equals 1. In the fourth row 0.999 and 2 both fail that
    // test, so the stored 0.1 and 0.2 are ignored; in the second row a stored 0 is a real choice
    // of silence.
    const Case cases[] = {
        {"fresh installation", 0, 0, 0, 0, kSliderDefault, kSliderDefault},
        {"music set to silence", 1, 0, 0, 0, 0, kSliderDefault},
        {"sound set, music not", 0, 0.3f, 1, 0.25f, kSliderDefault, 0.25f},
        {"companion not exactly one", 0.999f, 0.1f, 2, 0.2f, kSliderDefault, kSliderDefault},
        {"both set", 1, 0.4f, 1, 0.9f, 0.4f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row keeps the keys of the row before from leaking in.
        progress = cl::ProgressStore::OpenInMemory(log);
        progress->SetFloat("Music00", c.musicSet);
        progress->SetFloat("Music", c.music);
        progress->SetFloat("Sound00", c.soundSet);
        progress->SetFloat("Sound", c.sound);
        Load();
        Frames(1);
        EXPECT_FLOAT_EQ(scene->music->value, c.wantMusic);
        EXPECT_FLOAT_EQ(scene->sound->value, c.wantSound);
        // The sources keep the scene's volume unless a stored one applies.
        EXPECT_FLOAT_EQ(scene->musicSource->volume, c.wantMusic == kSliderDefault ? kSourceDefault : c.wantMusic);
        // The slider default doubles as the mark for "nothing stored". The exact float comparison
        // works because the table repeats the same constant; a row that stored 0.8 itself would be
        // misread.
        EXPECT_FLOAT_EQ(scene->soundSource->volume, c.wantSound == kSliderDefault ? kSourceDefault : c.wantSound);
        EXPECT_FLOAT_EQ(scene->levelSources[0]->volume, kSourceDefault) << "only the level's copy sets these";
    }
}

TEST_F(AudioSettingsTest, TheHeldSliderIsStoredEveryFrameUntilAnotherIsChosen) {
    Load();
    Frames(1);
    Frames(5);
    EXPECT_FALSE(progress->HasKey("Music00")) << "nothing is stored before a slider is pressed";

    scene->settings->Button(AudioSystem::kMusicSlider);
    // Moving the slider stores nothing yet. The value reaches the store and the source in the next
    // frame, and only because Button chose this slider beforehand.
    scene->music->SetValue(0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(progress->GetFloat("Music"), 0.0f);
    EXPECT_FLOAT_EQ(progress->GetFloat("Music00"), 1.0f);
    EXPECT_FLOAT_EQ(scene->musicSource->volume, 0.0f);
    // Written again every frame, also unchanged: a value set behind its back is overwritten.
    progress->SetFloat("Music", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(progress->GetFloat("Music"), 0.0f);

    scene->settings->Button(AudioSystem::kSoundSlider);
    // Both sliders are moved, but Button has handed over to the sound slider: the stored music
    // stays at 0 although its slider now reads 1.
    scene->music->SetValue(1.0f);
    scene->sound->SetValue(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(progress->GetFloat("Music"), 0.0f) << "the music slider is no longer live";
    EXPECT_FLOAT_EQ(progress->GetFloat("Sound"), 0.3f);
    EXPECT_FLOAT_EQ(scene->soundSource->volume, 0.3f);

    // Zero chooses neither slider, so the move to 0.9 leaves the stored sound at 0.3.
    scene->settings->Button(0);
    scene->sound->SetValue(0.9f);
    Frames(1);
    EXPECT_FLOAT_EQ(progress->GetFloat("Sound"), 0.3f);
}

TEST_F(AudioSettingsTest, MusicMovedToSilenceStaysSilentAfterARestart) {
    Load(true);
    Frames(1);
    scene->settings->Button(AudioSystem::kMusicSlider);
    scene->music->SetValue(0.0f);
    Frames(1);

    // The same store is used again. Music00 was set to 1 along with the volume, which is how a
    // chosen 0 is told from a volume that was never set.
    Load(true);
    Frames(1);
    EXPECT_FLOAT_EQ(scene->music->value, 0.0f);
    EXPECT_FLOAT_EQ(scene->musicSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(scene->soundSource->volume, kSourceDefault) << "the sound was never set";
}

TEST_F(AudioSettingsTest, TheLevelCopySetsItsFourEffectSources) {
    progress->SetFloat("Sound00", 1.0f);
    progress->SetFloat("Sound", 0.2f);
    // With five sources, indexes 0 to 3 take the stored 0.2 and index 4 keeps its 0.6.
    Load(true, 5);
    Frames(1);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(scene->levelSources[k]->volume, 0.2f) << k;
    EXPECT_FLOAT_EQ(scene->levelSources[4]->volume, kSourceDefault) << "elements past 3 are not used";

    // Too few sources: the ones there are set and the scene is told.
    log.Clear();
    Load(true, 2);
    Frames(1);
    // Index 1 is the last of the two sources, so the short list was worked through to its end.
    EXPECT_FLOAT_EQ(scene->levelSources[1]->volume, 0.2f);
    EXPECT_TRUE(log.Contains("SoundClipS needs 4 sources, has 2"));
}

TEST_F(AudioSettingsTest, EngineSoundToggleTwiceRestoresSwitchAndButtons) {
    Load();
    Frames(1);
    // The first press is expected to give false, so this test relies on the switch being on when
    // it starts.
    scene->settings->CarSoundFun();
    EXPECT_FALSE(AudioSystem::carsound);
    EXPECT_TRUE(scene->PairSays(false));
    scene->settings->CarSoundFun();
    EXPECT_TRUE(AudioSystem::carsound);
    EXPECT_TRUE(scene->PairSays(true));

}

TEST_F(AudioSettingsTest, ANewScenesButtonPairShowsTheSwitchAsItIs) {
    // The scene builds the pair showing "on"; the switch outlives the scene that set it.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        // The switch is set before the scene is built, as if an earlier scene had left it so. With
        // false, the new pair begins by saying "on" and must have changed after one frame.
        AudioSystem::carsound = on;
        Load();
        Frames(1);
        EXPECT_EQ(AudioSystem::carsound, on);
        EXPECT_TRUE(scene->PairSays(on));
        // The first press after the load turns it the other way, and its pair with it.
        scene->settings->CarSoundFun();
        EXPECT_EQ(AudioSystem::carsound, !on);
        EXPECT_TRUE(scene->PairSays(!on));
    }
}

// ---------------------------------------------------------------- the in-bus voice and radio

// The bus's chat object: an audio source with Conversation, its music button and panel,
// and the music slider it follows; clips of distinct lengths so the timing shows.
struct ChatScene {
    cl::Engine engine;
    // The clips are owned here and the components get plain pointers. Holding them through
    // unique_ptr keeps their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<cl::AudioClip>> clips;  // [0] StartClip, then otherClip
    cl::GameObject *chat = nullptr, *panel = nullptr, *button = nullptr;
    cl::AudioSource* source = nullptr;
    cl::Slider* music = nullptr;
    Conversation* conversation = nullptr;

    ChatScene(cl::Log& log, int otherClips) {
        engine.SetLog(&log);
        for (int k = 0; k <= otherClips; ++k) {
            // k counts the start clip as 0, so clip k is otherClip k - 1. For example, k = 13 is
            // otherClip 12 and lasts 1.3 s, while k = 27 is otherClip 26, the first track, and
            // lasts 60 s.
            clips.push_back(std::make_unique<cl::AudioClip>(k == 0 ? "start" : "clip" + std::to_string(k - 1)));
            // Voice clips of 1.0 to 1.9 s; tracks of 60 s.
            clips.back()->length = k > Conversation::kFirstTrack ? 60.0f : 1.0f + 0.1f * static_cast<float>(k % 10);
        }
        cl::GameObject* canvas = engine.CreateObject("Canvas");
        music = engine.CreateObject("MusicSlider", canvas)->AddComponent<cl::Slider>();
        music->value = 0.7f;
        panel = engine.CreateObject("MusicPanel", canvas);
        panel->SetActive(false);
        button = engine.CreateObject("MusicBtn", canvas);
        button->SetActive(false);
        chat = engine.CreateObject("Chat", canvas);
        // The chat object stays hidden past the end of the constructor. Level shows it once the
        // scene is complete, which is what starts the conversation.
        chat->SetActive(false);
        source = chat->AddComponent<cl::AudioSource>();
        conversation = chat->AddComponent<Conversation>();
        conversation->MusicPanel = panel;
        conversation->MusicBtn = button;
        conversation->Music = music;
        conversation->StartClip = clips[0].get();
        for (std::size_t k = 1; k < clips.size(); ++k) conversation->otherClip.push_back(clips[k].get());
    }
    // Translates an otherClip index into the owning list, where the start clip takes up place 0.
    cl::AudioClip* Other(int k) const { return clips[static_cast<std::size_t>(k + 1)].get(); }
    // Counts starts in the engine's sound log rather than changes of clip, so playing the same
    // clip again is seen too.
    int Plays() const {
        int n = 0;
        for (const auto& p : cl::SoundLogOf(engine))
            if (p.object == chat->Path()) ++n;
        return n;
    }
};

struct ConversationTest : ::testing::Test {
    cl::Log log;
    std::unique_ptr<ChatScene> scene;

    void SetUp() override {
        coachline::RegisterAllTypes();
        coachline::ResetStatics();
        log.SetEcho(nullptr);
    }
    void TearDown() override {
        // The scene goes before the statics are reset, so nothing written while it is torn down
        // can reach the next test.
        scene.reset();
        coachline::ResetStatics();
    }
    void Level(int level, int otherClips = Conversation::kLastTrack + 1) {
        // The level number decides between the introduction and the plain radio, so it has to be
        // in place before the chat object is shown. The default count of 31 covers otherClip 0 to
        // 30.
        MainMenu::LevelNumber = level;
        scene = std::make_unique<ChatScene>(log, otherClips);
        scene->chat->SetActive(true);  // the bus shows it (the trigger, in the first level)
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) scene->engine.Frame(kFrame);
    }
    double Now() const { return scene->engine.time().unscaledTime; }
    // The private track index, as the scenario runner reads it.
    int Index() const {
        // Reads the field by name through the type's description. A result of -1 means no number
        // could be read, which no valid index can be mistaken for.
        const auto value = scene->conversation->type()->Field("i")->number(*scene->conversation);
        return value ? static_cast<int>(*value) : -1;
    }
};

TEST_F(ConversationTest, FirstLevelPlaysTwentySevenClipsWithThreePauses) {
    Level(0);
    struct Heard {
        double at;
        cl::AudioClip* clip;
    };
    // The start clip is already on the source when the chat is shown, so it is entered by hand;
    // the loop then notes later changes.
    std::vector<Heard> heard{{Now(), scene->source->clip}};
    double buttonShownAt = -1.0;
    // The 27 clips last 38.1 s together, so the limit of 90 s leaves room for the three pauses yet
    // ends a run in which the button is never shown.
    for (int frame = 0; frame < 60 * 90 && buttonShownAt < 0.0; ++frame) {
        Frames(1);
        if (scene->source->clip != heard.back().clip) heard.push_back({Now(), scene->source->clip});
        if (scene->button->activeSelf()) buttonShownAt = Now();
    }
    ASSERT_EQ(heard.size(), 27u);
    EXPECT_EQ(heard[0].clip, scene->clips[0].get());
    int pauses = 0;
    for (std::size_t k = 1; k < heard.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(heard[k].clip, scene->Other(static_cast<int>(k) - 1)) << "in playing order";
        // Start to start, less the length of the earlier clip, leaves the silence between them.
        // For k = 2 the earlier clip is otherClip 0 with its 1.1 s, and what remains is the first
        // pause.
        const double gap = heard[k].at - heard[k - 1].at - heard[k - 1].clip->length;
        const bool pause = k == 2 || k == 6 || k == 26;  // after otherClip 0, 4 and 24
        // A routine resumes on the frame after its wait is over: a frame or two late at most.
        EXPECT_NEAR(gap, pause ? Conversation::kPauseSeconds : 0.0, 2.5 * kFrame);
        pauses += pause;
    }
    EXPECT_EQ(pauses, 3);
    ASSERT_GT(buttonShownAt, 0.0);
    EXPECT_NEAR(buttonShownAt - heard.back().at, scene->Other(Conversation::kLastIntroClip)->length, 2.5 * kFrame)
        << "the music button comes when clip 25 ends";
    EXPECT_TRUE(scene->panel->activeSelf());
    EXPECT_EQ(Index(), Conversation::kFirstTrack);
    // Ten more seconds without a new start show that the tracks wait for the player. The 27 plays
    // are the start clip and otherClip 0 to 25.
    Frames(600);
    EXPECT_EQ(scene->Plays(), 27) << "nothing more plays by itself";
}

TEST_F(ConversationTest, TheIntroductionWaitsWhileTheGameIsPaused) {
    Level(0);
    Frames(2);
    scene->engine.SetTimeScale(0.1f);
    // The start clip lasts 1 s of scaled time: ten seconds of real time at a tenth of the speed.
    Frames(60 * 5);
    // Five real seconds are half a scaled second, so the 1 s start clip is still waiting to
    // finish.
    EXPECT_EQ(scene->source->clip, scene->clips[0].get());
    // Eleven real seconds make about 1.1 scaled ones: past the start clip, and still well inside
    // otherClip 0, which lasts 1.1 s itself.
    Frames(60 * 6);
    EXPECT_EQ(scene->source->clip, scene->Other(0));
}

TEST_F(ConversationTest, OtherLevelsShowTheButtonAtOnceAndFollowTheSlider) {
    Level(3);
    EXPECT_EQ(scene->source->clip, nullptr) << "no introduction";
    Frames(1);
    EXPECT_TRUE(scene->button->activeSelf());
    EXPECT_FALSE(scene->panel->activeSelf());
    EXPECT_EQ(Index(), Conversation::kFirstTrack);
    EXPECT_FLOAT_EQ(scene->source->volume, 0.7f);
    scene->music->value = 0.2f;
    Frames(1);
    EXPECT_FLOAT_EQ(scene->source->volume, 0.2f);

    scene->conversation->PlayMusic();
    EXPECT_TRUE(scene->panel->activeSelf());
    scene->conversation->PlayMusic();
    EXPECT_FALSE(scene->panel->activeSelf());
}

TEST_F(ConversationTest, NextAndPreviousStopAtTheEndsOfTheTracks) {
    Level(1);
    Frames(1);
    scene->conversation->ResumeMusic();
    EXPECT_EQ(scene->source->clip, scene->Other(Conversation::kFirstTrack));
    EXPECT_TRUE(scene->source->loop);
    // The count is taken after ResumeMusic, so the checks below see just the starts made by
    // previous and next.
    const int before = scene->Plays();
    scene->conversation->PreviousMusic();
    EXPECT_EQ(scene->Plays(), before) << "previous on the first track does nothing";
    // Four steps lead from otherClip 26 to 30, the last track, with one new start for each.
    for (int k = 1; k <= 4; ++k) {
        scene->conversation->NextMusic();
        EXPECT_EQ(scene->source->clip, scene->Other(Conversation::kFirstTrack + k));
    }
    EXPECT_EQ(scene->Plays(), before + 4);
    scene->conversation->NextMusic();
    EXPECT_EQ(scene->source->clip, scene->Other(Conversation::kLastTrack));
    EXPECT_EQ(Index(), Conversation::kLastTrack);
    EXPECT_EQ(scene->Plays(), before + 4) << "next on the last track does nothing";
    EXPECT_TRUE(scene->source->isPlaying());
}

TEST_F(ConversationTest, BeforeAnyTrackPlaysTheGuardsLookAtTheClipNotTheIndex) {
    Level(2);
    Frames(1);
    // No clip is on the source yet, though the index already stands at 26. Next therefore skips to
    // 27, and previous, which does nothing while the first track is the source's clip, steps back
    // to 25.
    scene->conversation->NextMusic();
    EXPECT_EQ(scene->source->clip, scene->Other(27)) << "the second track";
    scene = nullptr;

    Level(2);
    Frames(1);
    scene->conversation->PreviousMusic();
    EXPECT_EQ(scene->source->clip, scene->Other(25)) << "back into the introduction";
    EXPECT_EQ(Index(), 25);
}

TEST_F(ConversationTest, PreviousNeverWalksOffTheFrontOfTheClips) {
    Level(2);
    Frames(1);
    // From 26 the first 26 presses reach index 0; the other 14 change nothing and start nothing.
    for (int k = 0; k < 40; ++k) scene->conversation->PreviousMusic();
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(scene->source->clip, scene->Other(0));
    EXPECT_EQ(scene->Plays(), 26) << "one play for each step back, none past the first clip";
}

TEST_F(ConversationTest, NextNeverWalksPastAShortList) {
    // Content with fewer clips than the player expects: next stops at the last one there is.
    Level(2, 28);
    Frames(1);
    // With 28 clips the last index is 27. The first press gets there from 26 and the other four
    // must stay put.
    for (int k = 0; k < 5; ++k) scene->conversation->NextMusic();
    EXPECT_EQ(Index(), 27);
    EXPECT_EQ(scene->source->clip, scene->Other(27));
    EXPECT_TRUE(log.Contains("otherClip needs 31 clips, has 28"));
}

TEST_F(ConversationTest, PauseThenResumeRestartsTheTrack) {
    Level(1);
    Frames(1);
    scene->conversation->ResumeMusic();
    scene->conversation->NextMusic();
    // Two seconds of play put the track well past its beginning, and the further second after the
    // pause separates the old start from the new one.
    Frames(120);
    scene->conversation->PauseMusic();
    EXPECT_FALSE(scene->source->enabled());
    EXPECT_FALSE(scene->source->isPlaying());
    EXPECT_EQ(scene->source->clip, scene->Other(27)) << "the clip stays";
    Frames(60);
    const int before = scene->Plays();
    scene->conversation->ResumeMusic();
    EXPECT_TRUE(scene->source->enabled());
    EXPECT_TRUE(scene->source->isPlaying());
    EXPECT_EQ(scene->source->clip, scene->Other(27));
    EXPECT_EQ(scene->Plays(), before + 1);
    // No frame runs between ResumeMusic and this check, so the logged time and the clock can be
    // compared exactly.
    EXPECT_DOUBLE_EQ(cl::SoundLogOf(scene->engine).back().realTime, Now()) << "from its beginning, now";
}

}  // namespace
