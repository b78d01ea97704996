// PNG decoding for textures and encoding for screenshots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "backends/png/png_codec.h"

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
    // Empty input, a foreign signature, and a real PNG cut off just after its header chunk, which
    // ends at byte 33.
    for (const std::string& bytes : {std::string(), std::string("GIF89a not a png"), good.substr(0, 40)}) {
        EXPECT_THAT([&] { backend::DecodePng(bytes, "textures/sky.png"); },
                    ::testing::ThrowsMessage<std::runtime_error>(HasSubstr("'textures/sky.png'")));
    }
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
