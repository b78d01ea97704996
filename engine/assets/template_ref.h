#pragma once
// A template named in a data file the way a reference names one ("@levels/level_01") and loaded
// when first asked for, so that a list of many (every level of the game) reads only the one that
// is played. A name with no file fails at the field; a file that does not load raises DataError,
// naming it and its field, at the first Get.

#include <string>
#include <utility>

#include "engine/scene/codecs.h"

namespace engine {

class Assets;
class SceneObject;

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : _path(std::move(path)) {}

    // The template's path without its extension ("levels/level_01"); empty for a null reference.
    const std::string& Path() const { return _path; }
    // The template's root, through the assets' one load of it; nullptr for a null reference.
    SceneObject* Get(Assets& assets) const;

private:
    std::string _path;
};

template <>
struct Codec<TemplateRef> : PlainCopy<TemplateRef> {
    static void Read(TemplateRef& out, const Json& value, ReadContext& context, const std::string& path);
    static Json Write(const TemplateRef& ref) { return ref.Path().empty() ? Json(nullptr) : Json("@" + ref.Path()); }
};

}  // namespace engine
