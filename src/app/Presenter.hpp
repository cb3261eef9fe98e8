#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace coachline {

class App;

// Shows each finished frame somewhere: the desktop window. Headless runs have none.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // After every frame: handle window events, draw the scene and the UI, swap.
    virtual void Present() = 0;
    // Saves the last drawn frame as PNG.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    // The player closed the window.
    virtual bool closeRequested() const { return false; }
};

// Opens a window on an App; set by the executable when it is built with the desktop
// backend, so the headless layers never link it.
using PresenterFactory = std::function<std::unique_ptr<FramePresenter>(App& app, std::string& error)>;
void SetPresenterFactory(PresenterFactory f);
const PresenterFactory& GetPresenterFactory();

}  // namespace coachline
