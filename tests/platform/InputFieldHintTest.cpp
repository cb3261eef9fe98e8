/*
 * Steps an engine through empty, filled and cleared text in one input field, and checks after each
 * frame whether the linked hint is enabled.
 */
#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/ui/Ui.hpp"

namespace {

// The hint of an input field shows only while nothing is typed in it.
TEST(InputFieldHintTest, PlaceholderShowsOnlyWhileTheFieldIsEmpty) {
    // Declared before the engine, which is given its address, so that it is destroyed after it.
    cl::Log log;
    log.SetEcho(nullptr);
    cl::Engine engine;
    engine.SetLog(&log);
    cl::GameObject* fieldObject = engine.CreateObject("Field");
    auto* field = fieldObject->AddComponent<cl::InputField>();
    auto* hint = engine.CreateObject("Hint", fieldObject)->AddComponent<cl::Text>();
    hint->text = "Company name";
    field->placeholder = hint;

    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(hint->enabled());
    field->text = "Blue Line";
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(hint->enabled());
    // The hint is hidden by disabling it; its own text must survive.
    EXPECT_EQ(hint->text, "Company name");
    field->text.clear();
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(hint->enabled());
}

}  // namespace
