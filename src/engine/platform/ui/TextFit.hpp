#pragma once
#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace cl {

class TextMeasure;

// Shrink to fit: the size a label is drawn at so that its words, wrapped into lines, fit
// its box. A text is never clipped; it is set smaller, down to a floor that stays legible.
class TextFit {
public:
    // Lines are this many sizes apart, as the UI sets them.
    static constexpr float kLineSpacing = 1.12f;
    // A label shrinks to half its size at most, and never below this many canvas pixels.
    static constexpr float kSmallestShare = 0.5f;
    static constexpr float kSmallestPixels = 12.0f;

    // The largest size, at most `pixels` and at least `smallest`, at which the text fits a box
    // of `box` pixels; 0 when it does not fit even at `smallest`. When it must shrink and a
    // slightly smaller size keeps it on its own lines, unwrapped, that size is taken instead.
    static float Fit(std::string_view utf8, float pixels, float smallest, bool bold, Vec2 box,
                     const TextMeasure& measure);
    // The size a label of `fontSize` canvas pixels on a canvas scaled by `scale` is drawn at:
    // its fitted size, or its floor when even that does not fit. `grow` (the player's text
    // size) enlarges the size asked for, never the floor: a label grows as far as its box holds.
    static float DrawnSize(std::string_view utf8, int fontSize, float scale, bool bold, Vec2 box,
                           const TextMeasure& measure, float grow = 1.0f);
    // The smallest size a label of `fontSize` may be set at, in screen pixels.
    static float Smallest(int fontSize, float scale);
    // The text wrapped to `width` at `pixels`: breaks at spaces, and at explicit newlines.
    // A word wider than the box stays whole on its own line.
    static std::vector<std::string_view> Lines(std::string_view utf8, float pixels, bool bold, float width,
                                               const TextMeasure& measure);
    static bool Fits(std::string_view utf8, float pixels, bool bold, Vec2 box, const TextMeasure& measure);
};

}  // namespace cl
