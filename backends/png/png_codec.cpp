/*
 * Decoding runs from cheap checks to costly ones: signature, total size, chunk lengths, declared
 * dimensions, and only then the pixels, with std::runtime_error thrown at the first that fails.
 * Encoding checks the image and gathers the encoder's output in a string, which WritePng then puts
 * in a file.
 */
#include "backends/png/png_codec.h"

#include <fmt/format.h>

// Built here, PNG only, so the sanitizers and the fuzzer see the decoder that reads the files.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/platform/input_limits.h"

namespace backend {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Four bytes a pixel with no row padding: 2 x 3 needs exactly 24. A negative side wraps in the
// unsigned product, which is harmless because the sign tests reject it.
void CheckSize(const engine::ImageData& image) {
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        throw std::invalid_argument("png: image '" + image.name + "': " + std::to_string(image.pixels.size()) +
                                    " bytes of pixels for " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " RGBA");
    }
}

// stb_image allocates what an IDAT chunk declares before it reads it, and copies nothing from a
// null buffer for an empty first one (undefined): a chunk must lie in the file and hold bytes.
void CheckChunks(std::string_view bytes, const std::string& name) {
    // Big-endian: bytes 0, 0, 1, 2 give 258. Each char goes through uint8_t first, since a signed
    // one above 127 would spread its sign over the higher bits. The caller ensures four bytes are
    // there.
    const auto u32 = [&](std::size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
    };
    // Eight bytes must remain for a chunk's length and type before they are read.
    for (std::size_t at = sizeof kSignature; at + 8 <= bytes.size();) {
        const uint32_t length = u32(at);
        const std::string_view type = bytes.substr(at + 4, 4);
        // Subtracting cannot underflow, as the loop condition holds at + 8 within the file. In a
        // 60-byte file a chunk at 33 has 19 bytes left, so a length of 20 is refused.
        if (length > bytes.size() - at - 8) {
            throw std::runtime_error(fmt::format("png: '{}': its {} chunk declares {} bytes, past the end of the file",
                                                 name, type, length));
        }
        if (type == "IDAT" && length == 0) throw std::runtime_error("png: '" + name + "' has an empty IDAT chunk");
        if (type == "IEND") break;
        // Length, type and CRC take 4 bytes each around the data: a 13-byte IHDR at 8 puts the
        // next chunk at 8 + 12 + 13 = 33.
        at += 12 + static_cast<std::size_t>(length);
    }
}

// The encoder's write callback; `context` is the string that EncodePng passes, and each call adds
// to its end.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

engine::ImageData DecodePng(std::string_view bytes, std::string name) {
    // stb_image reads other formats too; a texture named .png must be one.
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        throw std::runtime_error("png: '" + name + "' is not a PNG file");
    }
    // stb_image takes the length as an int, so this must come before the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        throw std::runtime_error("png: '" + name + "' is too large");
    }
    CheckChunks(bytes, name);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads the dimensions without decoding pixels, so an oversized image is turned away before
    // memory is allocated for it.
    if (stbi_info_from_memory(data, size, &width, &height, &channels) == 0) {
        throw std::runtime_error("png: '" + name + "': " + stbi_failure_reason());
    }
    constexpr int kSide = engine::limits::kLargestTextureSide;
    if (width > kSide || height > kSide) {
        throw std::runtime_error(fmt::format("png: '{}' declares {} x {} pixels; textures are at most {} x {}", name,
                                             width, height, kSide, kSide));
    }
    // The 4 asks for RGBA whatever the file stores; `channels` only receives the file's own count.
    // The deleter frees the pixels even if the copy below throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, size, &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) throw std::runtime_error("png: '" + name + "': " + stbi_failure_reason());
    engine::ImageData image;
    // Moved only here, because the errors above still need the name.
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

// Encoding comes before opening, so an image that fails to encode leaves an existing file
// untouched.
void WritePng(const engine::ImageData& image, const std::string& path) {
    const std::string bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is buffered, so the single test below covers a failed open, write or
    // flush.
    file.close();
    if (!file) throw std::runtime_error("png: cannot write '" + path + "'");
}

}  // namespace backend
