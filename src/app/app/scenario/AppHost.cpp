/*
 * Implements the host calls that look up an engine service, need a window or must explain a
 * failure.
 */
#include "app/scenario/AppHost.hpp"

#include "app/scenario/DrivingHooks.hpp"
#include "platform/services/DeviceClock.hpp"

namespace coachline::scenario {

bool AppHost::Start(std::string& error) {
    // Only a line logged during this start may serve as the reason; without the count, an older,
    // unrelated line could be reported.
    const std::size_t logLines = app_.engine().log().Written();
    if (app_.Start()) return true;
    const cl::Log& log = app_.engine().log();
    error = log.Written() > logLines ? log.Lines().back() : "scene 0 cannot be loaded";
    return false;
}

cl::DeviceClock& AppHost::clock() { return app_.clock(); }

DrivingHooks& AppHost::driving() { return *app_.engine().Service<DrivingHooks>(); }

bool AppHost::Screenshot(const std::filesystem::path& file, std::string& error) {
    if (FramePresenter* p = app_.presenter()) return p->Screenshot(file, error);
    error = "screenshot needs --window";
    return false;
}

}  // namespace coachline::scenario
