// The profile avatar as saved: Base64 text of a PNG. Decoding either part refuses bad input;
// a picture that decodes is scaled, saved as PNG and Base64, and reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/codec/Base64.hpp"
#include "platform/codec/Picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto bytes = cl::DecodeBase64(text);
    if (!bytes) return 0;
    if (cl::EncodeBase64(*bytes) != text) __builtin_trap();  // the strict form has one spelling
    std::string error;
    const auto picture = cl::DecodePicture(*bytes, cl::PictureLimits{}, error);
    if (!picture) return 0;
    const cl::Picture small = cl::ScaleToFit(*picture, 256);
    const auto again = cl::DecodePicture(cl::EncodePng(small), cl::PictureLimits{}, error);
    if (!again || again->width != small.width || again->height != small.height || again->rgba != small.rgba)
        __builtin_trap();
    return 0;
}
