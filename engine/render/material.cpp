/*
 * Looks up and stores a material's named floats, and converts the whole material to and from JSON.
 * The floats are a flat list searched from the front, and SetFloat keeps each name in it once. The
 * codec's Read adds floats through SetFloat for that reason, and Write can then turn the list into
 * an object without losing an entry.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {

float Material::GetFloat(std::string_view property) const {
    for (const auto& [name, value] : _floats) {
        if (name == property) return value;
    }
    // The same answer as for a stored 0; HasFloat tells the two apart.
    return 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    for (auto& [name, stored] : _floats) {
        if (name == property) {
            stored = value;
            return;
        }
    }
    // New names go at the end, so the list keeps the order of first setting, which the defaulted
    // equality also compares.
    _floats.emplace_back(std::string(property), value);
}

bool Material::HasFloat(std::string_view property) const {
    return std::any_of(_floats.begin(), _floats.end(),
                       [&](const auto& entry) { return entry.first == property; });
}

// Updates `out` in place: a key absent from the object leaves that member alone, and floats
// already stored stay unless named again.
void Codec<Material>::Read(Material& out, const Json& value, ReadContext& context, const std::string& path) {
    if (!value.is_object())
        codec_detail::Fail(context, path,
                           "expected a material object {\"name\", \"color\", \"texture\", \"tintMask\", "
                           "\"floats\"}");
    for (const auto& [key, item] : value.items()) {
        // The path grows with each level, so a failure names the exact entry, such as
        // ".../floats/_BuzzAmount".
        const std::string at = path + "/" + key;
        if (key == "name") {
            Codec<std::string>::Read(out._name, item, context, at);
        } else if (key == "color") {
            out._color = codec_detail::ReadColor(item, context, at);
        } else if (key == "texture") {
            Codec<std::string>::Read(out._texture, item, context, at);
        } else if (key == "tintMask") {
            Codec<bool>::Read(out._tintMask, item, context, at);
        } else if (key == "floats") {
            if (!item.is_object())
                codec_detail::Fail(context, at, "expected an object of property names and numbers");
            for (const auto& [property, number] : item.items()) {
                out.SetFloat(property, codec_detail::ReadNumber(number, context, at + "/" + property));
            }
        } else {
            codec_detail::Fail(context, at, "unknown field");
        }
    }
}

Json Codec<Material>::Write(const Material& material) {
    Json floats = Json::object();
    for (const auto& [name, value] : material._floats) floats[name] = value;
    return Json{{"name", material._name},
                {"color", Codec<Color>::Write(material._color)},
                {"texture", material._texture},
                {"tintMask", material._tintMask},
                {"floats", floats}};
}

}  // namespace engine
