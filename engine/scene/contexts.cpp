/*
 * Turns JSON values into object references, floats and colours while a data file is read, and
 * redirects references while a hierarchy is copied. On reading, the codec helpers pass reference
 * text to ResolveReference, which looks in the ids gathered by DefineId or calls the template
 * loader; an object's id must therefore be defined before a reference to it is resolved. On
 * copying, the Remap overloads look a source up in the list of copied objects and keep the
 * original reference when it is not listed. Faults leave as DataError carrying a JSON path.
 */
#include "engine/scene/contexts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/scene/codecs.h"
#include "engine/scene/scene_object.h"

namespace engine {

void ReadContext::Fail(const std::string& path, std::string_view problem) const {
    throw DataError(_file, path.empty() ? "/" : path, problem);
}

void ReadContext::DefineId(const std::string& id, SceneObject& object, const std::string& path) {
    // emplace leaves an existing entry alone, so the first object keeps the id and the second
    // definition fails.
    if (!_ids.emplace(id, &object).second) Fail(path, "duplicate id '" + id + "'");
}

// The returned component name is a view into the string held by `value`, so it must not outlive
// that JSON value.
ReadContext::Target ReadContext::ResolveReference(const Json& value, const std::string& path) {
    if (value.is_null()) return {};
    if (!value.is_string()) Fail(path, "expected a reference (\"#id\", \"@template/path\" or null)");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > 1 && text[0] == '#') {
        const auto slash = text.find('/');
        // For "#door/Lamp" the slash is at 5, so the id is the 4 characters "door" and the
        // component is "Lamp". Without a slash the rest of the text is the id and the component
        // stays empty.
        const std::string id = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        const auto found = _ids.find(id);
        if (found == _ids.end()) Fail(path, "no object with id '" + id + "' in this file");
        Target target{found->second, {}};
        if (slash != std::string::npos) target.component = std::string_view(text).substr(slash + 1);
        return target;
    }
    if (text.size() > 1 && text[0] == '@') {
        if (!_loadTemplate) Fail(path, "template references are not allowed here");
        try {
            // Everything after '@' goes to the loader as the path; a slash in it does not pick a
            // component.
            return {&_loadTemplate(std::string_view(text).substr(1)), {}};
        } catch (const TemplateChainError&) {
            // TemplateChainError derives from DataError, so this handler has to come first or the
            // chain fault would be wrapped again by the handler below.
            throw;
        } catch (const DataError& nested) {
            Fail(path, std::string("referenced template failed to load: ") + nested.what());
        }
    }
    Fail(path, "expected a reference (\"#id\", \"@template/path\" or null), got \"" + text + "\"");
}

SceneObject* CopyContext::CopyOf(const SceneObject& source) const {
    if (_sorted) {
        // The binary search needs the list ordered by std::less on the source pointers, which
        // gives a total order even for unrelated objects.
        const auto found = std::lower_bound(_copied.begin(), _copied.end(), &source, [](const CopiedObject& c, const SceneObject* s) {
            return std::less<const SceneObject*>()(c.source, s);
        });
        // lower_bound yields the first entry not below the source, which may be a different
        // object, hence the equality check.
        return found != _copied.end() && found->source == &source ? found->copy : nullptr;
    }
    for (const CopiedObject& c : _copied) {
        if (c.source == &source) return c.copy;
    }
    return nullptr;
}

SceneObject* CopyContext::Remap(SceneObject* source) const {
    if (source == nullptr) return nullptr;
    SceneObject* copy = CopyOf(*source);
    return copy != nullptr ? copy : source;
}

// Components are matched by position: the third component of the source object maps to the third
// of its copy. The copy must therefore already hold its components in the same order when this
// runs.
Component* CopyContext::Remap(Component* source) const {
    if (source == nullptr) return nullptr;
    SceneObject* copy = CopyOf(source->GetObject());
    if (copy == nullptr) return source;
    const auto from = source->GetObject().Components();
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] == source) return copy->Components()[i];
    }
    return source;
}

void Codec<Ref<SceneObject>>::Read(Ref<SceneObject>& out, const Json& value, ReadContext& context,
                                   const std::string& path) {
    out = codec_detail::ReadObject(value, context, path);
}

void Codec<Ref<SceneObject>>::Copy(Ref<SceneObject>& target, const Ref<SceneObject>& source,
                                   const CopyContext& context) {
    target = context.Remap(source.Get());
}

void Codec<Ref<Transform>>::Read(Ref<Transform>& out, const Json& value, ReadContext& context,
                                 const std::string& path) {
    out = codec_detail::ReadTransform(value, context, path);
}

void Codec<Ref<Transform>>::Copy(Ref<Transform>& target, const Ref<Transform>& source, const CopyContext& context) {
    target = codec_detail::RemapTransform(source.Get(), context);
}

namespace codec_detail {

void Fail(const ReadContext& context, const std::string& path, std::string_view problem) { context.Fail(path, problem); }

float ReadNumber(const Json& value, const ReadContext& context, const std::string& path) {
    if (!value.is_number()) Fail(context, path, "expected number");
    // Read as double so the range can be checked before narrowing: 1e39 fits a double but exceeds
    // the largest float, about 3.4e38.
    const auto wide = value.get<double>();
    // Written so that NaN fails too.
    if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) {
        Fail(context, path, value.dump() + " is out of the float range");
    }
    return static_cast<float>(wide);
}

// Writing knows neither file nor position here, so both stay empty; callers can prepend the
// position with Within.
void FailWrite(std::string_view problem) { throw DataError("", "", problem); }

Json WriteNumber(float value) {
    // JSON has no notation for NaN or infinity, and the library would write null in their place.
    if (!std::isfinite(value)) FailWrite("the float " + std::to_string(value) + " is not finite and cannot be written");
    return value;
}

Json WriteNumbers(const float* values, std::size_t count) {
    Json array = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        try {
            array.push_back(WriteNumber(values[i]));
        } catch (const DataError& error) {
            // A bad third value is reported under "/2", and outer callers can put their own part
            // before it.
            throw error.Within("/" + std::to_string(i));
        }
    }
    return array;
}

// `out` must have room for maxCount floats. Entries past the array's size are left untouched, so
// callers can preset defaults; a fault midway leaves the earlier entries already written.
void ReadFloats(const Json& value, float* out, std::size_t minCount, std::size_t maxCount, const ReadContext& context,
                const std::string& path, std::string_view expected) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) Fail(context, path, expected);
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = ReadNumber(value[i], context, path + "/" + std::to_string(i));
}

SceneObject* ReadObject(const Json& value, ReadContext& context, const std::string& path) {
    const auto target = context.ResolveReference(value, path);
    if (!target.component.empty()) Fail(context, path, "expected an object reference, not a component");
    return target.object;
}

Transform* ReadTransform(const Json& value, ReadContext& context, const std::string& path) {
    SceneObject* object = ReadObject(value, context, path);
    return object != nullptr ? &object->GetTransform() : nullptr;
}

// Returns the first component that `accepts` takes. A type suffix must also equal the component's
// own type name, so a derived type is not found by its base's name. A null reference gives
// nullptr, while an object without a match is a fault.
Component* ReadComponent(const Json& value, ReadContext& context, const std::string& path,
                         bool (*accepts)(Component&), std::string_view typeName) {
    const auto target = context.ResolveReference(value, path);
    if (target.object == nullptr) return nullptr;
    for (Component* c : target.object->Components()) {
        if (accepts(*c) && (target.component.empty() || c->Type().Name() == target.component)) return c;
    }
    Fail(context, path,
         "object '" + target.object->Name() + "' has no " +
             std::string(target.component.empty() ? typeName : target.component) + " component");
}

Transform* RemapTransform(Transform* source, const CopyContext& context) {
    if (source == nullptr) return nullptr;
    // Remap returns null only for a null source, so its result can be dereferenced here.
    return &context.Remap(&source->GetObject())->GetTransform();
}

Color ReadColor(const Json& value, const ReadContext& context, const std::string& path) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                             std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(c) != 0; });
        if (!shapeOk) Fail(context, path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Offsets skip the '#': in "#FF8000" channel(3) reads "80", which is 128 / 255, about
        // 0.502. The shape check above guarantees two hex digits at the offsets used.
        auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
        return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }
    // Alpha is preset to 1, so a three-number array gives an opaque colour.
    float v[4] = {0, 0, 0, 1};
    ReadFloats(value, v, 3, 4, context, path, "expected a colour [r, g, b, a] or \"#RRGGBBAA\"");
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace codec_detail
}  // namespace engine
