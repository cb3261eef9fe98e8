/*
 * Joins SDL's window, events and OpenGL ES context to the game's scene, UI and input. Present
 * drives it: it swaps the frame drawn last time, turns waiting events into pointer, key and pad
 * input, then draws the 3D view with the ImGui layer on top and leaves that frame for the next
 * call to swap. Whatever belongs to the GL context is built and dropped as one group, so a lost
 * context can be replaced while the game runs on. A null gl_ marks the time between, when events
 * are handled but nothing is drawn.
 */
#include "desktop/DesktopWindow.hpp"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "desktop/ClipboardShareSheet.hpp"
#include "desktop/GlGeneration.hpp"
#include "desktop/HouseAds.hpp"
#include "desktop/MixerAudio.hpp"
#include "desktop/RasterThreads.hpp"
#include "desktop/SceneRenderer.hpp"
#include "desktop/TextEntry.hpp"
#include "desktop/TextureCache.hpp"
#include "desktop/UiPainter.hpp"
#include "platform/Engine.hpp"
#include "platform/input/DrivingInput.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/render/DisplayOptions.hpp"
#include "platform/services/PictureListPicker.hpp"
#include "platform/services/SystemImagePicker.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

namespace {

// ImGui's navigation keys, fed from SDL scancodes.
constexpr std::pair<ImGuiKey, SDL_Scancode> kImGuiKeys[] = {
    {ImGuiKey_Tab, SDL_SCANCODE_TAB},
    {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
    {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
    {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
    {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
    {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
    {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
    {ImGuiKey_Home, SDL_SCANCODE_HOME},
    {ImGuiKey_End, SDL_SCANCODE_END},
    {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
    {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
    {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
    {ImGuiKey_Space, SDL_SCANCODE_SPACE},
    {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
    {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
    {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
    {ImGuiKey_A, SDL_SCANCODE_A},
    {ImGuiKey_C, SDL_SCANCODE_C},
    {ImGuiKey_V, SDL_SCANCODE_V},
    {ImGuiKey_X, SDL_SCANCODE_X},
    {ImGuiKey_Y, SDL_SCANCODE_Y},
    {ImGuiKey_Z, SDL_SCANCODE_Z},
};

// SDL reads the GL attributes when the window is made, so they come first. Both multisample values
// are written every time, or a second try without it would inherit the 4 samples of the first.
// Returns null on failure, with the reason in SDL_GetError.
SDL_Window* CreateWindow(const DesktopWindow::Options& o, bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    // With high DPI allowed, the drawable can have more pixels than the window has units;
    // RefreshSize keeps both sizes and ToPixels converts between them.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    return SDL_CreateWindow("Coachline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
}

// Needs a current context: without one glGetString returns null and the answer is false. The names
// are searched for as substrings, since drivers add details around them.
bool SoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string_view renderer(name);
    constexpr std::string_view kSoftware[] = {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"};
    for (std::string_view s : kSoftware)
        if (renderer.find(s) != std::string_view::npos) return true;
    return false;
}

void StyleImGui() {
    ImGui::StyleColorsDark();
    ImGuiStyle& s = ImGui::GetStyle();
    s.WindowRounding = 6.0f;
    s.FrameRounding = 4.0f;
    s.GrabRounding = 4.0f;
    s.Colors[ImGuiCol_WindowBg].w = 0.92f;
}

}  // namespace

DesktopWindow::DesktopWindow(GameHost& app, const Options& options) : app_(app), options_(options), overlay_(app) {}

// The constructor does nothing that can fail; Init does the work. When it fails, the half-built
// window is destroyed here, which is why the destructor tests each handle before using it.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(GameHost& app, const Options& options, std::string& error) {
    std::unique_ptr<DesktopWindow> w(new DesktopWindow(app, options));
    if (!w->Init(error)) return nullptr;
    return w;
}

// The order matters: ImGui, the textures and the renderers need the context that OpenGlWindow
// makes, BuildGl uses the fonts and the texture cache, and the ads keep references to both.
bool DesktopWindow::Init(std::string& error) {
    touchOnly_ = app_.engine().screen.touchOnly;
    if (!OpenGlWindow(error)) return false;
    StartImGui();
    cl::Engine& engine = app_.engine();
    const std::filesystem::path content =
        engine.assets().contentRoot.empty() ? app_.contentRoot() : engine.assets().contentRoot;
    textures_ = std::make_unique<TextureCache>(content, engine.log());
    clock_.Enable(options_.passTimes);
    if (!BuildGl(error)) return false;
    entry_ = std::make_unique<TextEntry>(engine);
    ads_ = std::make_unique<HouseAds>(app_.ads(), fonts_, *textures_, cl::DisplayOf(engine), options_.player);

    // Sound is optional: a failure to open it is logged and the window opens silent, where a GL
    // failure makes Init return false.
    std::string why;
    audio_ = MixerAudio::Open(content, engine.log(), why);
    if (audio_)
        engine.Provide<cl::AudioBackend>(audio_);
    else
        engine.log().Warn("desktop: sound is off: " + why);
    // An input service that is already there is kept; Present writes the controls into whichever
    // one the engine holds.
    if (!engine.Service<cl::DrivingInput>()) engine.Provide(std::make_shared<cl::DrivingInput>());
    ProvideDeviceServices(engine);

    // Gives the engine the real drawable size before Init returns, so the game does not start on
    // the size that was asked for.
    RefreshSize();
    return true;
}

bool DesktopWindow::OpenGlWindow(std::string& error) {
    cl::Engine& engine = app_.engine();
    // Touches are handled as touches; SDL's made-up mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Lets the click that brings the window to the front reach the game too, instead of being used
    // up by the focus change.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The second try asks for video alone, so a machine where game controllers cannot be
    // initialised still gets its window.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // Set only after SDL has started, so the destructor calls SDL_Quit just when there is
    // something to quit.
    sdlStarted_ = true;
    // Must come before CreateWindow, since it replaces the width and height in options_ with the
    // player's saved ones.
    if (options_.player) PlaceForPlayer();
    window_ = CreateWindow(options_, true);
    if (window_) gl_ = SDL_GL_CreateContext(window_);
    // Multisampling where the GPU does it; a software rasteriser (llvmpipe on CI) pays for
    // every sample, as does a driver with no multisampled buffers (SDL's offscreen one).
    if (!gl_ || SoftwareRenderer()) {
        // The number of samples is fixed with the window's pixel format, so the window has to be
        // made again along with the context. Clearing gl_ keeps the deleted handle from being used
        // if the second window fails.
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        gl_ = nullptr;
        window_ = CreateWindow(options_, false);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
    }
    if (!window_ || !gl_) {
        error = std::string("OpenGL ES 3.0 window: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    // Full screen is applied to a window already made at its windowed size, which gives F11 a size
    // to return to. fullscreen_ is set first so that RefreshSize does not save the screen's size
    // as the window's.
    if (options_.player && placement_.fullscreen) {
        fullscreen_ = true;
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // The interval applies to the current context, so it follows SDL_GL_MakeCurrent here and is
    // set again in DrawOnNewContext.
    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    engine.log().Info(std::string("desktop: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // COACHLINE_RASTER_CORES=0 leaves the rasteriser's threads to the scheduler, to measure what
    // keeping them on their own cores buys.
    software_ = SoftwareRenderer();
    const char* keepCores = std::getenv("COACHLINE_RASTER_CORES");
    if (software_ && !(keepCores && std::string_view(keepCores) == "0"))
        if (const std::string placed = RasterThreads::KeepOnCores(); !placed.empty()) engine.log().Info(placed);
    // SDL may start with text input switched on; Present turns it on when a field has the focus.
    SDL_StopTextInput();
    return true;
}

void DesktopWindow::StartImGui() {
    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // With no file names ImGui writes neither its settings nor a log into the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendPlatformName = "coachline-sdl";
    io.BackendRendererName = "coachline-gles3";
    // The map gives the index in io.KeysDown that ImGui looks at for each of its keys.
    // HandleKeyEvent fills that array by SDL scancode, so the values here must be scancodes too.
    for (const auto& [key, code] : kImGuiKeys) io.KeyMap[key] = code;
    StyleImGui();
    std::string why;
    if (!fonts_.Load(why)) app_.engine().log().Warn("desktop: " + why);
}

// Makes the objects that live in one GL context; Init calls it first and DrawOnNewContext calls it
// for each later context. The passes and the clock are handed over every time because the
// SceneRenderer is a new one. A failure can leave some of the objects made, which DropGl or the
// destructor then clears.
bool DesktopWindow::BuildGl(std::string& error) {
    cl::Engine& engine = app_.engine();
    imguiRenderer_ = std::make_unique<ImGuiGlesRenderer>();
    if (!imguiRenderer_->Init(error)) return false;
    scene_ = std::make_unique<SceneRenderer>(engine, *textures_);
    if (!scene_->Init(error)) return false;
    scene_->SetPasses(options_.passes);
    scene_->SetPassClock(&clock_);
    painter_ = std::make_unique<UiPainter>(engine, *textures_, fonts_);
    return true;
}

// The texture cache is emptied but not destroyed, because the ads hold a reference to it across
// contexts. The painter and the scene, which refer to it as well, go first.
void DesktopWindow::DropGl() {
    painter_.reset();
    scene_.reset();
    imguiRenderer_.reset();
    textures_->Drop();
    scaled_.Release();
}

// Here the old context can still be made current, so its objects are deleted on it before
// GlGeneration moves on; AdoptNewContext has to do this the other way round. Clearing swapPending_
// stops Present from swapping a frame that went with the context. A second call finds gl_ null and
// does nothing.
void DesktopWindow::ContextLost() {
    if (!gl_) return;
    SDL_GL_MakeCurrent(window_, gl_);
    DropGl();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(gl_);
    gl_ = nullptr;
    GlGeneration::Next();
    swapPending_ = false;
    app_.engine().log().Info("desktop: the GL context is lost; nothing is drawn until it is made again");
}

// If SDL cannot make a context, gl_ stays null and the next return to the foreground tries again.
void DesktopWindow::ContextRestored() {
    if (gl_) return;
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        app_.engine().log().Warn(std::string("desktop: no new GL context yet: ") + SDL_GetError());
        return;
    }
    GlGeneration::Next();
    SDL_GL_MakeCurrent(window_, gl_);
    DrawOnNewContext("desktop: a new GL context; everything drawn is made again from the scene");
}

// Handles a context that was replaced behind the window's back: the current one differs from gl_.
// When they are the same, or none is current, nothing was replaced and all that is built stays.
void DesktopWindow::AdoptNewContext() {
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (!current || current == gl_) return;
    GlGeneration::Next();  // before anything is let go, so no stale name is deleted on the new context
    DropGl();
    // SDL keeps no hold of the lost one: it is ours to end, and the new one ours to keep.
    if (gl_) SDL_GL_DeleteContext(gl_);
    SDL_GL_MakeCurrent(window_, current);
    gl_ = current;
    DrawOnNewContext("desktop: the GL context was made anew; everything drawn is made again from the scene");
}

// Expects the new context to be current and already stored in gl_, as both callers arrange, since
// a failure goes through ContextLost, which acts on gl_.
void DesktopWindow::DrawOnNewContext(const char* madeAgain) {
    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    std::string error;
    if (!BuildGl(error)) {
        // Nothing can be drawn on this context: give it up and try again at the next return.
        app_.engine().log().Warn("desktop: the new GL context cannot draw: " + error);
        ContextLost();
        return;
    }
    app_.engine().log().Info(madeAgain);
}

// The picture list wins over the system picker even for a player. With neither chosen, the picker
// already in the engine stays. The pickers are also kept as members, because Present must tick
// them and the destructor must withdraw them.
void DesktopWindow::ProvideDeviceServices(cl::Engine& engine) {
    // COACHLINE_PICKER=list puts the in-game picture list in place of the scripted picker,
    // so a window check can pick a real file through it.
    const char* picker = std::getenv("COACHLINE_PICKER");
    const bool listOnly = picker && std::string_view(picker) == "list";
    if (listOnly) {
        listPicker_ = std::make_shared<cl::PictureListPicker>(engine, cl::PictureListPicker::DefaultFolder());
        engine.Provide<cl::ImagePicker>(listPicker_);
    } else if (options_.player) {
        systemPicker_ = std::make_shared<cl::SystemImagePicker>(engine, engine.log());
        engine.Provide<cl::ImagePicker>(systemPicker_);
    }
    if (options_.player) {
        share_ = std::make_shared<ClipboardShareSheet>();
        engine.Provide<cl::ShareSheet>(share_);
    }
}

// Takes down in reverse: first the services lent to the engine, then the ads, which use the fonts
// and textures, then the GL objects, their context, the window and SDL itself.
DesktopWindow::~DesktopWindow() {
    cl::Engine& engine = app_.engine();
    if (systemPicker_ || listPicker_) engine.Provide<cl::ImagePicker>(nullptr);
    if (share_) engine.Provide<cl::ShareSheet>(nullptr);
    ads_.reset();
    if (audio_) {
        engine.Provide<cl::AudioBackend>(nullptr);
        audio_.reset();
    }
    // GL names are deleted on the current context, so ours is made current before the renderers
    // go. After ContextLost gl_ is null and those objects have been dropped already.
    if (gl_) SDL_GL_MakeCurrent(window_, gl_);
    painter_.reset();
    scene_.reset();
    textures_.reset();
    imguiRenderer_.reset();
    if (imgui_) ImGui::DestroyContext(imgui_);
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

// Reads the size in pixels and the size in window units; on a display at 200 % these can be 2560
// and 1280 wide. The engine is given positive sizes only, so a minimised window leaves it the last
// usable one, while width_ and height_ hold what SDL reported and let Present skip drawing.
void DesktopWindow::RefreshSize() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    if (width_ > 0 && height_ > 0) {
        app_.engine().screen.width = width_;
        app_.engine().screen.height = height_;
    }
    // The windowed size is the one kept; full screen is the screen's own.
    if (options_.player && !fullscreen_ && windowWidth_ > 0 && windowHeight_ > 0) {
        placement_.width = windowWidth_;
        placement_.height = windowHeight_;
        SavePlacement();
    }
}

void DesktopWindow::PlaceForPlayer() {
    cl::Engine& engine = app_.engine();
    if (engine.hasStore()) placement_.Restore(engine.store());
    // The window opens centred on the first display: fit it to what that display leaves free.
    SDL_Rect usable{};
    // If SDL cannot tell the free area, the saved size is used as it is.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) placement_.FitInto(usable.w, usable.h);
    options_.width = placement_.width;
    options_.height = placement_.height;
}

void DesktopWindow::SavePlacement() {
    if (app_.engine().hasStore()) placement_.Save(app_.engine().store());
}

// Window units to drawable pixels: in a window 1280 wide with 2560 pixels, x = 100 becomes 200. A
// size of zero gives a factor of 1 instead of a division by zero.
cl::Vec2 DesktopWindow::ToPixels(float x, float y) const {
    const float sx = windowWidth_ > 0 ? static_cast<float>(width_) / windowWidth_ : 1.0f;
    const float sy = windowHeight_ > 0 ? static_cast<float>(height_) / windowHeight_ : 1.0f;
    return {x * sx, y * sy};
}

// pointerToGame_ remembers who got the press, so PointerUp does not send the game a release for a
// press that the overlay or an ad card took. WantCaptureMouse was worked out in the last ImGui
// frame.
void DesktopWindow::PointerDown(cl::Vec2 p) {
    const bool overlayHas = overlay_.shown() && ImGui::GetIO().WantCaptureMouse;
    if (overlayHas || ads_->Blocks(p, width_, height_)) {
        pointerToGame_ = false;
        return;
    }
    pointerToGame_ = true;
    entry_->PointerDown(p, width_, height_);
    app_.ui().Post(cl::EventSystem::Phase::Down, cl::EventSystem::kPointerId, p);
}

// Unlike PointerUp, this is not held back by pointerToGame_, so the UI hears of movement with no
// button down as well.
void DesktopWindow::PointerMove(cl::Vec2 p) { app_.ui().Post(cl::EventSystem::Phase::Move, cl::EventSystem::kPointerId, p); }

// A finger's place in otherFingers_ is the id the UI sees, so it must not change while the finger
// is down. With fingers 71 and 72 in places 0 and 1, lifting 71 sets place 0 to -1; the next
// finger takes place 0 and 72 stays at 1.
void DesktopWindow::OtherFinger(Uint32 type, SDL_FingerID id, cl::Vec2 p) {
    auto it = std::find(otherFingers_.begin(), otherFingers_.end(), id);
    if (type == SDL_FINGERDOWN) {
        // A finger that lands on an ad card gets no place, so its later moves and its release find
        // nothing and are ignored.
        if (it != otherFingers_.end() || ads_->Blocks(p, width_, height_)) return;
        // Free places are used before the list grows, so it gets no longer than the most fingers
        // held at once. Growing can move the elements, hence the iterator that insert returns.
        it = std::find(otherFingers_.begin(), otherFingers_.end(), SDL_FingerID{-1});
        if (it == otherFingers_.end()) it = otherFingers_.insert(otherFingers_.end(), id);
        *it = id;
        app_.ui().Post(cl::EventSystem::Phase::Down, static_cast<int>(it - otherFingers_.begin()), p);
        return;
    }
    if (it == otherFingers_.end()) return;
    const int finger = static_cast<int>(it - otherFingers_.begin());
    if (type == SDL_FINGERMOTION) {
        app_.ui().Post(cl::EventSystem::Phase::Move, finger, p);
    } else {
        app_.ui().Post(cl::EventSystem::Phase::Up, finger, p);
        *it = -1;  // the slot is free for the next finger
    }
}

void DesktopWindow::PointerUp(cl::Vec2 p) {
    if (!pointerToGame_) return;
    pointerToGame_ = false;
    app_.ui().Post(cl::EventSystem::Phase::Up, cl::EventSystem::kPointerId, p);
}

void DesktopWindow::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            RefreshSize();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while away never report their release.
            if (auto* keys = app_.engine().Service<cl::Keyboard>()) keys->ReleaseAll();
            if (auto* pad = app_.engine().Service<cl::Gamepad>()) pad->ReleaseAll();
            // A player who alt-tabs away comes back to a paused level, as from a phone's home
            // button. A scenario's course is its script's, whatever the window manager does.
            if (options_.player) app_.EnterBackground();
            break;
        // Focus gained while the window is still minimised does not wake the game; the restored
        // event does that.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (options_.player && !minimised_) app_.EnterForeground();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            if (options_.player) app_.EnterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimised_ = false;
            if (options_.player) app_.EnterForeground();
            break;
        // Closing just raises a flag, so the frame in progress ends normally and the main loop
        // stops at its next test.
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
        default:
            break;
    }
}

// Gets key presses, not releases. Repeats skip the function keys, or holding F11 would flip full
// screen over and over, but still reach the text field, so holding Backspace goes on erasing.
void DesktopWindow::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    if (!key.repeat) {
        // F1 is the game's help (a key binding); the developer overlay is F3.
        if (k == SDLK_F3) {
            overlay_.Toggle();
            return;
        }
        if (k == SDLK_F11) {
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            // fullscreen_ has changed by now, so on the way into full screen RefreshSize does not
            // take the new size for the windowed one.
            RefreshSize();
            if (options_.player) {
                placement_.fullscreen = fullscreen_;
                SavePlacement();
            }
            return;
        }
        if (k == SDLK_F12) {
            // The shot waits for Present, which saves it once a whole frame is in the back buffer.
            shotRequested_ = true;
            return;
        }
    }
    // Handles the editing keys alone; the characters come as SDL_TEXTINPUT events. Escape submits
    // the text just as Enter does, it does not discard it.
    if (!typing_) return;
    if (k == SDLK_BACKSPACE)
        entry_->Backspace();
    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE)
        entry_->Submit();
}

// Returns whether a card took the key; on false the caller passes the key on to the game. A
// scenario run never answers here, since its ad results come from the script.
bool DesktopWindow::AnswerCard(SDL_Keycode key) {
    if (!options_.player) return false;
    struct Answer {
        SDL_Keycode key;
        bool confirm;
    };
    constexpr Answer kAnswers[] = {
        {SDLK_RETURN, true}, {SDLK_KP_ENTER, true}, {SDLK_SPACE, true}, {SDLK_ESCAPE, false}, {SDLK_BACKSPACE, false},
    };
    for (const Answer& a : kAnswers)
        if (a.key == key) return ads_->Answer(a.confirm, app_.realTime());
    return false;
}

// The same choice for a controller: A or Start confirms, B or Back declines, and any other button
// is left to the driving controls. The caller has already checked that a player is at the window.
bool DesktopWindow::AnswerCardFromPad(Uint8 button) {
    if (button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_START)
        return ads_->Answer(true, app_.realTime());
    if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK)
        return ads_->Answer(false, app_.realTime());
    return false;
}

// Empties the whole queue before anything is drawn, so a frame shows the effect of every event
// that had arrived. The typing_ and keysFree_ it goes by were set in the previous Present.
void DesktopWindow::PumpEvents() {
    ImGuiIO& io = ImGui::GetIO();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e.window);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
            case SDL_RENDER_DEVICE_RESET:
            case SDL_APP_TERMINATING:
            case SDL_APP_LOWMEMORY:
                HandleLifeCycleEvent(e.type);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKeyEvent(e.key, e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                if (typing_)
                    entry_->Type(e.text.text);
                else
                    io.AddInputCharactersUTF8(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                HandleMouseMotion(e.motion);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                HandleMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEWHEEL:
                // The wheel is handed to ImGui alone; the game receives no scroll event from here.
                if (touchOnly_) break;
                io.MouseWheel += static_cast<float>(e.wheel.y);
                io.MouseWheelH += static_cast<float>(e.wheel.x);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                HandleFinger(e.type, e.tfinger);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!touchOnly_) controls_.DeviceAdded(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                controls_.DeviceRemoved(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                HandlePadButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    // The modifiers are read once after the queue is empty, so ImGui sees their latest state. Each
    // mask covers the left and the right key.
    const SDL_Keymod mods = SDL_GetModState();
    io.KeyCtrl = (mods & KMOD_CTRL) != 0;
    io.KeyShift = (mods & KMOD_SHIFT) != 0;
    io.KeyAlt = (mods & KMOD_ALT) != 0;
    io.KeySuper = (mods & KMOD_GUI) != 0;
}

// The phone's life cycle, as SDL reports it (a desktop sends the same on minimise and focus).
void DesktopWindow::HandleLifeCycleEvent(Uint32 type) {
    // These events reach the game for a scenario as well as a player, unlike the focus and
    // minimise cases in HandleWindowEvent.
    switch (type) {
        case SDL_APP_WILLENTERBACKGROUND:
            app_.EnterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            // A context lost while away is made again before the game is seen.
            if (!gl_) ContextRestored();
            app_.EnterForeground();
            break;
        case SDL_RENDER_DEVICE_RESET:
            AdoptNewContext();
            break;
        case SDL_APP_TERMINATING:
            // The game is told at once and not after the loop ends, because a phone may stop the
            // process before another frame runs.
            app_.Terminating();
            closeRequested_ = true;
            break;
        case SDL_APP_LOWMEMORY:
            // Every texture comes back from its file or its pixels when next drawn.
            textures_->Drop();
            break;
        default:
            break;
    }
}

void DesktopWindow::HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (touchOnly_) {
        // In touch-only mode a mouse matters while its left button is held, as a finger does not
        // hover. Events marked SDL_TOUCH_MOUSEID were made from real touches, which already arrive
        // as finger events.
        if (motion.which != SDL_TOUCH_MOUSEID && (motion.state & SDL_BUTTON_LMASK))
            MouseAsFinger(SDL_FINGERMOTION, motion.x, motion.y);
        return;
    }
    // ImGui's display size is set in drawable pixels, so the mouse position has to be in pixels
    // too.
    const cl::Vec2 p = ToPixels(static_cast<float>(motion.x), static_cast<float>(motion.y));
    ImGui::GetIO().MousePos = {p.x, p.y};
    PointerMove(p);
}

void DesktopWindow::HandleKeyEvent(const SDL_KeyboardEvent& key, bool down) {
    // Fingers alone: keys reach a text field being typed in (a phone's own keyboard) and nothing else.
    if (touchOnly_) {
        if (down && typing_) HandleKey(key);
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    // Recorded before anything else can take the key, so ImGui also sees the release of a key
    // whose press answered a card. The bound protects the array from scancodes past its end.
    if (key.keysym.scancode < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[key.keysym.scancode] = down;
    // An open card gets the first say on a fresh press. Repeats are left out, so holding Return
    // cannot go on to answer a following card.
    if (down && !key.repeat && AnswerCard(key.keysym.sym)) return;
    if (auto* keys = app_.engine().Service<cl::Keyboard>(); keys && options_.player && keysFree_)
        DrivingControls::Key(*keys, key.keysym.scancode, down);
    if (down) HandleKey(key);
}

void DesktopWindow::HandleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
    if (touchOnly_) {
        if (button.button == SDL_BUTTON_LEFT && button.which != SDL_TOUCH_MOUSEID)
            MouseAsFinger(down ? SDL_FINGERDOWN : SDL_FINGERUP, button.x, button.y);
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    const cl::Vec2 p = ToPixels(static_cast<float>(button.x), static_cast<float>(button.y));
    io.MousePos = {p.x, p.y};
    if (button.button >= 1 && button.button <= 3) imguiButtons_.Push(button.button - 1, down);
    // The other buttons end at ImGui. A left press made from a touch stops here too, or the game
    // would get the same press twice.
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
    if (down)
        PointerDown(p);
    else
        PointerUp(p);
}

void DesktopWindow::HandleFinger(Uint32 type, const SDL_TouchFingerEvent& touch) {
    ImGuiIO& io = ImGui::GetIO();
    // The first finger is the pointer (the overlay sees it too); others touch the game alone.
    const cl::Vec2 p{touch.x * static_cast<float>(width_), touch.y * static_cast<float>(height_)};
    // A finger with a place in otherFingers_ stays there even after the pointer finger lifts, so
    // it does not turn into the pointer halfway through a drag. The next new finger becomes the
    // pointer instead.
    const bool other = std::find(otherFingers_.begin(), otherFingers_.end(), touch.fingerId) != otherFingers_.end() ||
                       (fingerDown_ && touch.fingerId != finger_);
    if (other) {
        OtherFinger(type, touch.fingerId, p);
    } else if (type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = touch.fingerId;
        io.MousePos = {p.x, p.y};
        imguiButtons_.Push(0, true);
        PointerDown(p);
    } else if (fingerDown_ && touch.fingerId == finger_) {
        io.MousePos = {p.x, p.y};
        if (type == SDL_FINGERMOTION) {
            PointerMove(p);
        } else {
            fingerDown_ = false;
            // The button change is queued and reaches ImGui in BuildUi, just before its frame
            // begins.
            imguiButtons_.Push(0, false);
            PointerUp(p);
        }
    }
}

// SDL gives touches as fractions of the window, so the mouse is turned into the same: x = 320 in a
// window 1280 wide is 0.25, which HandleFinger multiplies by the width in pixels. ToPixels is
// therefore not needed on this path.
void DesktopWindow::MouseAsFinger(Uint32 type, Sint32 x, Sint32 y) {
    SDL_TouchFingerEvent touch{};
    touch.type = type;
    touch.fingerId = kMouseFinger;
    touch.x = windowWidth_ > 0 ? static_cast<float>(x) / windowWidth_ : 0.0f;
    touch.y = windowHeight_ > 0 ? static_cast<float>(y) / windowHeight_ : 0.0f;
    HandleFinger(type, touch);
}

void DesktopWindow::HandlePadButton(const SDL_ControllerButtonEvent& button, bool down) {
    if (touchOnly_) return;
    // A press that answers a card is kept from the driving controls. Releases are not tested, so a
    // button held before the card opened can still be let go.
    if (down && options_.player && AnswerCardFromPad(button.button)) return;
    if (auto* pad = app_.engine().Service<cl::Gamepad>(); pad && options_.player && keysFree_)
        controls_.Button(*pad, button, down);
}

// Lays out one ImGui frame: the game's UI in the background list, then the ads, the share note and
// the overlay. DrawFrame must have filled insets_ first, and it draws the result afterwards.
void DesktopWindow::BuildUi(double realTime) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(width_), static_cast<float>(height_)};
    io.DisplayFramebufferScale = {1.0f, 1.0f};
    const double delta = realTime - lastRealTime_;
    // ImGui needs a time step above zero, and Screenshot can draw again at the same realTime,
    // where the difference is 0; it then becomes 0.0001 s. The upper bound keeps a long stall from
    // reaching ImGui as one big step.
    io.DeltaTime = static_cast<float>(std::clamp(delta, 1e-4, 0.25));
    lastRealTime_ = realTime;
    // NewFrame reads MouseDown, so the queued button changes have to be applied before it.
    imguiButtons_.Apply(io.MouseDown);
    ImGui::NewFrame();
    // With the UI pass off the ImGui frame is still opened and closed, so DrawFrame has valid,
    // empty draw data to hand to the renderer.
    if (!options_.passes.ui) {
        ImGui::Render();
        return;
    }
    painter_->Paint(*ImGui::GetBackgroundDrawList(), width_, height_, entry_->focused(), insets_, realTime);
    ads_->Draw(width_, height_, realTime, app_.engine().screen.safeArea);
    if (share_) DrawShareNote();
    ImGui::PushFont(fonts_.overlay());
    overlay_.Draw(scene_->lastDrawCalls());
    ImGui::PopFont();
    ImGui::Render();
}

void DesktopWindow::DrawShareNote() {
    const std::string note = share_->Note(SDL_GetTicks());
    if (note.empty()) return;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    // Sizes are given for a height of 720 and scaled: at 1440 the factor is 2, the text is 48
    // pixels high and the box is centred 300 pixels above the bottom edge.
    const float scale = static_cast<float>(height_) / 720.0f;
    ImFont* font = fonts_.Pick(24 * scale, true);
    const ImVec2 size = font->CalcTextSizeA(24 * scale, FLT_MAX, 0.0f, note.c_str());
    const ImVec2 centre{width_ * 0.5f, height_ - 150 * scale};
    const ImVec2 lo{centre.x - size.x * 0.5f - 18 * scale, centre.y - size.y * 0.5f - 12 * scale};
    const ImVec2 hi{centre.x + size.x * 0.5f + 18 * scale, centre.y + size.y * 0.5f + 12 * scale};
    list.AddRectFilled(lo, hi, IM_COL32(20, 30, 48, 235), 12 * scale);
    list.AddText(font, 24 * scale, {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f}, IM_COL32(245, 245, 245, 255),
                 note.c_str());
}

// Reads the back buffer, so it has to run after DrawFrame and before the swap. A failure is logged
// and the game goes on.
void DesktopWindow::SaveTimestampedShot() {
    const std::string file = ScreenCapture::TimestampedName(std::time(nullptr));
    std::string error;
    if (capture_.Save(file, width_, height_, error))
        app_.engine().log().Info("screenshot saved: " + file);
    else
        app_.engine().log().Warn("screenshot not saved: " + error);
}

void DesktopWindow::Present() {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Measures from the start of one Present to the start of the next, so the game's step is
    // included. The first call has nothing to measure from and records no time.
    if (lastPresentCounter_)
        overlay_.RecordFrame(static_cast<float>(static_cast<double>(start - lastPresentCounter_) * 1000.0 / frequency));
    lastPresentCounter_ = start;

    if (gl_) SDL_GL_MakeCurrent(window_, gl_);
    // The last frame's swap waits for its pixels: by now the game's step ran while they were drawn.
    if (swapPending_ && gl_) {
        swapPending_ = false;
        clock_.Start();
        SDL_GL_SwapWindow(window_);
        clock_.Stop("swap");
    }
    PumpEvents();
    // The pickers are ticked before the early returns below, so a choice can be completed while
    // the window is minimised or has no context.
    if (systemPicker_) systemPicker_->Tick();
    if (listPicker_) listPicker_->Tick();
    cl::Engine& engine = app_.engine();
    // SDL is called only when the value changes. A negative timeout means the screen must stay on.
    if (engine.sleepTimeout != sleepTimeout_) {
        sleepTimeout_ = engine.sleepTimeout;
        if (sleepTimeout_ < 0)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    const bool typing = entry_->focused() != nullptr;
    // Compared with SDL's own state, so input is started or stopped once per change and not every
    // frame. On a phone this is what shows and hides the keyboard.
    const bool wantsText = typing || (overlay_.shown() && ImGui::GetIO().WantTextInput);
    if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wantsText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    // Kept for the next PumpEvents, which decides by it whether characters go to the text field or
    // to ImGui.
    typing_ = typing;
    const bool keysFree = !typing && !(overlay_.shown() && ImGui::GetIO().WantCaptureKeyboard);
    // A text field or the overlay taking the keys lets go of whatever they held.
    if (auto* keys = engine.Service<cl::Keyboard>(); keys && options_.player && keysFree_ && !keysFree)
        keys->ReleaseAll();
    keysFree_ = keysFree;
    if (auto* driving = engine.Service<cl::DrivingInput>(); driving && options_.player) controls_.Fill(*driving);

    if (width_ <= 0 || height_ <= 0 || !gl_) return;  // minimised or without a context: nothing to draw
    // Eco mode draws every other frame; the game itself keeps its rate.
    if (cl::DisplayOf(engine).eco && (presents_++ & 1) && !shotRequested_) return;
    // In eco mode the first Present draws and the second skips, unless a screenshot was asked for.
    // A skipped frame leaves swapPending_ false, so the next call does not swap a buffer that
    // nobody drew.
    DrawFrame();
    // Saved before the swap, after which the back buffer's contents are undefined.
    if (shotRequested_) {
        shotRequested_ = false;
        SaveTimestampedShot();
    }
    // A software rasteriser starts on the frame now, and the swap comes at the next Present,
    // after the game's next step: its threads draw while the game thinks.
    glFlush();
    swapPending_ = true;
    clock_.EndFrame();
}

void DesktopWindow::DrawFrame() {
    const float scale = cl::DisplayOptions::UsableScale(cl::DisplayOf(app_.engine()).renderScale);
    // At 1280 x 720 a scale of 0.5 gives 640 x 360. The lower bound of 1 keeps a tiny window from
    // rounding to an empty picture.
    const int w = std::max(1, static_cast<int>(std::lround(width_ * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height_ * scale)));
    // The smaller buffer is used when it really is smaller and could be prepared; otherwise the
    // view is drawn at full size straight to the window. The UI is drawn at full size either way
    // and stays sharp.
    const bool scaled = (w < width_ || h < height_) && scaled_.Prepare(w, h);
    insets_.clear();
    if (scaled) {
        scene_->Draw(w, h, scaled_.framebuffer());
        clock_.Start();
        scaled_.StretchOnto(width_, height_);
        clock_.Stop("stretch");
        // The scene reports its inset views in the smaller picture's pixels, while the UI works in
        // the window's. At half scale the factors are 2, so an inset starting at (10, 20) is given
        // to the painter at (20, 40).
        const glm::vec4 up{static_cast<float>(width_) / w, static_cast<float>(height_) / h,
                           static_cast<float>(width_) / w, static_cast<float>(height_) / h};
        for (const glm::vec4& r : scene_->insetViewports()) insets_.push_back(r * up);
    } else {
        scene_->Draw(width_, height_);
        insets_ = scene_->insetViewports();
    }
    // A software rasteriser finishes the 3D view before the UI is drawn, so its threads and the
    // game's take turns at the cores alike every frame. Left to overlap, the frame that copies
    // a freshly drawn mini-map (every third) waited for the view's pixels and the other two did
    // not: one frame of about 28 ms and two of 5 to 17, where now each takes about 16. The UI
    // is laid out while the view is drawn.
    if (software_) glFlush();
    clock_.Start();
    BuildUi(app_.realTime());
    clock_.Stop("ui build");
    if (software_) glFinish();
    clock_.Start();
    imguiRenderer_->Render(ImGui::GetDrawData(), textures_->White(), painter_->labelTexture());
    clock_.Stop("ui draw");
}

// Adds the 3D view's draw calls to the UI's. After a lost context both renderers are gone and the
// answer is 0.
std::size_t DesktopWindow::lastDrawCalls() const {
    return scene_ && imguiRenderer_ ? scene_->lastDrawCalls() + imguiRenderer_->lastDrawCalls() : 0;
}

std::size_t DesktopWindow::lastTriangles() const {
    return scene_ && imguiRenderer_ ? scene_->lastTriangles() + imguiRenderer_->lastTriangles() : 0;
}

// Can be called between two Presents. It leaves swapPending_ as it was, so if a frame was waiting,
// the one redrawn here takes its place at the next swap.
bool DesktopWindow::Screenshot(const std::filesystem::path& file, std::string& error) {
    if (width_ <= 0 || height_ <= 0) {
        error = "the window is minimised; nothing is drawn";
        return false;
    }
    if (!gl_) {
        error = "the GL context is lost; nothing is drawn until it is made again";
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    // The back buffer is undefined after a swap: draw the frame again as things stand, unswapped.
    DrawFrame();
    if (!capture_.Save(file, width_, height_, error)) {
        // A missing folder is named in the error because the save's own message may not tell. A
        // bare file name has no parent path and skips the test.
        if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path()))
            error += ": its folder does not exist";
        return false;
    }
    return true;
}

}  // namespace coachline
