#pragma once
// PNG files in and out: textures decoded for the render device, screenshots written from its
// pixels. Images are RGBA, 8 bits a channel, rows from the top, whatever the file holds.

#include <string>
#include <string_view>

#include "engine/platform/render_device.h"

namespace backend {

// Throws std::runtime_error naming `name` and what is wrong with the bytes.
engine::ImageData DecodePng(std::string_view bytes, std::string name);
// Throws std::invalid_argument when the pixels do not match the size.
std::string EncodePng(const engine::ImageData& image);
// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const engine::ImageData& image, const std::string& path);

}  // namespace backend
