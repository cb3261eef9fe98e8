#include "platform/ui/TextFit.hpp"

#include <algorithm>

#include "platform/ui/TextMeasure.hpp"

namespace cl {

namespace {

// A fitted size is found to within this share of the asked size.
constexpr int kSteps = 24;
// A label kept on its lines at no less than this share of its wrapped size reads better than
// one broken into more lines.
constexpr float kUnbrokenShare = 0.85f;

float LargestFitting(std::string_view text, float lo, float hi, bool bold, Vec2 box, const TextMeasure& measure) {
    for (int i = 0; i < kSteps && hi - lo > 0.25f; ++i) {
        const float mid = 0.5f * (lo + hi);
        (TextFit::Fits(text, mid, bold, box, measure) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace

std::vector<std::string_view> TextFit::Lines(std::string_view text, float pixels, bool bold, float width,
                                             const TextMeasure& measure) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        // Greedy: each line takes words while they fit, as the UI's wrap does.
        std::size_t lineStart = 0;
        std::size_t lineEnd = 0;  // end of the last word that fitted
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t wordEnd = paragraph.find(' ', at);
            if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
            const std::string_view candidate = paragraph.substr(lineStart, wordEnd - lineStart);
            if (lineEnd > lineStart && measure.Width(candidate, pixels, bold) > width) {
                lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
                lineStart = at;
            }
            lineEnd = wordEnd;
            at = wordEnd + 1;
        }
        lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

bool TextFit::Fits(std::string_view text, float pixels, bool bold, Vec2 box, const TextMeasure& measure) {
    const auto lines = Lines(text, pixels, bold, box.x, measure);
    // Half a pixel of slack: rects and glyph advances are not whole pixels.
    constexpr float kSlack = 0.5f;
    if (static_cast<float>(lines.size()) * pixels * kLineSpacing > box.y + kSlack) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](std::string_view l) { return measure.Width(l, pixels, bold) <= box.x + kSlack; });
}

float TextFit::Fit(std::string_view text, float pixels, float smallest, bool bold, Vec2 box,
                   const TextMeasure& measure) {
    if (text.empty() || Fits(text, pixels, bold, box, measure)) return pixels;
    if (smallest >= pixels || !Fits(text, smallest, bold, box, measure)) return 0.0f;
    // Fits at `smallest`, not at `pixels`: halve the gap between them.
    const float wrapped = LargestFitting(text, smallest, pixels, bold, box, measure);
    // Set on its own lines (no word carried over), if that costs little size.
    const std::size_t ownLines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (Lines(text, wrapped, bold, box.x, measure).size() <= ownLines) return wrapped;
    float widest = 0.0f;
    for (std::string_view line : Lines(text, pixels, bold, 1e9f, measure))
        widest = std::max(widest, measure.Width(line, pixels, bold));
    if (widest <= 0.0f) return wrapped;
    const float unbroken = std::min(pixels * box.x / widest, box.y / (static_cast<float>(ownLines) * kLineSpacing));
    return unbroken >= kUnbrokenShare * wrapped && unbroken >= smallest && Fits(text, unbroken, bold, box, measure)
               ? unbroken
               : wrapped;
}

float TextFit::Smallest(int fontSize, float scale) {
    const float size = static_cast<float>(fontSize);
    return std::min(size, std::max(size * kSmallestShare, kSmallestPixels)) * scale;
}

float TextFit::DrawnSize(std::string_view text, int fontSize, float scale, bool bold, Vec2 box,
                         const TextMeasure& measure, float grow) {
    const float pixels = static_cast<float>(fontSize) * scale * std::max(grow, 1.0f);
    const float smallest = Smallest(fontSize, scale);
    const float fitted = Fit(text, pixels, smallest, bold, box, measure);
    return fitted > 0.0f ? fitted : smallest;
}

}  // namespace cl
