#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Presenter.hpp"
#include "desktop/DevOverlay.hpp"
#include "desktop/DrivingControls.hpp"
#include "desktop/MouseButtonQueue.hpp"
#include "desktop/PassClock.hpp"
#include "desktop/ImGuiGlesRenderer.hpp"
#include "desktop/RenderPasses.hpp"
#include "desktop/ScaledTarget.hpp"
#include "desktop/ScreenCapture.hpp"
#include "desktop/UiFonts.hpp"
#include "desktop/WindowPlacement.hpp"
#include "platform/Math.hpp"

struct ImGuiContext;

namespace cl {
class SystemImagePicker;
class PictureListPicker;
}  // namespace cl

namespace coachline {

class HouseAds;
class MixerAudio;
class SceneRenderer;
class TextEntry;
class TextureCache;
class UiPainter;
class ClipboardShareSheet;

// The game's window: SDL2 with an OpenGL ES 3.0 context. Each Present swaps the frame drawn
// by the one before, handles the window's events (pointer and touch into the UI event system,
// keys into text fields and the driving input), and draws the scene and the UI. F3 shows the
// developer overlay, F11 toggles full screen, F12 saves a screenshot in the working directory.
class DesktopWindow : public FramePresenter {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool vsync = true;
        // A player at the window: keys and gamepad drive, the video card's buttons decide
        // rewarded videos. Scenarios keep their script for both.
        bool player = true;
        RenderPasses passes;
        // Frame stats time each whole pass (see PassClock).
        bool passTimes = false;
    };

    // Null with `error` when no window or context can be made.
    static std::unique_ptr<DesktopWindow> Open(GameHost& app, const Options& options, std::string& error);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    void Present() override;
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
    bool closeRequested() const override { return closeRequested_; }
    // The context lost: every GL object of the renderers, the UI's baked text and ImGui's font
    // goes, and nothing is drawn until ContextRestored, or the return to the foreground, makes
    // a new context and builds them again from the scene as it stands.
    void ContextLost() override;
    void ContextRestored() override;
    bool contextLost() const { return !gl_; }
    // Of the last frame drawn: scene and UI together.
    std::size_t lastDrawCalls() const;
    std::size_t lastTriangles() const;
    PassClock& passClock() { return clock_; }

private:
    DesktopWindow(GameHost& app, const Options& options);
    // The window, ImGui, the renderers, sound and the device's services; false with the reason.
    bool Init(std::string& error);
    // SDL, the window and its OpenGL ES 3.0 context (multisampled where that is cheap).
    bool OpenGlWindow(std::string& error);
    // ImGui's context, style and fonts.
    void StartImGui();
    // The GL objects of the renderers, made on the current context; false with the reason.
    bool BuildGl(std::string& error);
    // Lets them go: deleted while their context is current, only forgotten once it is gone.
    void DropGl();
    // SDL made a new context behind the window's back (on Android, when the old one could not
    // be had again on return): every name is stale, and all is built again on the new one.
    void AdoptNewContext();
    // Hands each waiting SDL event to the overlay, the house ads' card and the game.
    void PumpEvents();
    // A key goes to the overlay, then to the card if one is up, else to the driving keys.
    void HandleKeyEvent(const SDL_KeyboardEvent& key, bool down);
    // The window's own keys (overlay, full screen, screenshot) and the text entry's.
    void HandleKey(const SDL_KeyboardEvent& key);
    // The left button is the pointer; the overlay sees the first three.
    void HandleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    // The first finger down is the pointer; each other finger a touch of its own.
    void HandleFinger(Uint32 type, const SDL_TouchFingerEvent& touch);
    // --touch-only: the mouse's left button stands in for one finger.
    void MouseAsFinger(Uint32 type, Sint32 x, Sint32 y);
    static constexpr SDL_FingerID kMouseFinger = -2;
    void HandlePadButton(const SDL_ControllerButtonEvent& button, bool down);
    // A key or pad button while a house ad's card is up answers the card, not the game.
    bool AnswerCard(SDL_Keycode key);
    bool AnswerCardFromPad(Uint8 button);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleLifeCycleEvent(Uint32 type);
    // Builds every GL object on the context just made current, or gives it up if it cannot draw.
    void DrawOnNewContext(const char* madeAgain);
    void HandleMouseMotion(const SDL_MouseMotionEvent& motion);
    void PointerDown(cl::Vec2 p);
    void PointerMove(cl::Vec2 p);
    void PointerUp(cl::Vec2 p);
    // A finger other than the pointer's: a touch of its own, by the slot it holds.
    void OtherFinger(Uint32 type, SDL_FingerID id, cl::Vec2 p);
    cl::Vec2 ToPixels(float windowX, float windowY) const;
    void RefreshSize();
    // A player's window: the size and full screen last left, fitted to the screen it opens on.
    void PlaceForPlayer();
    void SavePlacement();
    void BuildUi(double realTime);
    // The scene at the chosen render scale, then the UI over it at the window's size.
    void DrawFrame();
    void SaveTimestampedShot();
    void ProvideDeviceServices(cl::Engine& engine);
    void DrawShareNote();

    GameHost& app_;
    Options options_;
    WindowPlacement placement_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    bool sdlStarted_ = false;
    int width_ = 0, height_ = 0;              // drawable pixels
    int windowWidth_ = 0, windowHeight_ = 0;  // window points
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<TextEntry> entry_;
    std::unique_ptr<HouseAds> ads_;
    std::shared_ptr<MixerAudio> audio_;
    // The player's picture chooser and share sheet (a scenario keeps its scripted ones).
    std::shared_ptr<cl::SystemImagePicker> systemPicker_;
    std::shared_ptr<cl::PictureListPicker> listPicker_;
    std::shared_ptr<ClipboardShareSheet> share_;
    UiFonts fonts_;
    std::unique_ptr<ImGuiGlesRenderer> imguiRenderer_;
    DevOverlay overlay_;
    DrivingControls controls_;
    MouseButtonQueue imguiButtons_;  // ImGui's mouse buttons, one change a frame
    ScreenCapture capture_;
    ScaledTarget scaled_;
    PassClock clock_;
    std::vector<glm::vec4> insets_;  // the scene's inset viewports, in window pixels
    unsigned long long presents_ = 0;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    bool minimised_ = false;
    bool touchOnly_ = false;  // fingers alone: no keys (but a text field's), no pad, the mouse as a finger
    bool pointerToGame_ = false;  // the pointer went down on the game, so its move and up go there too
    bool shotRequested_ = false;
    bool swapPending_ = false;  // the frame drawn last is swapped at the start of the next Present
    bool software_ = false;     // drawn by a software rasteriser on the processor's own cores
    bool typing_ = false;
    bool keysFree_ = true;  // the game takes the keys: no text field or overlay has them
    int sleepTimeout_ = 0;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    std::vector<SDL_FingerID> otherFingers_;  // by touch id; -1 is a free slot
    double lastRealTime_ = 0.0;
    Uint64 lastPresentCounter_ = 0;
};

}  // namespace coachline
