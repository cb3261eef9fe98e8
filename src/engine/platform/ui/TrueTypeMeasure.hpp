#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/TextMeasure.hpp"

namespace cl {

// Measures text with the glyph advances of TrueType font files, as the desktop's
// baked fonts set it, without a window: the headless layout check fits labels with it.
class TrueTypeMeasure : public TextMeasure {
public:
    // The game's fonts (DejaVu Sans, regular and bold), where Debian installs them.
    static const std::filesystem::path& RegularFile();
    static const std::filesystem::path& BoldFile();

    // Null with `error` when a file cannot be read or is no font.
    static std::unique_ptr<TrueTypeMeasure> Load(const std::filesystem::path& regular,
                                                 const std::filesystem::path& bold, std::string& error);
    ~TrueTypeMeasure() override;

    float Width(std::string_view utf8, float pixels, bool bold) const override;

private:
    struct Face;
    TrueTypeMeasure();
    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
};

}  // namespace cl
