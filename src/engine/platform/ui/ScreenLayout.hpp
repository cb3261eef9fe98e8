#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Math.hpp"

namespace cl {

class Engine;
class GameObject;
class Text;
class TextMeasure;

// What a player sees of the UI on a screen of one size: every shown control that takes a
// touch, with the rect the layout gives it, in the order the UI draws (and hit-tests) them,
// and the camera views inset in the screen (the mini-map). Finds what would trouble a
// thumb: two controls on top of each other or all but touching, a control off the screen, a control that lies
// under a surface, under a picture drawn after it or over an inset view, and a text that
// cannot shrink into its box.
class ScreenLayout {
public:
    enum class Kind {
        Control,  // a button, slider, input field or the steering wheel
        Surface,  // a whole-screen catcher without a press of its own: a modal's blocker, a drag area
        Inset,    // a camera drawn into part of the screen
    };
    struct Element {
        const GameObject* object = nullptr;
        Kind kind = Kind::Control;
        glm::vec4 rect{0.0f};  // x, y from the top left, width, height, in screen pixels
        std::size_t order = 0;  // place in the draw order: a higher one draws over a lower
    };
    struct ShownText {
        const Text* text = nullptr;
        glm::vec4 rect{0.0f};
        float scale = 1.0f;  // screen pixels per canvas pixel
        float grow = 1.0f;   // the player's text size (DisplayOptions::textScale)
    };

    ScreenLayout(const Engine& engine, int width, int height);

    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<ShownText>& texts() const { return texts_; }
    // The element of this object, if it is one.
    const Element* Find(const GameObject& object) const;

    // One line per fault, naming the objects by path; empty when the screen is sound.
    // Texts are checked only when a measure is given.
    std::vector<std::string> Faults(const TextMeasure* measure = nullptr) const;

private:
    int width_ = 0;
    int height_ = 0;
    Screen::Insets safe_;  // the engine's, as the layout was made with them
    std::vector<Element> elements_;
    std::vector<Element> pictures_;  // shown images that take no touch
    std::vector<ShownText> texts_;
};

// "L,T,R,B": pixels of the safe-area insets, each from 0 to 1000; false when it is not that.
bool ParseSafeArea(std::string_view text, Screen::Insets& out);

// The shown objects in the order the UI draws them: canvases by sorting order, then scene
// order, depth first, a parent before its children.
std::vector<GameObject*> ShownInDrawOrder(const Engine& engine);

}  // namespace cl
