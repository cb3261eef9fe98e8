#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Registry.hpp"
#include "platform/render/Render.hpp"

namespace cl {

// Where a UI control sits: anchors within the parent rect (0..1), a pivot, an offset and
// a size in canvas pixels. The canvas is the screen, scaled to a 1280 x 720 reference.
class RectTransform : public Component {
public:
    static constexpr const char* TypeName = "RectTransform";
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    // Screen rect (x, y from the top left, width, height) for a screen of w x h pixels.
    glm::vec4 ScreenRect(int screenWidth, int screenHeight) const;
    static void Describe(TypeBuilder<RectTransform>& t);
};

class Canvas : public Component {
public:
    static constexpr const char* TypeName = "Canvas";
    int sortingOrder = 0;
    Vec2 referenceResolution{1280.0f, 720.0f};
    static void Describe(TypeBuilder<Canvas>& t);
};

// One press of a control calls one operation by name on a component of a scene object.
struct UiBinding {
    Ref<GameObject> target;
    std::string component;  // type name
    std::string method;
    Arg arg;
    void Invoke(Engine& engine) const;
};
template <>
struct FieldTraits<UiBinding> {
    static constexpr FieldKind kind = FieldKind::Object;
    // {"target": "id", "component": "Gameplay", "method": "Pause", "arg": 3}
    static FieldResult Load(UiBinding& out, const Json& v, FieldContext& ctx);
    static void Objects(const UiBinding& b, std::vector<GameObject*>& out) { out.push_back(b.target.get()); }
};

enum class TextAlignment { Left, Center, Right };
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};

// How an image shows a fill amount below 1.
enum class FillMethod { None, Horizontal, Vertical, Radial };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 4> names{"none", "horizontal", "vertical", "radial"};
};

class Text : public Component {
public:
    static constexpr const char* TypeName = "Text";
    std::string text;
    int fontSize = 24;
    Color32 color{255, 255, 255, 255};
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    static void Describe(TypeBuilder<Text>& t);
};

class Image : public Component {
public:
    static constexpr const char* TypeName = "Image";
    Sprite* sprite = nullptr;
    Color32 color{255, 255, 255, 255};
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;
    static void Describe(TypeBuilder<Image>& t);
};

class Button : public Component {
public:
    static constexpr const char* TypeName = "Button";
    bool interactable = true;
    std::vector<UiBinding> onClick;
    // A finger, the mouse or a bound key taking hold of the button, and letting go of it (lifted,
    // or slid off its rect).
    std::vector<UiBinding> onPointerDown;
    std::vector<UiBinding> onPointerUp;
    bool pressed = false;  // held down right now (the pressed look)
    // A finger that lands on it keeps holding it wherever it slides, until it lifts: a pedal under
    // a foot, so one pointer can hold GO and steer by sliding sideways.
    bool keepsFinger = false;
    // While holds latch (DrivingKeys::Latching), a finger's press stays held after the finger
    // lifts, and the next press lets go (and clicks).
    bool latches = false;
    static void Describe(TypeBuilder<Button>& t);
};

class Slider : public Component {
public:
    static constexpr const char* TypeName = "Slider";
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    std::vector<UiBinding> onValueChanged;  // the new value is the argument
    std::vector<UiBinding> onPointerDown;   // a finger lands on the slider; each binding keeps its own argument
    void SetValue(float v);
    static void Describe(TypeBuilder<Slider>& t);
};

class InputField : public Component {
public:
    static constexpr const char* TypeName = "InputField";
    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    std::vector<UiBinding> onValueChanged;  // the new text is the argument
    std::vector<UiBinding> onEndEdit;       // the text is the argument
    std::vector<UiBinding> onSelect;        // editing starts (the field takes the focus)
    // Shown only while the field is empty, as its hint.
    Ref<Text> placeholder;
    void LateUpdate() override;
    // Editing as the keyboard does it: whole code points only, within the character limit;
    // each change tells onValueChanged.
    void Select();
    void Type(std::string_view utf8);
    void Backspace();
    // Replaces the whole text, as selecting all and typing would.
    void Replace(std::string_view utf8);
    // The player is done with the field: tells onEndEdit.
    void EndEdit();
    static void Describe(TypeBuilder<InputField>& t);

private:
    void Append(std::string_view utf8);
    void Changed(const std::string& before);
};

// Immediate-mode input the scripts read in OnGUI and Update: the pointer and its button.
struct PointerState {
    Vec2 position{0.0f};  // screen pixels from the top left
    Vec2 delta{0.0f};     // moved since the last frame, in pixels
    Vec2 pressedAt{0.0f}; // where the latest press went down
    bool down = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

// A finger on the screen, or the pointer while its button is held.
struct Touch {
    int id = 0;
    Vec2 position{0.0f};  // screen pixels from the top left
    bool pressedThisFrame = false;
    Vec2 delta{0.0f};      // moved since the last frame, in pixels
    Vec2 pressedAt{0.0f};  // where it landed
};

// Turns a touch, a mouse click, a bound key and a scenario `click` into the same button press.
class EventSystem {
public:
    // The finger the pointer (a mouse, or a single touch) is.
    static constexpr int kPointerId = -1;

    explicit EventSystem(Engine& engine) : engine_(engine) {}
    // Presses a button as a touch would; false with the reason when it is not shown or
    // not interactable.
    bool Click(Button& button, std::string& why);
    // A pointer event at screen pixels; a down and up on the same button presses it.
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    // A touch of finger `id`: several fingers may be down at once, each holding the control
    // it landed on. A finger that lands again without lifting lets go of what it held. A
    // finger that slides off its button releases it (onPointerUp), and presses it again
    // (onPointerDown) when it slides back.
    void TouchDown(int id, Vec2 p);
    void TouchMove(int id, Vec2 p);
    void TouchUp(int id, Vec2 p);
    bool Touching(int id) const;

    // A device's events as they arrive between frames (the window's mouse and fingers): kept
    // in order and handed on by DispatchPosted at the start of the next frame. A finger's up
    // that comes in the same batch as its down waits one more frame, so a press and release
    // quicker than a frame still shows as held for a frame and still clicks.
    enum class Phase { Down, Move, Up };
    void Post(Phase phase, int id, Vec2 p);
    void DispatchPosted();
    std::size_t posted() const { return posted_.size(); }

    // A key or pad button holding `button` as a finger would, wherever the button lies: held
    // until LetGo, which presses it (onPointerUp, then onClick) when it is still usable, unless
    // the key was cancelled (the window lost the keys): then it only releases it.
    void HoldButton(int id, Button& button);
    void LetGo(int id, bool click = true);
    // The top-most shown, interactable button whose onClick calls `method` (with `arg`, when
    // one is given), if any.
    Button* ButtonCalling(std::string_view method, const Arg* arg = nullptr) const;

    // Where the keys' next and previous stand in each list of buttons (the garage's tabs, its
    // skins, ...): the place last pressed in it, by list; -1 before the first.
    std::vector<int> keyPlaces;

    // The fingers down now, in the order they landed (the pointer among them while held).
    std::vector<Touch> touches() const;
    // The fingers lifted since the frame began, where they let go.
    const std::vector<Touch>& lifted() const { return lifted_; }
    // A phone: its fingers are the only pointer there is. A desktop's mouse is not a finger.
    bool mobile = false;
    // The top-most shown, interactable button under the point, if any.
    Button* ButtonAt(Vec2 p) const;
    // The top-most shown, interactable button or slider under the point, if any.
    Component* ControlAt(Vec2 p) const;
    // The finger (not a key's) holding `b` now, if any: where it landed and where it is.
    std::optional<Touch> HolderOf(const Button& b) const;
    // Whether a press latched `b` (see Button::latches).
    bool Latched(const Button& b) const;
    // Called at the start of each frame: clears the per-frame pointer edges, and lets go of latched
    // buttons that are no longer usable or whose latching was switched off.
    void BeginFrame();
    const PointerState& pointer() const { return pointer_; }

private:
    struct Finger {
        Touch touch;
        Ref<Button> button;  // the button it landed on
        Ref<Slider> slider;  // the slider it drags
        bool over = false;   // over its button: held, as its onPointerDown was told
        bool bound = false;  // a key's finger: always over its button, never seen as a touch
        bool latch = false;  // left holding a latched button after its finger lifted (bound too)
    };
    struct Posted {
        Phase phase;
        int id;
        Vec2 p;
    };
    Finger* FindFinger(int id);
    void RefreshPressed(Button& b);
    // Takes the finger away; `click` presses its button when the finger is over it.
    void Lift(int id, Vec2 p, bool click);
    // Lets go of the latch on `b`, if one holds it; true when one did.
    bool Unlatch(const Button& b);

    Engine& engine_;
    PointerState pointer_;
    std::vector<Finger> fingers_;
    std::vector<Touch> lifted_;
    std::vector<Posted> posted_;
    int nextLatch_ = kLatchFingers;
    static constexpr int kLatchFingers = -3000;
};

void RegisterUiTypes(Registry& r);

}  // namespace cl
