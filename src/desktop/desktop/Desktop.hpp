#pragma once
#include <filesystem>

#include "app/Presenter.hpp"

namespace coachline {

// Opens the game's window for a scenario run (no vsync, scripted driving and ad results).
PresenterFactory DesktopPresenterFactory();
// True when a display can be opened: DISPLAY or WAYLAND_DISPLAY is set (or SDL_VIDEODRIVER
// names a driver, such as offscreen) and SDL's video initialises.
bool DesktopAvailable();
// The platform's own folder for the game's save (SDL_GetPrefPath: on Linux
// $XDG_DATA_HOME/CoachlineGames/Coachline, on Android the app's files folder), made if
// missing; empty when SDL has none.
std::filesystem::path DesktopSaveFolder();
// Plays a booted game in a window until it is closed: Start, then loop Frame() at the
// display's vsync with a 60 fps cap. With COACHLINE_FRAME_STATS=N it instead draws N frames
// at 1280 x 720 of the level with the built-in driver at the wheel (or of the menu, with
// COACHLINE_FRAME_STATS_SCENE=menu), prints their median and 99th-percentile times, draw calls
// and triangles, and exits. COACHLINE_RENDER_OFF leaves parts of the frame out (RenderPasses).
int RunDesktop(GameHost& app);

}  // namespace coachline
