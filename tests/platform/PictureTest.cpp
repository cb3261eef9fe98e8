/*
 * Checks the Base64 and picture codecs on input built in memory: texts with known codings, a drawn
 * checker pattern and headers that declare sizes without the data behind them. Base64 and PNG have
 * to give back exactly what went in, while pictures that are damaged or too large are refused with
 * a reason in the error string. Only the ReadPicture test touches the disk. Scaling and textures
 * are checked on the same checker pattern.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/codec/Base64.hpp"
#include "platform/codec/Picture.hpp"
#include "platform/render/Render.hpp"

namespace {

std::vector<unsigned char> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Draws squares of 4 pixels in the red channel, while green follows x and blue follows y, so that
// shifted rows or swapped channels show up in a comparison.
cl::Picture Checker(int w, int h) {
    cl::Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At x = 5, y = 2 the sum is 1 + 0, odd, which gives 230; at x = 5, y = 6 it is 1 + 1,
            // even, which gives 20.
            const unsigned char v = (x / 4 + y / 4) % 2 ? 230 : 20;
            // The casts wrap past 255: x = 37 gives 259, stored as 3. The last byte makes each
            // pixel opaque.
            p.rgba.insert(p.rgba.end(), {v, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5), 255});
        }
    return p;
}

// A PNG signature and header that declare a size, with no picture data behind them.
std::vector<unsigned char> PngHeaderOnly(unsigned width, unsigned height) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the high byte first, so 4097 becomes 0, 0, 16, 1.
    for (unsigned v : {width, height})
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<unsigned char>(v >> shift));
    // Eight bits per channel with alpha, three zero settings, then four zero bytes where the
    // checksum stands. The whole comes to 33 bytes.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// Lengths 0 to 6 pass through each ending: one byte left over gives two padding signs, two give
// one, none gives no padding. The last case reaches the slash of the alphabet.
TEST(Base64Test, StandardVectorsEncodeAndDecode) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(cl::EncodeBase64(Bytes(plain)), coded);
        EXPECT_EQ(cl::DecodeBase64(coded), Bytes(plain)) << coded;
    }
}

TEST(Base64Test, EveryByteSurvivesTheRoundTrip) {
    std::vector<unsigned char> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<unsigned char>(i));
    // Steps of 37 leave 0, 1 and 2 bytes over a multiple of three in turn, so each padding form is
    // met.
    for (std::size_t n = 0; n < all.size(); n += 37) {
        const std::vector<unsigned char> part(all.begin(), all.begin() + static_cast<long>(n));
        EXPECT_EQ(cl::DecodeBase64(cl::EncodeBase64(part)), part) << n;
    }
}

// Covers missing, surplus and misplaced padding, whitespace, and the URL alphabet's minus and
// underscore. "QR==" and "Zm9=" have the right shape but leave bits set that no byte uses: R is
// 17, whose low four bits are not zero, so the strict form of the same byte is "QQ==".
TEST(Base64Test, TextThatIsNotStrictBase64IsRefused) {
    for (const char* bad : {"Zg", "Zg=", "Zm9v\n", "Zm 9v", "Zm9v====", "=Zm9", "Zg==Zg==", "Zm-v", "Zm_v", "QR==",
                            "Zm9=", "not base64!"})
        EXPECT_EQ(cl::DecodeBase64(bad), std::nullopt) << bad;
}

TEST(PictureTest, PngEncodedPictureDecodesToTheSamePixels) {
    const cl::Picture p = Checker(24, 10);
    const std::vector<unsigned char> png = cl::EncodePng(p);
    // Stops the test before png[1] is read from a buffer that might be empty.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    std::string error;
    auto back = cl::DecodePicture(png, {}, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 24);
    EXPECT_EQ(back->height, 10);
    EXPECT_EQ(back->rgba, p.rgba);
}

// A picture whose second chunk claims `length` bytes that are not there.
std::vector<unsigned char> PngWithAChunkClaiming(unsigned length) {
    std::vector<unsigned char> b = PngHeaderOnly(64, 64);
    for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<unsigned char>(length >> shift));
    // Only four bytes follow the chunk name, so even a claim of 5 is more than the file holds.
    b.insert(b.end(), {'I', 'D', 'A', 'T', 0x78, 0xda, 0, 0});
    return b;
}

// The declared 4096 x 4096 is just within the default limit, so the size check passes and the
// missing image data has to be the reason for refusal.
std::vector<unsigned char> JpegHeaderOnly() {
    return {0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x11, 0x08, 0x10, 0x00, 0x10, 0x00, 0x03,
            0x01, 0x11, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
}

TEST(PictureTest, RealJpegStillDecodes) {
    const cl::Picture checker = Checker(16, 16);
    std::vector<unsigned char> jpeg;
    // The writer hands over its output in pieces, so the callback appends each one to the vector.
    stbi_write_jpg_to_func(
        [](void* out, void* data, int size) {
            auto* v = static_cast<std::vector<unsigned char>*>(out);
            v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &jpeg, checker.width, checker.height, 4, checker.rgba.data(), 90);
    std::string error;
    const auto decoded = cl::DecodePicture(jpeg, {}, error);
    ASSERT_TRUE(decoded) << error;
    // JPEG is lossy, so the pixels are not compared with the checker.
    EXPECT_EQ(decoded->width, 16);
}

TEST(PictureTest, LimitsAreCheckedBeforeAnythingIsDecoded) {
    struct Case {
        std::vector<unsigned char> bytes;
        cl::PictureLimits limits;
        const char* reason;
    };
    cl::PictureLimits tiny;
    // The PNG signature and header alone take 33 bytes, so the encoded 8 x 8 picture is over this
    // limit.
    tiny.maxFileBytes = 16;
    const Case cases[] = {
        {PngHeaderOnly(16384, 16384), {}, "16384 x 16384 pixels, more than 4096 x 4096"},
        {PngHeaderOnly(4097, 10), {}, "more than 4096 x 4096"},
        {PngHeaderOnly(10, 4097), {}, "more than 4096 x 4096"},
        {PngHeaderOnly(64, 64), {}, "damaged picture"},
        // 700 bytes that would have the decoder reserve 2 GB for data that is not there
        {PngWithAChunkClaiming(1899495652u), {}, "a chunk claims more bytes than the file holds"},
        {PngWithAChunkClaiming(5u), {}, "a chunk claims more bytes than the file holds"},
        {cl::EncodePng(Checker(8, 8)), tiny, "larger than"},
        // 23 bytes of a progressive JPEG's header declaring 4096 x 4096, with no scan at all
        {JpegHeaderOnly(), {}, "a JPEG without image data"},
        {Bytes("GIF89a..........."), {}, "not a PNG or JPEG"},
        {Bytes("hello, this is text"), {}, "not a PNG or JPEG"},
        {{}, {}, "not a PNG or JPEG"},
    };
    // Reasons are matched as part of the message, which leaves the rest of its wording free.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(cl::DecodePicture(c.bytes, c.limits, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(PictureTest, ReadPictureRefusesMissingAndOversizedFilesWithoutReadingThem) {
    const auto dir = std::filesystem::temp_directory_path() / ("coachline-picture-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const auto png = cl::EncodePng(Checker(8, 8));
    std::ofstream(dir / "small.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                             static_cast<std::streamsize>(png.size()));
    std::string error;
    EXPECT_TRUE(cl::ReadPicture(dir / "small.png", {}, error)) << error;
    EXPECT_FALSE(cl::ReadPicture(dir / "none.png", {}, error));
    EXPECT_EQ(error, "no such file");
    // A folder exists but is no picture file, so it is refused too.
    EXPECT_FALSE(cl::ReadPicture(dir, {}, error));
    cl::PictureLimits tiny;
    // The same file was accepted above under the default limits, so the byte limit alone makes the
    // difference.
    tiny.maxFileBytes = 10;
    EXPECT_FALSE(cl::ReadPicture(dir / "small.png", tiny, error));
    EXPECT_NE(error.find("larger than"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(PictureTest, ScaleToFitOnlyShrinksAndKeepsTheShape) {
    // The longer side decides: 1000 x 500 shrinks by 256/1000 to 256 x 128, and 300 x 1200 by
    // 256/1200 to 64 x 256. 100 x 40 already fits and stays. For 2000 x 1 the height would come to
    // 0.128, but a side never falls below one pixel.
    const struct {
        int w, h, side, ew, eh;
    } cases[] = {{1000, 500, 256, 256, 128}, {300, 1200, 256, 64, 256}, {100, 40, 256, 100, 40}, {2000, 1, 256, 256, 1}};
    for (const auto& c : cases) {
        const cl::Picture out = cl::ScaleToFit(Checker(c.w, c.h), c.side);
        EXPECT_EQ(out.width, c.ew);
        EXPECT_EQ(out.height, c.eh);
        EXPECT_EQ(out.rgba.size(), static_cast<std::size_t>(c.ew * c.eh * 4));
    }
}

// Both textures have the same size and pixels, yet their serials differ, so a serial cannot stand
// for content. The 32 bytes are 4 x 2 pixels of 4 bytes.
TEST(PictureTest, PictureTextureHoldsThePixelsUnderItsOwnSerial) {
    auto a = cl::PictureTexture("a", Checker(4, 2));
    auto b = cl::PictureTexture("b", Checker(4, 2));
    EXPECT_EQ(a->width, 4);
    EXPECT_EQ(a->height, 2);
    EXPECT_EQ(a->pixels.size(), 32u);
    EXPECT_TRUE(a->file.empty());
    EXPECT_NE(a->serial, b->serial);
}

}  // namespace
