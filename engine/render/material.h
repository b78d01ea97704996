#pragma once
// A renderer's own material instance: the shared material it was made from (by name), a main
// colour, a texture a mesh renderer draws with (an image named as a sprite is), and named float
// properties that shaders read ("_BuzzAmount"). The colour multiplies the texture; with
// tintMask the texture's alpha says where the colour tints it instead, and elsewhere the
// texture shows its own colours (painted bands on wood). Every renderer holds its instance by
// value, so writing one copy's colour never shows on another. In a data file:
//
//     "material": {"name": "WoodPieces", "color": "#00FFFF", "texture": "wood", "tintMask": true,
//                  "floats": {"_BuzzAmount": 0}}

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/maths.h"
#include "engine/scene/codecs.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string sharedName) : _name(std::move(sharedName)) {}

    const std::string& Name() const { return _name; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    const std::string& Texture() const { return _texture; }
    bool TintMask() const { return _tintMask; }

    // A property never set reads as 0, as shaders see an unset float.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;
    const std::vector<std::pair<std::string, float>>& Floats() const { return _floats; }

    friend bool operator==(const Material&, const Material&) = default;

private:
    friend struct Codec<Material>;

    std::string _name;
    Color _color{1, 1, 1, 1};
    std::string _texture;
    bool _tintMask = false;
    std::vector<std::pair<std::string, float>> _floats;  // few per material: a list beats a map
};

template <>
struct Codec<Material> : PlainCopy<Material> {
    static void Read(Material& out, const Json& value, ReadContext& context, const std::string& path);
    static Json Write(const Material& material);
};

}  // namespace engine
