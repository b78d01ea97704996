/*
 * Reads a template reference from JSON by checking its form and that its file exists, and keeps
 * only the path. The template itself is loaded later, when Get asks Assets for it.
 */
#include "engine/assets/template_ref.h"

#include "engine/assets/assets.h"

namespace engine {

SceneObject* TemplateRef::Get(Assets& assets) const { return _path.empty() ? nullptr : &assets.Template(_path); }

void Codec<TemplateRef>::Read(TemplateRef& out, const Json& value, ReadContext& context, const std::string& path) {
    if (value.is_null()) {
        out = TemplateRef();
        return;
    }
    const std::string* text = value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
    // The size test guards the index into the text and also refuses a lone "@", whose empty path
    // would pass for a null reference.
    if (text == nullptr || text->size() < 2 || (*text)[0] != '@')
        codec_detail::Fail(context, path, "expected a template (\"@template/path\") or null");
    const Services* services = context.GetServices();
    const Assets* assets = services != nullptr ? services->Find<Assets>() : nullptr;
    if (assets == nullptr) codec_detail::Fail(context, path, "no assets to load the template from");
    const std::string templatePath = text->substr(1);
    // "@levels/level_01" is stored as "levels/level_01" and looked up as "levels/level_01.json".
    const std::string file = templatePath + ".json";
    if (!assets->Exists(file)) codec_detail::Fail(context, path, "no template file " + Assets::DisplayName(file));
    out = TemplateRef(templatePath);
}

}  // namespace engine
