/*
 * Reads, checks, scales and writes pictures as RGBA pixels, four bytes each. File bytes pass
 * through ReadPictureSize before any pixel is decoded: file size, signature, structure, then the
 * declared width and height. Only what passes reaches stb_image's full decoder, so the caller's
 * limits bound the memory a picture can take. ReadPicture joins loading and decoding, while
 * ReadPictureFile returns the raw bytes with only the file size checked. Failures return an empty
 * optional and put the reason in `error`.
 */
#include "platform/codec/Picture.hpp"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/render/Render.hpp"

namespace cl {

namespace {

constexpr int kRgba = 4;
constexpr unsigned char kPngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegMagic[] = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::span<const unsigned char> bytes, std::span<const unsigned char> magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// The PNG writer's output callback: `context` is the vector that EncodePng passes in, and each
// call adds to its end.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

// Every chunk of a PNG fits in the bytes that are there: the decoder sizes its buffers by
// the lengths the chunks claim, so a few hundred bytes could otherwise make it reserve gigabytes.
bool PngChunksFit(std::span<const unsigned char> bytes) {
    std::size_t at = sizeof kPngMagic;
    // `at` never passes the end: the signature was matched before the call, and each step below is
    // held to the bytes left. The subtraction therefore cannot wrap.
    while (bytes.size() - at >= 8) {
        const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                                   (std::size_t{bytes[at + 2]} << 8) | std::size_t{bytes[at + 3]};
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        // Tested before `at` moves. An IHDR chunk at 8 with length 13 takes 8 bytes of head, 13 of
        // data and 4 of CRC, so the next chunk starts at 33.
        if (length > bytes.size() - at - 8) return false;
        at += 8 + length + std::min<std::size_t>(4, bytes.size() - at - 8 - length);  // the CRC, when there
        if (end) break;
    }
    // Bytes that run out before IEND still pass here; only the claimed lengths are tested, and the
    // rest is left to the decoder.
    return true;
}

// A JPEG's segments fit in the file and one of them starts a scan with data after it. The
// header alone declares the size, and a decoder given no scan data still makes the whole
// picture: 23 bytes could otherwise cost 64 MB of black pixels.
bool JpegHasScanData(std::span<const unsigned char> bytes) {
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) return false;
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) return false;  // end of image before any scan
        // These markers stand alone with no length field after them; reading one would take the
        // next marker's bytes for a size.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (bytes.size() - at < 4) return false;
        // The length counts its own two bytes but not the marker, so below 2 is impossible, and a
        // length of 16 moves `at` on by 18.
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2 || length > bytes.size() - at - 2) return false;
        at += 2 + length;
        // The scan header must be followed by something other than a bare end-of-image marker.
        if (marker == 0xDA) return at < bytes.size() && !(bytes.size() - at == 2 && bytes[at] == 0xFF && bytes[at + 1] == 0xD9);
    }
    return false;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::span<const unsigned char> bytes, const PictureLimits& limits,
                                           std::string& error) {
    // The size is later cast to int for stb_image, so `maxFileBytes` has to stay within an int's
    // range.
    if (bytes.size() > limits.maxFileBytes) {
        error = "the file is larger than " + std::to_string(limits.maxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    if (!StartsWith(bytes, kPngMagic) && !StartsWith(bytes, kJpegMagic)) {
        error = "not a PNG or JPEG picture";
        return std::nullopt;
    }
    if (StartsWith(bytes, kPngMagic) && !PngChunksFit(bytes)) {
        error = "damaged picture (a chunk claims more bytes than the file holds)";
        return std::nullopt;
    }
    if (StartsWith(bytes, kJpegMagic) && !JpegHasScanData(bytes)) {
        error = "damaged picture (a JPEG without image data)";
        return std::nullopt;
    }
    int width = 0, height = 0, channels = 0;
    // Reads the dimensions without decoding pixels, which lets the limits below refuse a huge
    // picture before its buffer is made.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        error = std::string("unreadable picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
        error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight);
        return std::nullopt;
    }
    return PictureSize{width, height};
}

std::optional<Picture> DecodePicture(std::span<const unsigned char> bytes, const PictureLimits& limits,
                                     std::string& error) {
    if (!ReadPictureSize(bytes, limits, error)) return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Asks for four channels whatever the file holds; `channels` receives the file's own count and
    // is not used.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kRgba);
    if (!pixels) {
        error = std::string("damaged picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    Picture p;
    p.width = width;
    p.height = height;
    // Widened before multiplying, so the byte count is not worked out in int. The pixels are
    // copied, and stb_image's buffer is then released with its own function.
    p.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kRgba);
    stbi_image_free(pixels);
    return p;
}

std::optional<std::vector<unsigned char>> ReadPictureFile(const std::filesystem::path& file,
                                                          const PictureLimits& limits, std::string& error) {
    std::error_code ec;
    // The forms that take an error code do not throw, so a path that cannot be examined ends as an
    // error text.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is made, so an oversized file is refused without being loaded.
    // `ec` comes first because `size` means nothing after a failure.
    if (ec || size > limits.maxFileBytes) {
        error = ec ? "cannot read the file" : "the file is larger than " + std::to_string(limits.maxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // Fails too when the file now holds fewer bytes than its size said. An empty file does get
    // through and is refused later for lacking a signature.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return bytes;
}

std::optional<Picture> ReadPicture(const std::filesystem::path& file, const PictureLimits& limits, std::string& error) {
    auto bytes = ReadPictureFile(file, limits, error);
    if (!bytes) return std::nullopt;
    return DecodePicture(*bytes, limits, error);
}

Picture ScaleToFit(const Picture& picture, int maxSide) {
    // Never enlarges: a picture already within `maxSide` comes back as an unchanged copy.
    if (picture.width <= maxSide && picture.height <= maxSide) return picture;
    // One factor for both sides keeps the proportions: 4000 x 3000 with `maxSide` 1000 gives 0.25
    // and 1000 x 750.
    const double k = static_cast<double>(maxSide) / std::max(picture.width, picture.height);
    Picture out;
    out.width = std::max(1, static_cast<int>(std::lround(picture.width * k)));
    // A very flat picture could round to nothing: 5000 x 2 at a factor of 0.2 has a height of 0.4,
    // so it is held at 1.
    out.height = std::max(1, static_cast<int>(std::lround(picture.height * k)));
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * kRgba);
    // A stride of 0 tells the resizer that rows are packed with no gap, as they are in `rgba`.
    stbir_resize_uint8(picture.rgba.data(), picture.width, picture.height, 0, out.rgba.data(), out.width, out.height, 0,
                       kRgba);
    return out;
}

std::vector<unsigned char> EncodePng(const Picture& picture) {
    std::vector<unsigned char> out;
    stbi_write_png_to_func(AppendBytes, &out, picture.width, picture.height, kRgba, picture.rgba.data(),
                           picture.width * kRgba);
    return out;
}

std::unique_ptr<Texture> PictureTexture(std::string name, Picture picture) {
    // Shared by all calls, and atomic so that textures made on different threads still get
    // different serials. The first one is 1.
    static std::atomic<std::uint64_t> serials{0};
    auto t = std::make_unique<Texture>(std::move(name));
    t->width = picture.width;
    t->height = picture.height;
    t->pixels = std::move(picture.rgba);
    t->serial = ++serials;
    return t;
}

}  // namespace cl
