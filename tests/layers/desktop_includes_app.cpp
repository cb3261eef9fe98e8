// The window backend sees the presenter interface, never the app itself.
#include "app/App.hpp"
