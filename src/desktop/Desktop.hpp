#pragma once
#include "app/App.hpp"

namespace coachline {

// Registers the window factory with SetPresenterFactory (called once by main when built with the desktop).
void InstallDesktopBackend();
// True when a display can be opened: DISPLAY or WAYLAND_DISPLAY is set (or SDL_VIDEODRIVER
// names a driver, such as offscreen) and SDL's video initialises.
bool DesktopAvailable();
// Plays the game in a window until it is closed: boot App, App::Start, loop Frame() at the
// display's vsync with a 60 fps cap. With COACHLINE_FRAME_STATS=N it instead draws N frames
// of the level scene at 1280 x 720, prints their median and 99th-percentile times and exits.
int RunDesktop(AppOptions options);

}  // namespace coachline
