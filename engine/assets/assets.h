#pragma once
// Data files of the platform's file source (the asset folder on disk, or files packed into a
// build): templates and scenes as JSON hierarchies, and data assets ("resources") loaded by name. Each file is read once; copies come from the loaded
// form, never from the file again.
//
// A scene or template file:
//   {"objects": [
//     {"id": "gate", "name": "Gate", "tag": "Untagged", "active": true, "parent": "#track",
//      "position": [0, 0, 4], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "template": "templates/gate",                  // a copy of another template, then edited
//      "components": [{"type": "Gate", "enabled": true, "isGrow": true, "_label": "#label/TextLabel"}]}
//   ]}
// References: "#id" (an object of the same file, "#id/Type" a component of it by type name),
// "@path" (the root of the template assets/<path>.json), null. A template has one root.
// A chain of templates that copy or refer to each other holds at most kMaxTemplateChain of them.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/platform/file_source.h"
#include "engine/scene/codecs.h"
#include "engine/scene/data_error.h"
#include "engine/scene/fields.h"

namespace engine {

class World;
class SceneObject;

// The loaded form of a scene file: root objects in template space.
struct SceneFile {
    std::string name;
    std::vector<SceneObject*> roots;
};

class Assets {
public:
    static constexpr std::size_t kMaxTemplateChain = 32;

    Assets(World& world, const FileSource& files);
    ~Assets();

    // "assets/<relative>", the name errors give a file.
    static std::string DisplayName(std::string_view relative);
    // "resources/<name>.json", the file of the data asset `name`.
    static std::string ResourceFile(std::string_view name);
    bool Exists(std::string_view relative) const;
    Json ReadJson(std::string_view relative) const;

    // The root of the template assets/<path>.json (path without the extension).
    SceneObject& Template(std::string_view path);
    // The scene assets/scenes/<name>.json.
    const SceneFile& Scene(std::string_view name);
    bool SceneExists(std::string_view name) const;

    // A data asset assets/resources/<name>.json of type T (a struct that declares its fields),
    // or nullptr when there is no such file. Loaded once; later calls return the same object.
    template <DescribedStruct T>
    std::shared_ptr<T> Resource(std::string_view name) {
        const std::string key = std::string(name) + "#" + std::string(typeid(T).name());
        if (auto found = _resources.find(key); found != _resources.end()) return std::static_pointer_cast<T>(found->second);
        const std::string relative = ResourceFile(name);
        if (!Exists(relative)) return nullptr;
        auto value = std::make_shared<T>();
        ReadResource(relative, StructFields<T>(), value.get());
        _resources.emplace(key, value);
        return value;
    }

private:
    void ReadResource(const std::string& relative, const FieldList& fields, void* target);
    std::vector<SceneObject*> LoadObjects(const Json& document, const std::string& relative);
    ReadContext MakeContext(const std::string& relative);

    World& _world;
    const FileSource& _files;
    std::unordered_map<std::string, Ref<SceneObject>> _templates;
    std::unordered_map<std::string, std::unique_ptr<SceneFile>> _scenes;
    std::unordered_map<std::string, std::shared_ptr<void>> _resources;
    // The templates being loaded, outermost first.
    std::vector<std::string> _loading;
};

}  // namespace engine
