// PNG decoding for textures and encoding for screenshots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "backends/png/png_codec.h"
#include "engine/platform/input_limits.h"

namespace {

using ::testing::HasSubstr;

// A small image with known pixels goes through encoding, decoding and writing, and damaged
// variants check that each refusal names the file or image at fault. Every pixel differs from the
// others and has its own partial alpha, so swapped channels, reordered rows or lost alpha would
// break the round trip.
engine::ImageData Checker() {
    engine::ImageData image{"checker", 3, 2, {}};
    for (int i = 0; i < 6; ++i) {
        const uint8_t v = i % 2 == 0 ? 255 : 0;
        image.pixels.insert(image.pixels.end(), {v, uint8_t(i * 40), uint8_t(255 - v), uint8_t(100 + i)});
    }
    return image;
}

TEST(PngCodec, EncodedImageDecodesToTheSamePixels) {
    const engine::ImageData image = Checker();
    const engine::ImageData decoded = backend::DecodePng(backend::EncodePng(image), "checker.png");
    // The name comes from the argument to DecodePng, not from the encoded image, which was called
    // "checker".
    EXPECT_EQ(decoded.name, "checker.png");
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    EXPECT_EQ(decoded.pixels, image.pixels);
}

TEST(PngCodec, BadBytesAreRefusedNamingTheFile) {
    const std::string good = backend::EncodePng(Checker());
    // An empty IDAT chunk before the pixels' one: stb_image copied nothing from a null buffer.
    const std::string emptyData = good.substr(0, 33) + std::string("\0\0\0\0IDAT\0\0\0\0", 12) + good.substr(33);
    // An IDAT chunk declaring a gigabyte in a file of a hundred bytes: stb_image allocated it first.
    std::string longData = good;
    longData.replace(33, 4, std::string("\x40\0\0\0", 4));
    for (const std::string& bytes :
         {std::string(), std::string("GIF89a not a png"), good.substr(0, 40), emptyData, longData}) {
        EXPECT_THAT([&] { backend::DecodePng(bytes, "textures/sky.png"); },
                    ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("'textures/sky.png'")));
    }
}

// A PNG's header declares its size: a few bytes can ask for gigabytes of pixels.
TEST(PngCodec, ASizePastTheLargestTextureIsRefusedBeforeDecoding) {
    constexpr int kSide = engine::limits::kLargestTextureSide;
    const auto encoded = [](int width, int height) {
        return backend::EncodePng({"plain", width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 7)});
    };
    std::string bomb = encoded(1, 1);  // its header then says 16384 x 16384; stb checks no CRC
    for (int i = 0; i < 2; ++i) bomb.replace(16 + 4 * i, 4, std::string("\0\0\x40\0", 4));
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {encoded(kSide + 1, 1), "declares 2049 x 1 pixels; textures are at most 2048 x 2048"},
        {encoded(1, kSide + 1), "declares 1 x 2049 pixels"},
        {bomb, "declares 16384 x 16384 pixels"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT([&] { backend::DecodePng(c.bytes, "sprites/bomb.png"); },
                    ::testing::ThrowsMessage<std::runtime_error>(
                        ::testing::AllOf(HasSubstr("'sprites/bomb.png'"), HasSubstr(c.message))));
    }
    EXPECT_EQ(backend::DecodePng(encoded(kSide, 1), "sprites/wide.png").width, kSide);
}

TEST(PngCodec, PixelsThatDoNotMatchTheSizeAreRefused) {
    engine::ImageData image = Checker();
    // Leaves 23 bytes where 3 x 2 pixels of four bytes need 24.
    image.pixels.pop_back();
    EXPECT_THAT([&] { backend::EncodePng(image); },
                ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("image 'checker'")));
}

TEST(PngCodec, UnwritablePathIsNamed) {
    const std::string path = (std::filesystem::temp_directory_path() / "no such folder" / "shot.png").string();
    EXPECT_THAT([&] { backend::WritePng(Checker(), path); },
                ::testing::ThrowsMessage<std::runtime_error>(HasSubstr(path)));
}

}  // namespace
