// The image loader: PNG or JPEG bytes from outside decode within the limits or are refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/codec/Picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cl::PictureLimits limits;
    std::string error;
    const auto picture = cl::DecodePicture(std::span(data, size), limits, error);
    if (!picture) return error.empty() ? (__builtin_trap(), 0) : 0;
    if (picture->width > limits.maxWidth || picture->height > limits.maxHeight ||
        picture->rgba.size() != static_cast<std::size_t>(picture->width) * picture->height * 4)
        __builtin_trap();
    return 0;
}
