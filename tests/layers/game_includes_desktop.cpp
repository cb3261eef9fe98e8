// A game script may not reach the window backend: this include must not resolve.
#include "desktop/DesktopWindow.hpp"
