#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Registry.hpp"
#include "platform/ui/Ui.hpp"

namespace coachline {

// The start-the-engine hint's words: they go the frame the engine starts, so the hint never
// asks for what is done; the level controller still hides the hint itself a second later.
class EngineHint : public cl::Component {
public:
    static constexpr const char* TypeName = "EngineHint";

    cl::Ref<cl::Text> words;
    std::string prompt = "Start the engine";

    void LateUpdate() override;

    static void Describe(cl::TypeBuilder<EngineHint>& t);
};

}  // namespace coachline
