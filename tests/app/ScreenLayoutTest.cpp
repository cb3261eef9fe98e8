#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BootedGame.hpp"
#include "app/App.hpp"
#include "assists/AssistsPanel.hpp"
#include "atmosphere/ClipCaption.hpp"
#include "level/StopAssist.hpp"
#include "garage/ShowroomFraming.hpp"
#include "garage/VehicleSelection.hpp"
#include "level/Gameplay.hpp"
#include "level/PlayerScript.hpp"
#include "menu/MainMenu.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Render.hpp"
#include "platform/store/ProgressStore.hpp"
#include "platform/ui/ScreenLayout.hpp"
#include "platform/ui/TextFit.hpp"
#include "platform/ui/TrueTypeMeasure.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/vehicle/ControlLayout.hpp"
#include "roadstops/ToolPlazaController.hpp"
#include "state/Assists.hpp"
#include "state/Scenes.hpp"

namespace coachline {
namespace {

struct Screen {
    const char* name;
    int width;
    int height;
    cl::Screen::Insets safeArea{};
};
// A wide monitor and most phones, the widest phones, tablets and old monitors, and the widest
// phones with a notch and a gesture bar.
constexpr Screen kScreens[] = {{"16:9", 1280, 720},
                               {"19.5:9", 2340, 1080},
                               {"4:3", 1024, 768},
                               {"19.5:9 notched", 2340, 1080, {44, 0, 44, 21}}};

// The garage's camera move takes 1.1 s before its panels take presses.
constexpr int kGarageFrames = 90;
// The longest of the showroom camera's moves, with room to spare.
constexpr int kCameraMoveFrames = 60 * 20;
// The picture's slide beside a panel that opened.
constexpr int kFramingFrames = 60;

cl::GameObject* ById(const cl::Engine& engine, const std::string& id) { return testing::BySceneId(engine, id); }

// One game, driven the way a player (or the game's own triggers) would reach each screen.
class Player {
public:
    Player() {
        AppOptions o;
        o.contentRoot = FindContentRoot("");
        o.inMemoryStore = true;
        o.quiet = true;
        app_ = std::make_unique<App>(o);
        std::string error;
        booted_ = app_->Boot(error);
        // A returning player: the company editor of the first visit was seen.
        if (booted_) app_->store().SetInt("EditProfile", 1);
        booted_ = booted_ && app_->Start();
        if (!booted_) ADD_FAILURE() << "the game does not start: " << error;
    }
    bool booted() const { return booted_; }
    cl::Engine& engine() { return app_->engine(); }
    App& app() { return *app_; }

    // The game on a screen of this size, from the scene's first frame (the menu camera
    // measures the screen there).
    void Open(const Screen& screen, int scene, int level) {
        engine().screen.width = screen.width;
        engine().screen.height = screen.height;
        engine().screen.safeArea = screen.safeArea;
        MainMenu::LevelNumber = level;
        if (!engine().LoadSceneNow(scene)) throw std::runtime_error("scene " + std::to_string(scene) + " does not load");
        app_->Frames(3);
    }
    cl::GameObject& Object(const std::string& id) {
        cl::GameObject* o = ById(engine(), id);
        if (!o) throw std::runtime_error("no object with id '" + id + "' in the scene");
        return *o;
    }
    // Presses the control as a finger would, then lets the game answer.
    void Press(const std::string& id, int frames = 3) {
        auto* button = Object(id).GetComponent<cl::Button>();
        if (!button) throw std::runtime_error("'" + id + "' is no button");
        std::string why;
        if (!app_->ui().Click(*button, why)) throw std::runtime_error("cannot press '" + id + "': " + why);
        app_->Frames(frames);
    }
    // The bus drives into the first shown trigger volume of this tag.
    template <class Handler>
    void Enter(Handler* handler, const std::string& tag) {
        if (!handler) throw std::runtime_error("no handler for '" + tag + "'");
        for (cl::GameObject* o : engine().FindAllWithTag(tag)) {
            if (auto* c = o->GetComponent<cl::Collider>()) {
                handler->OnTriggerEnter(*c);
                app_->Frames(2);
                return;
            }
        }
        throw std::runtime_error("no shown trigger tagged '" + tag + "'");
    }

private:
    std::unique_ptr<App> app_;
    bool booted_ = false;
};

// A screen a player can reach: its scene, and what they do there to get it up.
struct Reach {
    std::string name;
    int scene;
    std::function<void(Player&)> steps;
    int level = 0;
};

void Nothing(Player&) {}

bool IsBelow(const cl::GameObject& o, const cl::GameObject& root) {
    for (const cl::GameObject* p = o.parent(); p; p = p->parent())
        if (p == &root) return true;
    return false;
}

std::function<void(Player&)> Presses(std::vector<std::string> ids, int lastFrames = 3) {
    return [ids = std::move(ids), lastFrames](Player& p) {
        for (std::size_t i = 0; i < ids.size(); ++i) p.Press(ids[i], i + 1 == ids.size() ? lastFrames : 3);
    };
}

std::function<void(Player&)> Garage(std::vector<std::string> ids = {}) {
    return [ids = std::move(ids)](Player& p) {
        p.Press("garageButton", kGarageFrames);
        for (const std::string& id : ids) p.Press(id);
        // A tab's camera move runs on for a few seconds: the screen is where it ends, once the
        // picture has slid beside the panel.
        for (int k = 0; k < kCameraMoveFrames && VehicleSelection::target != 0; ++k) p.app().Frames(1);
        p.app().Frames(kFramingFrames);
    };
}

// The texts that come and go over the level's view; each has its place, and none is drawn on
// another, on a control or on the mini-map.
constexpr const char* kCaptions[] = {"engineHint", "turnCueDisplay", "chatSubtitle", "fineValue", "note0",
                                     "note1",      "note2",          "note3",        "note4",     "cueCaption"};

void ShowEveryCaption(Player& p) {
    for (const char* id : {"chatPanel", "chatSubtitle", "musicButton", "musicPanel", "fineValue", "note0", "cueCaption"})
        p.Object(id).SetActive(true);
    p.Object("cueCaption").GetComponent<cl::Text>()->text = "Red light ahead";
    // The turn cue's longest words are the stop assist's.
    p.Object("turnCueText").GetComponent<cl::Text>()->text = coachline::StopAssist::kNote;
    auto* caption = p.Object("chatPanel").GetComponent<ClipCaption>();
    if (!caption || caption->captions.empty()) throw std::runtime_error("the chat panel has no captions");
    std::string longest;
    for (const std::string& c : caption->captions)
        if (c.size() > longest.size()) longest = c;
    p.Object("chatSubtitle").GetComponent<cl::Text>()->text = longest;
    // The captions show themselves in LateUpdate: no frame, or the subtitle would go again.
}

std::vector<Reach> LevelScreens();

std::vector<Reach> Screens() {
    std::vector<Reach> out = {
        {"menu", kMenuScene, Nothing},
        {"menu, a level chosen", kMenuScene, Presses({"mode0", "level3"})},
        {"menu, too few coins for a mode", kMenuScene, Presses({"modeLock1"})},
        {"menu, keys help", kMenuScene, Presses({"helpButton"})},
        {"menu, too few coins for a driver", kMenuScene, Presses({"driversButton", "driverHire9"})},
        {"menu, driving controls", kMenuScene, Presses({"settingsButton"})},
        {"menu, sound", kMenuScene, Presses({"soundButton"})},
        {"menu, assists", kMenuScene, Presses({"settingsButton", "settingsAssists"})},
        {"menu, controls list", kMenuScene, Presses({"settingsButton", "settingsAssists", "assistValue7"})},
        {"menu, controls list, waiting for a key", kMenuScene,
         Presses({"settingsButton", "settingsAssists", "assistValue7", "controlCell2"})},
        {"menu, controls list, last page", kMenuScene, Presses({"settingsButton", "settingsAssists", "assistValue7",
                                                                "controlsNext", "controlsNext", "controlsNext",
                                                                "controlsNext", "controlsNext"})},
        {"menu, leave", kMenuScene, Presses({"exitButton"})},
        {"menu, drivers", kMenuScene, Presses({"driversButton"})},
        {"menu, drivers tab", kMenuScene, Presses({"tabDrivers"})},
        {"menu, free coins tab", kMenuScene, Presses({"tabFreeCoins"})},
        {"menu, daily tab", kMenuScene, Presses({"tabDaily"})},
        {"menu, company", kMenuScene, Presses({"menuProfile"})},
        {"menu, company editor", kMenuScene, Presses({"menuProfile", "companyEdit"})},
        {"menu, logo chooser", kMenuScene, Presses({"menuProfile", "companyEdit", "editCompanyLogo"})},
        {"menu, avatar chooser", kMenuScene, Presses({"menuProfile", "companyEdit", "editAvatar"})},
        {"menu, a video's coins paid", kMenuScene, [](Player& p) {
             MainMenu::ShowAd = true;
             p.app().Frames(3);
         }},
        {"garage", kMenuScene, Garage()},
        {"garage, too few coins for a skin", kMenuScene, Garage({"garageTab1", "garageskinLock1", "garageskinBuy1"})},
    };
    // Every garage tab, and an item of each family looked at before it is bought.
    const char* families[] = {"Skin", "Color", "Seat", "Tyre", "Rim", "Logo"};
    for (int k = 0; k < 8; ++k)
        out.push_back({"garage tab " + std::to_string(k), kMenuScene, Garage({"garageTab" + std::to_string(k)})});
    for (int k = 0; k < 6; ++k) {
        const std::string family = families[k];
        std::string key = family;
        key[0] = static_cast<char>(std::tolower(key[0]));
        out.push_back({"garage, a locked " + key + " looked at", kMenuScene,
                       Garage({"garageTab" + std::to_string(k + 1), "garage" + key + "Lock1"})});
    }
    out.push_back({"garage, design pack tried", kMenuScene, Garage({"garageTab7", "garagePackTry0"})});
    const std::vector<Reach> level = LevelScreens();
    out.insert(out.end(), level.begin(), level.end());
    return out;
}

std::vector<Reach> LevelScreens() {
    std::vector<Reach> out;
    const auto level = [](std::function<void(Player&)> then, int large = 0) {
        return [then, large](Player& p) {
            cl::ControlLayoutOf(p.engine()) = cl::kDefaultControlLayout;
            p.app().store().SetInt(assists::kLargeControls, large);
            p.app().Frames(1);
            then(p);
        };
    };
    // The same with the large driving controls, and the nitro bought, which shows its button.
    const auto large = [level](std::function<void(Player&)> then) {
        return level([then](Player& p) {
            p.Object("nitroButton").SetActive(true);
            // Each layout's horn, whichever layout the game started with.
            p.Object("buttonHorn").SetActive(true);
            p.Object("steeringHorn").SetActive(true);
            then(p);
        }, 1);
    };
    // Level 4 has a toll plaza and, like every level after the first, the radio.
    constexpr int kTollLevel = 3;
    out.insert(out.end(), {
        {"level 1", kLevelScene, level(Nothing)},
        // The first light of level 1 is a few tens of metres ahead: the dashboard shows it.
        {"level 1, a light ahead", kLevelScene, level([](Player& p) {
             p.app().Frames(60);
             if (!p.Object("signalLight").activeInHierarchy())
                 throw std::runtime_error("the signal light of the dashboard is not shown");
         })},
        // Once the engine runs, the turn cue speaks under the speedometer and the signal light.
        {"level 1, the turn cue", kLevelScene, level([](Player& p) {
             p.Press("engineButton", 90);
             if (!p.Object("turnCueDisplay").activeInHierarchy())
                 throw std::runtime_error("the turn cue of the dashboard is not shown");
         })},
        // Every passing text of the level at once, each in its place: the start-the-engine hint
        // (or, once the engine runs, the turn cue), the conductor's longest line, the fine, a
        // collision note, with the radio open.
        {"level, every caption at once", kLevelScene, level(ShowEveryCaption), kTollLevel},
        {"level, every caption at once, engine on", kLevelScene, level([](Player& p) {
             p.Press("engineButton", 90);
             ShowEveryCaption(p);
         })},
        {"level", kLevelScene, level(Nothing), kTollLevel},
        {"level, engine started", kLevelScene, level(Presses({"engineButton"}, 90)), kTollLevel},
        {"level, steering wheel", kLevelScene, level(Presses({"steeringLayoutButton"})), kTollLevel},
        {"level, lights", kLevelScene, level(Presses({"lightButton"}, 30)), kTollLevel},
        {"level, paused", kLevelScene, level(Presses({"pauseButton"})), kTollLevel},
        {"level, assists", kLevelScene, level(Presses({"pauseButton", "pauseAssists"})), kTollLevel},
        {"level, controls list", kLevelScene, level(Presses({"pauseButton", "pauseAssists", "assistValue7"})),
         kTollLevel},
        {"level, help", kLevelScene, level(Presses({"helpButton"})), kTollLevel},
        {"level, at the pick-up", kLevelScene, level([](Player& p) {
             p.Enter(PlayerScript::Instance.get(), "p1");
             p.Enter(PlayerScript::Instance.get(), "p2");
         }), kTollLevel},
        {"level, toll", kLevelScene, level([](Player& p) {
             p.Enter(p.Object("bus").GetComponent<ToolPlazaController>(), "ToolStop");
         }), kTollLevel},
        {"level, at a pump", kLevelScene, level([](Player& p) {
             p.Enter(p.Object("bus").GetComponent<ToolPlazaController>(), "FuelStop");
         }), kTollLevel},
        {"level, fuel", kLevelScene, level([](Player& p) {
             Gameplay::Instance->FuelPanelActive();
             p.app().Frames(3);
         }), kTollLevel},
        {"level, complete", kLevelScene, level([](Player& p) {
             Gameplay::Instance->LevelComplete();
             p.app().Frames(3);
         }), kTollLevel},
        {"level, large controls", kLevelScene, large(Nothing), kTollLevel},
        {"level, large controls, steering wheel", kLevelScene, large(Presses({"steeringLayoutButton"})), kTollLevel},
        {"level, large controls, lights", kLevelScene, large(Presses({"lightButton"}, 30)), kTollLevel},
        {"level, large controls, lights, steering wheel", kLevelScene,
         large(Presses({"steeringLayoutButton", "lightButton"}, 30)), kTollLevel},
        {"level, large controls, every caption at once", kLevelScene, large([](Player& p) {
             p.Press("engineButton", 90);
             ShowEveryCaption(p);
         })},
        {"level, large controls, at the pick-up", kLevelScene, large([](Player& p) {
             p.Enter(PlayerScript::Instance.get(), "p1");
             p.Enter(PlayerScript::Instance.get(), "p2");
         }), kTollLevel},
        {"level, large controls, at a pump", kLevelScene, large([](Player& p) {
             p.Enter(p.Object("bus").GetComponent<ToolPlazaController>(), "FuelStop");
         }), kTollLevel},
        {"level, large controls, toll", kLevelScene, large([](Player& p) {
             p.Enter(p.Object("bus").GetComponent<ToolPlazaController>(), "ToolStop");
         }), kTollLevel},
        {"level, large controls, fuel", kLevelScene, large([](Player& p) {
             Gameplay::Instance->FuelPanelActive();
             p.app().Frames(3);
         }), kTollLevel},
    });
    // The light panel with a road stop's own controls, in either order: left open as the bus
    // reaches the toll or the pump, or opened while there.
    for (const int grown : {0, 1}) {
        for (const auto& [stop, tag] : {std::pair{"toll", "ToolStop"}, std::pair{"at a pump", "FuelStop"}}) {
            for (const bool lightsFirst : {true, false}) {
                const auto steps = [tag = std::string(tag), lightsFirst](Player& p) {
                    const auto lights = [&p] { p.Press("lightButton", 30); };
                    if (lightsFirst) lights();
                    p.Enter(p.Object("bus").GetComponent<ToolPlazaController>(), tag);
                    if (!lightsFirst) lights();
                };
                const std::string name = std::string("level, ") + (grown ? "large controls, " : "") +
                                         (lightsFirst ? std::string("lights, then ") + stop
                                                      : std::string(stop) + ", then lights");
                out.push_back({name, kLevelScene, grown ? large(steps) : level(steps), kTollLevel});
            }
        }
    }
    return out;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// Where the showroom's coach appears through the main camera, as the desktop projects it.
glm::vec4 ShowpieceBox(cl::Engine& engine, const cl::GameObject& coach, const Screen& s) {
    const cl::Camera* cam = cl::Camera::main(engine);
    if (!cam) throw std::runtime_error("no main camera");
    return cl::ScreenBox(*cam, coach, static_cast<float>(s.width), static_cast<float>(s.height));
}

// The showroom's coach is the menu's picture and the garage's: no panel or control of the main
// menu, of the garage's tabs or of any tab's panel covers it; a tab that closes up on part of it
// (a wheel, the roof) has that part for its picture. In the seat tab the seat camera's view of
// the seats is the picture, drawn over everything but the panels: nothing to measure.
std::vector<std::string> ShowpieceHidden(Player& p, const cl::ScreenLayout& layout, const Screen& s) {
    const auto& e = layout.elements();
    // A dialog's blocker is a whole-screen surface; so is the garage's drag area, under everything.
    const cl::GameObject& dragArea = p.Object("garageDragArea");
    const bool dialog = std::any_of(e.begin(), e.end(), [&](const auto& x) {
        return x.kind == cl::ScreenLayout::Kind::Surface && x.object != &dragArea;
    });
    if (dialog || p.Object("garageSeatCam").activeInHierarchy()) return {};
    const cl::GameObject* root = nullptr;
    for (const char* id : {"main", "store"})
        if (p.Object(id).activeInHierarchy()) root = &p.Object(id);
    if (!root) return {};
    const cl::GameObject* subject = &p.Object("showroomBus");
    if (const cl::Camera* cam = cl::Camera::main(p.engine()))
        if (const auto* framing = cam->gameObject().GetComponent<coachline::ShowroomFraming>())
            if (const cl::GameObject* closeUp = framing->Subject()) subject = closeUp;
    const glm::vec4 coach = ShowpieceBox(p.engine(), *subject, s);
    std::vector<std::string> out;
    if (coach.z <= 0.0f || coach.x < 0.0f || coach.x + coach.z > static_cast<float>(s.width) || coach.y < 0.0f ||
        coach.y + coach.w > static_cast<float>(s.height))
        out.push_back("the showroom coach (x " + std::to_string(int(coach.x)) + " to " +
                      std::to_string(int(coach.x + coach.z)) + ") is not all on the " + std::to_string(s.width) + "x" +
                      std::to_string(s.height) + " screen");
    for (const cl::GameObject* o : cl::ShownInDrawOrder(p.engine())) {
        if (!IsBelow(*o, *root)) continue;
        const auto* rt = o->GetComponent<cl::RectTransform>();
        const auto* image = o->GetComponent<cl::Image>();
        if (!rt || !image || image->color.a == 0) continue;
        const glm::vec4 r = rt->ScreenRect(s.width, s.height);
        const float ox = std::min(r.x + r.z, coach.x + coach.z) - std::max(r.x, coach.x);
        const float oy = std::min(r.y + r.w, coach.y + coach.w) - std::max(r.y, coach.y);
        if (ox > 0.5f && oy > 0.5f)
            out.push_back("'" + o->Path() + "' covers " + std::to_string(int(ox)) + "x" + std::to_string(int(oy)) +
                          " px of the showroom coach (x " + std::to_string(int(coach.x)) + " to " +
                          std::to_string(int(coach.x + coach.z)) + ", y " + std::to_string(int(coach.y)) + " to " +
                          std::to_string(int(coach.y + coach.w)) + ") at " + std::to_string(s.width) + "x" +
                          std::to_string(s.height));
    }
    return out;
}

// A popup tells the player something; it must not hide what they were reading: no text of the
// screen under it (a title, a balance, a caption) lies under its box.
std::vector<std::string> PopupsHideText(Player& p, const cl::ScreenLayout& layout, const Screen& s) {
    const std::vector<cl::GameObject*> order = cl::ShownInDrawOrder(p.engine());
    const auto placeOf = [&order](const cl::GameObject* o) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), o) - order.begin());
    };
    // What lies under the last whole-screen surface is hidden anyway.
    std::size_t reachable = 0;
    for (const auto& e : layout.elements())
        if (e.kind == cl::ScreenLayout::Kind::Surface) reachable = std::max(reachable, e.order);
    std::vector<std::string> out;
    for (const char* id : {"notEnoughMsg", "garageNotEnough", "money", "dailyMoney"}) {
        const cl::GameObject& popup = p.Object(id);
        if (!popup.activeInHierarchy()) continue;
        const glm::vec4 r = popup.GetComponent<cl::RectTransform>()->ScreenRect(s.width, s.height);
        for (const auto& t : layout.texts()) {
            const cl::GameObject& text = t.text->gameObject();
            const std::size_t at = placeOf(&text);
            if (&text == &popup || IsBelow(text, popup) || at < reachable || at > placeOf(&popup)) continue;
            const float ox = std::min(r.x + r.z, t.rect.x + t.rect.z) - std::max(r.x, t.rect.x);
            const float oy = std::min(r.y + r.w, t.rect.y + t.rect.w) - std::max(r.y, t.rect.y);
            if (ox > 0.5f && oy > 0.5f)
                out.push_back("'" + popup.Path() + "' hides the text '" + text.Path() + "' (\"" + t.text->text +
                              "\") at " + std::to_string(s.width) + "x" + std::to_string(s.height));
        }
    }
    return out;
}

std::vector<std::string> CaptionsCollide(Player& p, const cl::ScreenLayout& layout, const Screen& s) {
    std::size_t reachable = 0;
    for (const auto& e : layout.elements())
        if (e.kind == cl::ScreenLayout::Kind::Surface) reachable = std::max(reachable, e.order);
    // A caption under a dialog's blocker is hidden with the rest of the level.
    const std::vector<cl::GameObject*> order = cl::ShownInDrawOrder(p.engine());
    const auto underDialog = [&](const cl::GameObject& o) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), &o) - order.begin()) < reachable;
    };
    std::vector<const cl::GameObject*> shown;
    for (const char* id : kCaptions)
        if (p.Object(id).activeInHierarchy() && !underDialog(p.Object(id))) shown.push_back(&p.Object(id));
    const auto rectOf = [&](const cl::GameObject& o) { return o.GetComponent<cl::RectTransform>()->ScreenRect(s.width, s.height); };
    const auto meet = [](const glm::vec4& a, const glm::vec4& b) {
        return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > 0.5f &&
               std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > 0.5f;
    };
    const std::string at = " at " + std::to_string(s.width) + "x" + std::to_string(s.height);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const glm::vec4 r = rectOf(*shown[i]);
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (meet(r, rectOf(*shown[j]))) out.push_back("'" + shown[i]->Path() + "' and '" + shown[j]->Path() + "' are on each other" + at);
        for (const auto& e : layout.elements()) {
            if (e.kind == cl::ScreenLayout::Kind::Surface || e.order < reachable || IsBelow(*e.object, *shown[i]) ||
                IsBelow(*shown[i], *e.object) || !meet(r, e.rect))
                continue;
            out.push_back("'" + shown[i]->Path() + "' lies on '" + e.object->Path() + "'" + at);
        }
    }
    return out;
}

std::unique_ptr<cl::TrueTypeMeasure> GameFonts() {
    std::string error;
    auto fonts = cl::TrueTypeMeasure::Load(cl::TrueTypeMeasure::RegularFile(), cl::TrueTypeMeasure::BoldFile(), error);
    EXPECT_TRUE(fonts) << error;
    return fonts;
}

// Every screen a player reaches, at every shape of screen and every text size: no two controls
// on each other, none off the screen or over the mini-map, every text in its box. One test per
// shape and size, so they run side by side.
class EveryScreenFits : public ::testing::TestWithParam<std::tuple<std::size_t, int>> {};

TEST_P(EveryScreenFits, AtThisAspectAndTextSize) {
    const Screen& s = kScreens[std::get<0>(GetParam())];
    const int textScale = std::get<1>(GetParam());
    const auto fonts = GameFonts();
    ASSERT_TRUE(fonts);
    // Each shape of screen from a new game: coins earned on one never buy the next one's locks.
    Player player;
    ASSERT_TRUE(player.booted());
    player.app().store().SetInt(assists::kTextScale, textScale);
    AssistsPanel::Apply(player.engine());
    const std::string at = std::string(s.name) + ", text " + std::to_string(textScale) + " %";
    for (const Reach& screen : Screens()) {
        try {
            player.Open(s, screen.scene, screen.level);
            screen.steps(player);
        } catch (const std::exception& e) {
            ADD_FAILURE() << screen.name << " at " << at << ": " << e.what();
            continue;
        }
        const cl::ScreenLayout layout(player.engine(), s.width, s.height);
        auto faults = layout.Faults(fonts.get());
        if (screen.scene == kMenuScene) {
            const auto hidden = ShowpieceHidden(player, layout, s);
            faults.insert(faults.end(), hidden.begin(), hidden.end());
            const auto covered = PopupsHideText(player, layout, s);
            faults.insert(faults.end(), covered.begin(), covered.end());
        } else {
            const auto captions = CaptionsCollide(player, layout, s);
            faults.insert(faults.end(), captions.begin(), captions.end());
        }
        EXPECT_TRUE(faults.empty()) << screen.name << " at " << at << ":" << Lines(faults);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScreenLayout, EveryScreenFits,
    ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kScreens)), ::testing::ValuesIn(assists::kTextScales)),
    [](const ::testing::TestParamInfo<EveryScreenFits::ParamType>& info) {
        std::string name;
        for (const char c : std::string(kScreens[std::get<0>(info.param)].name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + "_text" + std::to_string(std::get<1>(info.param));
    });

// A larger text size grows every label as far as its box holds, and never shrinks one: a label
// with room is drawn half as large again at 150 %, a tight one no smaller than at 100 %.
TEST(ScreenLayout, TheTextSizeGrowsEveryLabelAsFarAsItsBoxHolds) {
    const auto fonts = GameFonts();
    ASSERT_TRUE(fonts);
    Player player;
    ASSERT_TRUE(player.booted());
    const Screen& s = kScreens[2];
    struct Roomy {
        int scene;
        const char* id;
    };
    const Roomy roomy[] = {{kMenuScene, "playButtonLabel"}, {kLevelScene, "coinLabel"}};
    for (const int scene : {kMenuScene, kLevelScene}) {
        player.Open(s, scene, 0);
        const cl::ScreenLayout layout(player.engine(), s.width, s.height);
        ASSERT_FALSE(layout.texts().empty());
        const auto drawn = [&](const cl::ScreenLayout::ShownText& t, float grow) {
            return cl::TextFit::DrawnSize(t.text->text, t.text->fontSize, t.scale, t.text->bold, {t.rect.z, t.rect.w},
                                          *fonts, grow);
        };
        for (const auto& t : layout.texts()) {
            EXPECT_GE(drawn(t, 1.5f), drawn(t, 1.0f) - 0.01f) << t.text->gameObject().Path();
            EXPECT_LE(drawn(t, 1.5f), 1.5f * t.text->fontSize * t.scale + 0.01f) << t.text->gameObject().Path();
        }
        for (const Roomy& r : roomy) {
            if (r.scene != scene) continue;
            const auto* text = player.Object(r.id).GetComponent<cl::Text>();
            const auto found = std::find_if(layout.texts().begin(), layout.texts().end(),
                                            [&](const auto& t) { return t.text == text; });
            ASSERT_NE(found, layout.texts().end()) << r.id;
            EXPECT_FLOAT_EQ(drawn(*found, 1.5f), 1.5f * drawn(*found, 1.0f)) << r.id;
        }
    }
}

// The check itself: a button moved onto another, or off the screen, is named.
TEST(ScreenLayout, NamesAPlantedOverlapAndAControlOffTheScreen) {
    Player player;
    ASSERT_TRUE(player.booted());
    auto& rate = *player.Object("rateButton").GetComponent<cl::RectTransform>();
    const auto& garage = *player.Object("garageButton").GetComponent<cl::RectTransform>();
    const cl::ScreenLayout before(player.engine(), 1280, 720);
    ASSERT_TRUE(before.Find(rate.gameObject()));
    ASSERT_TRUE(before.Find(garage.gameObject()));
    const auto rateAt = std::make_tuple(rate.anchorMin, rate.anchorMax, rate.pivot, rate.anchoredPosition);

    rate.anchorMin = garage.anchorMin;
    rate.anchorMax = garage.anchorMax;
    rate.pivot = garage.pivot;
    rate.anchoredPosition = garage.anchoredPosition;
    for (const Screen& s : kScreens) {
        const auto faults = cl::ScreenLayout(player.engine(), s.width, s.height).Faults();
        ASSERT_EQ(faults.size(), 1u) << s.name << Lines(faults);
        EXPECT_NE(faults[0].find("RateUsButton"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find("GarageButton"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find("overlap"), std::string::npos) << faults[0];
    }

    // Back in its place and moved to a pixel short of the help button beside it, at 720 lines
    // (one canvas pixel a screen pixel): the two read as one under a thumb.
    std::tie(rate.anchorMin, rate.anchorMax, rate.pivot, rate.anchoredPosition) = rateAt;
    const auto* rateRect = before.Find(rate.gameObject());
    const auto* helpRect = before.Find(player.Object("helpButton"));
    ASSERT_TRUE(rateRect && helpRect);
    rate.anchoredPosition.x += helpRect->rect.x - (rateRect->rect.x + rateRect->rect.z) - 1.0f;
    const auto touching = cl::ScreenLayout(player.engine(), 1280, 720).Faults();
    ASSERT_EQ(touching.size(), 1u) << Lines(touching);
    EXPECT_NE(touching[0].find("are less than 4 px apart"), std::string::npos) << touching[0];
    EXPECT_NE(touching[0].find("RateUsButton"), std::string::npos) << touching[0];

    rate.anchoredPosition = {-2000.0f, 24.0f};
    const auto faults = cl::ScreenLayout(player.engine(), 1024, 768).Faults();
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_NE(faults[0].find("'/Canvas/Main/RateUsButton' leaves the 1024x768 screen"), std::string::npos)
        << faults[0];

    // Half under a notch: on the screen, out of the finger's reach.
    rate.anchorMin = rate.anchorMax = rate.pivot = {0.0f, 0.5f};
    rate.anchoredPosition = {-20.0f, 0.0f};
    player.engine().screen.safeArea = {44, 0, 44, 21};
    const auto notched = cl::ScreenLayout(player.engine(), 2340, 1080).Faults();
    EXPECT_NE(Lines(notched).find("RateUsButton' leaves the 2340x1080 screen's safe area"), std::string::npos)
        << Lines(notched);
}

// A text that cannot shrink into its box is named with its box.
TEST(ScreenLayout, NamesATextThatCannotFitItsBox) {
    const auto fonts = GameFonts();
    ASSERT_TRUE(fonts);
    Player player;
    ASSERT_TRUE(player.booted());
    ASSERT_TRUE(cl::ScreenLayout(player.engine(), 1024, 768).Faults(fonts.get()).empty());
    std::string rules;
    for (int i = 0; i < 12; ++i) rules += "Stop at every red light and wait for the green. ";
    player.Object("playButtonLabel").GetComponent<cl::Text>()->text = rules;
    const auto faults = cl::ScreenLayout(player.engine(), 1024, 768).Faults(fonts.get());
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_NE(faults[0].find("'/Canvas/Main/LevelPanel/PlayButton/Text' cannot fit \"Stop at every red light"),
              std::string::npos)
        << faults[0];
}

// A picture drawn after a control hides it from the player.
TEST(ScreenLayout, NamesAPictureDrawnOverAControl) {
    Player player;
    ASSERT_TRUE(player.booted());
    auto& picture = player.Object("totalCoinsBox");
    auto& rt = *picture.GetComponent<cl::RectTransform>();
    const auto& play = *player.Object("playButton").GetComponent<cl::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = play.anchoredPosition;
    picture.SetParent(player.Object("playButton").parent(), false);
    const auto faults = cl::ScreenLayout(player.engine(), 1280, 720).Faults();
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_NE(faults[0].find("totalCoinsBox' is drawn over '/Canvas/Main/LevelPanel/PlayButton'"), std::string::npos)
        << faults[0];
}

// A modal dialog's blocker hides what lies under it: the dialog's buttons may sit over the
// menu's, and the menu's are not counted while it is up.
TEST(ScreenLayout, ADialogHidesTheControlsUnderIt) {
    Player player;
    ASSERT_TRUE(player.booted());
    const cl::ScreenLayout menu(player.engine(), 1280, 720);
    ASSERT_TRUE(menu.Find(player.Object("playButton")));
    player.Press("exitButton");
    const cl::ScreenLayout dialog(player.engine(), 1280, 720);
    const auto* blocker = dialog.Find(player.Object("exitDialog"));
    ASSERT_TRUE(blocker);
    EXPECT_EQ(blocker->kind, cl::ScreenLayout::Kind::Surface);
    EXPECT_TRUE(dialog.Faults().empty()) << Lines(dialog.Faults());
}

// The mini-map is a camera view, not a control: a button over it is named.
TEST(ScreenLayout, NamesAControlOverTheMiniMap) {
    Player player;
    ASSERT_TRUE(player.booted());
    player.Open(kScreens[0], kLevelScene, 3);
    auto& pause = *player.Object("pauseButton").GetComponent<cl::RectTransform>();
    const cl::ScreenLayout layout(player.engine(), 1280, 720);
    const auto* map = layout.Find(player.Object("mapCamera"));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->kind, cl::ScreenLayout::Kind::Inset);
    // Onto the map's middle.
    pause.anchorMin = pause.anchorMax = {0.0f, 0.0f};
    pause.pivot = {0.5f, 0.5f};
    const glm::vec4 r = map->rect;
    pause.anchoredPosition = {r.x + r.z / 2, 720.0f - (r.y + r.w / 2)};
    const auto faults = cl::ScreenLayout(player.engine(), 1280, 720).Faults();
    ASSERT_EQ(faults.size(), 1u) << Lines(faults);
    EXPECT_NE(faults[0].find("'/Canvas/PauseButton' covers part of the view of"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("MapCamera"), std::string::npos) << faults[0];
}

// The toll and the fuel panels leave the road ahead in sight, and their buttons take a thumb.
TEST(ScreenLayout, RoadStopPanelsKeepTheRoadInSightWithThumbSizedButtons) {
    Player player;
    ASSERT_TRUE(player.booted());
    player.Open(kScreens[0], kLevelScene, 3);
    Gameplay::Instance->FuelPanelActive();
    player.Enter(player.Object("bus").GetComponent<ToolPlazaController>(), "ToolStop");
    struct Panel {
        const char* id;
        std::vector<std::string> buttons;
    };
    const Panel panels[] = {{"tollPanel", {"tollPanelPay", "tollPanelVideo"}},
                            {"fuelPanel", {"fuelPanelFuel100", "fuelPanelFuel300", "fuelPanelFuel500",
                                           "fuelPanelVideo", "fuelPanelClose"}}};
    for (const Screen& s : kScreens) {
        const cl::ScreenLayout layout(player.engine(), s.width, s.height);
        const float lines = static_cast<float>(s.height) / 720.0f;
        // The road ahead of the bus, as the chase camera shows it: the middle of the screen from
        // just above the horizon down to the coach's roof.
        const glm::vec4 road{s.width * 0.35f, s.height * 0.28f, s.width * 0.3f, s.height * 0.22f};
        for (const Panel& p : panels) {
            const glm::vec4 r = player.Object(p.id).GetComponent<cl::RectTransform>()->ScreenRect(s.width, s.height);
            const bool clear = r.x >= road.x + road.z || r.x + r.z <= road.x || r.y >= road.y + road.w ||
                               r.y + r.w <= road.y;
            EXPECT_TRUE(clear) << p.id << " covers the road ahead at " << s.name;
            for (const std::string& id : p.buttons) {
                const auto* e = layout.Find(player.Object(id));
                ASSERT_TRUE(e) << id << " is not shown at " << s.name;
                EXPECT_GE(e->rect.w / lines, 48.0f) << id << " at " << s.name;
            }
        }
    }
}

}  // namespace
}  // namespace coachline
