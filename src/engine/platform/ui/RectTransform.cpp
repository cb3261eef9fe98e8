#include "platform/ui/Ui.hpp"

#include "platform/Engine.hpp"

namespace cl {

namespace {

constexpr float kReferenceHeight = 720.0f;

glm::vec4 WholeScreen(int w, int h) { return {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}; }

// The screen less its safe-area insets (whole when they leave too little to lay out in).
glm::vec4 SafeRect(const GameObject& obj, int w, int h) {
    const Screen::Insets& in = obj.engine().screen.safeArea;
    const int sw = w - in.left - in.right;
    const int sh = h - in.top - in.bottom;
    if (in.left < 0 || in.top < 0 || in.right < 0 || in.bottom < 0 || sw < w / 2 || sh < h / 2) return WholeScreen(w, h);
    return {static_cast<float>(in.left), static_cast<float>(in.top), static_cast<float>(sw), static_cast<float>(sh)};
}

// Stretched over the whole of its parent, as a background or a modal's blocker is.
bool FillsParent(const RectTransform& rt) {
    const Vec3 own = rt.gameObject().transform().localScale();
    return rt.anchorMin == Vec2(0.0f) && rt.anchorMax == Vec2(1.0f) && rt.sizeDelta == Vec2(0.0f) &&
           rt.anchoredPosition == Vec2(0.0f) && own.x == 1.0f && own.y == 1.0f;
}

// The rect a child lays itself out in: a canvas (or no parent) is the safe area, an
// object without a RectTransform passes its own parent's rect through, and a rect that
// fills the safe area (drawn over the whole screen) still holds its children inside it.
glm::vec4 ParentRect(const GameObject* parent, const GameObject& child, int w, int h) {
    for (const GameObject* o = parent; o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return SafeRect(child, w, h);
        if (auto* rt = o->GetComponent<RectTransform>())
            return FillsParent(*rt) ? ParentRect(o->parent(), *o, w, h) : rt->ScreenRect(w, h);
    }
    return SafeRect(child, w, h);
}

// Canvas pixels to screen pixels: match the safe area's height, so every aspect fits vertically.
float CanvasScale(const GameObject& obj, int h) {
    float reference = kReferenceHeight;
    for (const GameObject* o = &obj; o; o = o->parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            if (canvas->referenceResolution.y > 0.0f) reference = canvas->referenceResolution.y;
            break;
        }
    }
    return static_cast<float>(h) / reference;
}

}  // namespace

glm::vec4 RectTransform::ScreenRect(int screenWidth, int screenHeight) const {
    if (gameObject().GetComponent<Canvas>()) return WholeScreen(screenWidth, screenHeight);
    const glm::vec4 p = ParentRect(gameObject().parent(), gameObject(), screenWidth, screenHeight);
    const glm::vec4 safe = SafeRect(gameObject(), screenWidth, screenHeight);
    // A background runs on under the notch and the gesture bar.
    if (FillsParent(*this) && p == safe) return WholeScreen(screenWidth, screenHeight);
    const float scale = CanvasScale(gameObject(), static_cast<int>(safe.w));

    // Anchors measure y from the bottom, so lay out bottom-up and flip at the end.
    const float parentBottom = static_cast<float>(screenHeight) - (p.y + p.w);
    const Vec2 parentMin{p.x, parentBottom};
    const Vec2 parentSize{p.z, p.w};
    const Vec2 anchorLo = parentMin + anchorMin * parentSize;
    const Vec2 anchorHi = parentMin + anchorMax * parentSize;
    // The object's own scale stretches it about its pivot, as a bar that fills up does.
    const Vec3 own = gameObject().transform().localScale();
    const Vec2 size = ((anchorHi - anchorLo) + sizeDelta * scale) * Vec2(own.x, own.y);
    const Vec2 pivotAt = glm::mix(anchorLo, anchorHi, pivot) + anchoredPosition * scale;
    const Vec2 lo = pivotAt - pivot * size;
    const float top = static_cast<float>(screenHeight) - (lo.y + size.y);
    return {lo.x, top, size.x, size.y};
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace cl
