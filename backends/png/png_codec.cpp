/*
 * Converts between PNG bytes and RGBA images with the stb libraries. DecodePng checks the
 * signature and length before stb_image sees the bytes; WritePng builds on EncodePng, which checks
 * the image's size and collects the encoder's output in a string. Failures are thrown as
 * exceptions that name the image or file.
 */
#include "backends/png/png_codec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>

namespace backend {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The encoder gets only a pointer and dimensions, so a short pixel vector would be read past its
// end. A 2 x 3 image must hold exactly 24 bytes.
void CheckSize(const engine::ImageData& image) {
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        throw std::invalid_argument("png: image '" + image.name + "': " + std::to_string(image.pixels.size()) +
                                    " bytes of pixels for " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " RGBA");
    }
}

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

engine::ImageData DecodePng(std::string_view bytes, std::string name) {
    // stb_image reads other formats too; a texture named .png must be one.
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        throw std::runtime_error("png: '" + name + "' is not a PNG file");
    }
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        throw std::runtime_error("png: '" + name + "' is too large");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb_image expand whatever the file holds to RGBA; `channels` receives the
    // file's own count and is not used. The unique_ptr frees the pixels even if the copy below
    // throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                              &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) throw std::runtime_error("png: '" + name + "': " + stbi_failure_reason());
    engine::ImageData image;
    image.name = std::move(name);
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return image;
}

std::string EncodePng(const engine::ImageData& image) {
    CheckSize(image);
    std::string out;
    if (stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0) {
        throw std::runtime_error("png: could not encode image '" + image.name + "'");
    }
    return out;
}

void WritePng(const engine::ImageData& image, const std::string& path) {
    // Encoding comes before opening, because opening truncates: an image that fails to encode
    // leaves an existing file as it was.
    const std::string bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the one check below covers failures to open,
    // write and flush.
    file.close();
    if (!file) throw std::runtime_error("png: cannot write '" + path + "'");
}

}  // namespace backend
