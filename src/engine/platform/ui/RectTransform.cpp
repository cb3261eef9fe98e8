#include "platform/ui/Ui.hpp"

namespace cl {

namespace {

constexpr float kReferenceHeight = 720.0f;

glm::vec4 WholeScreen(int w, int h) { return {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}; }

// The rect a child lays itself out in: a canvas (or no parent) is the whole screen, an
// object without a RectTransform passes its own parent's rect through.
glm::vec4 ParentRect(const GameObject* parent, int w, int h) {
    for (const GameObject* o = parent; o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return WholeScreen(w, h);
        if (auto* rt = o->GetComponent<RectTransform>()) return rt->ScreenRect(w, h);
    }
    return WholeScreen(w, h);
}

// Canvas pixels to screen pixels: match the height, so every aspect fits vertically.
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
    const glm::vec4 p = ParentRect(gameObject().parent(), screenWidth, screenHeight);
    const float scale = CanvasScale(gameObject(), screenHeight);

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
