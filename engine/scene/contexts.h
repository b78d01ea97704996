#pragma once
// What field codecs need while reading a data file (resolving references by id and loading
// referenced templates) and while copying a hierarchy (remapping references into the copy).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/services.h"
#include "engine/scene/data_error.h"

namespace engine {

class SceneObject;
class Component;

class ReadContext {
public:
    using TemplateLoader = std::function<SceneObject&(std::string_view path)>;

    // `services`: those of the world the file is read into (codecs that load what a field names
    // find their loader there); none when the data belongs to no world.
    ReadContext(std::string file, TemplateLoader loadTemplate, const Services* services = nullptr)
        : _file(std::move(file)), _loadTemplate(std::move(loadTemplate)), _services(services) {}

    const std::string& File() const { return _file; }
    const Services* GetServices() const { return _services; }
    [[noreturn]] void Fail(const std::string& path, std::string_view problem) const;

    void DefineId(const std::string& id, SceneObject& object, const std::string& path);

    // A reference text: "#id" names an object of this file, "@path" the root of a template
    // (assets/<path>.json); null is an empty reference. An optional "/Type" suffix of "#id"
    // picks a component by its type name. Returns the object, or nullptr for null.
    struct Target {
        SceneObject* object = nullptr;
        std::string_view component;  // type name after '/', empty when not given
    };
    Target ResolveReference(const nlohmann::json& value, const std::string& path);

private:
    std::string _file;
    TemplateLoader _loadTemplate;
    const Services* _services;
    std::unordered_map<std::string, SceneObject*> _ids;
};

struct CopiedObject {
    const SceneObject* source;
    SceneObject* copy;
};

// A copy in progress: the World lists every source object of the copied set with its copy,
// in order of the sources' addresses when the set is big. References to a listed object or to
// one of its components are remapped to the copy, references outside the copied set are kept.
class CopyContext {
public:
    SceneObject* Remap(SceneObject* source) const;
    Component* Remap(Component* source) const;

private:
    friend class World;
    CopyContext(std::span<const CopiedObject> copied, bool sorted) : _copied(copied), _sorted(sorted) {}
    SceneObject* CopyOf(const SceneObject& source) const;

    std::span<const CopiedObject> _copied;
    bool _sorted;
};

}  // namespace engine
