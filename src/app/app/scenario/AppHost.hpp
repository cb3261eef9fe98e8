/*
 * Passes a scenario's calls on to one App, so the scenario code needs to know only ScenarioHost.
 * The accessors hand out references to objects that App::Boot creates, so Boot has to succeed
 * before they are used. Frame, frameSeconds and realTime share the app's fixed step, so 60 frames
 * stand for one second.
 */
#pragma once
#include "app/App.hpp"
#include "app/scenario/ScenarioHost.hpp"

namespace coachline::scenario {

// The headless app as a scenario drives it.
class AppHost : public ScenarioHost {
public:
    // Holds a reference and owns nothing, so the App must outlive this host.
    explicit AppHost(App& app) : app_(app) {}

    bool Start(std::string& error) override;
    void Frame() override { app_.Frame(); }
    double frameSeconds() const override { return App::kFrameSeconds; }
    double realTime() const override { return app_.realTime(); }

    cl::Engine& engine() override { return app_.engine(); }
    cl::ProgressStore& store() override { return app_.store(); }
    cl::EventSystem& ui() override { return app_.ui(); }
    cl::LocalAdNetwork& ads() override { return app_.ads(); }
    cl::DeviceClock& clock() override;
    cl::Keyboard& keyboard() override { return app_.keyboard(); }
    cl::Gamepad& gamepad() override { return app_.gamepad(); }
    cl::RecordingImagePicker& imagePicker() override { return app_.imagePicker(); }
    cl::RecordingShareSheet& shareSheet() override { return app_.shareSheet(); }
    cl::UrlOpener& urls() override { return app_.urls(); }
    DrivingHooks& driving() override;

    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
    void GlContext(bool lose) override {
        if (lose)
            app_.ContextLost();
        else
            app_.ContextRestored();
    }

private:
    App& app_;
};

}  // namespace coachline::scenario
