#include "app/App.hpp"
