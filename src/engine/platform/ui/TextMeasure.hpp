#pragma once
#include <string_view>

namespace cl {

// How wide a run of text is set in the game's font: the desktop asks its baked fonts, the
// headless layout check asks the font files.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width in pixels of one line of UTF-8 text set `pixels` high.
    virtual float Width(std::string_view utf8, float pixels, bool bold) const = 0;
};

}  // namespace cl
