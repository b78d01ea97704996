/*
 * Turns JSON files into template objects in the world, and into resources read straight into a
 * caller's fields. Template and Scene look in their caches first and otherwise go through ReadJson
 * and LoadObjects. LoadObjects can come back to Template through the ReadContext when an entry
 * copies another template, so loads nest, and _loading records the names in progress to stop loops
 * and overlong chains. A load that throws removes the objects it had made and caches nothing under
 * its own name.
 */
#include "engine/assets/assets.h"

#include <algorithm>
#include <array>
#include <span>
#include <optional>
#include <stdexcept>

#include "engine/scene/data_text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The complete set of keys an object entry may have. A key that LoadObjects learns to read must be
// added here too, or CheckKeys rejects the file.
constexpr std::array<std::string_view, 10> kObjectKeys = {
    "id", "name", "tag", "active", "parent", "position", "rotation", "scale", "template", "components"};

void CheckKeys(const Json& object, std::span<const std::string_view> allowed, const ReadContext& context,
               const std::string& path) {
    for (const auto& [key, unused] : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) context.Fail(path + "/" + key, "unknown field");
    }
}

// The result points into the given JSON, so it is valid only while that document lives. A missing
// key and a value of another type give the same error.
const std::string& RequireString(const Json& object, std::string_view key, const ReadContext& context,
                                 const std::string& path) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) context.Fail(path + "/" + std::string(key), "expected string");
    return found->get_ref<const std::string&>();
}

// Removes a half-built set of template objects when a file fails to load.
class Rollback {
public:
    explicit Rollback(World& world) : _world(world) {}
    ~Rollback() {
        if (!_committed) {
            // Holds Refs rather than pointers because an object may be gone before its turn, for
            // example a child destroyed along with its parent; Get then gives null and it is
            // skipped.
            for (const Ref<SceneObject>& object : _objects) {
                if (SceneObject* o = object.Get()) _world.DestroyImmediate(*o);
            }
        }
    }
    void Track(SceneObject& object) { _objects.emplace_back(&object); }
    void Commit() { _committed = true; }

private:
    World& _world;
    std::vector<Ref<SceneObject>> _objects;
    bool _committed = false;
};

// A component whose fields are still to be read. The JSON pointer leads into the document being
// loaded, so an entry must not outlive the LoadObjects call that made it.
struct PendingComponent {
    Component* component;
    const Json* json;
    std::string path;
};

}  // namespace

Assets::Assets(World& world, const FileSource& files) : _world(world), _files(files) {}

Assets::~Assets() = default;

// The name used in error messages only; files are looked up by the relative path without this
// prefix.
std::string Assets::DisplayName(std::string_view relative) { return "assets/" + std::string(relative); }

std::string Assets::ResourceFile(std::string_view name) { return "resources/" + std::string(name) + ".json"; }

bool Assets::Exists(std::string_view relative) const { return _files.Exists(relative); }

Json Assets::ReadJson(std::string_view relative) const {
    const std::string name = DisplayName(relative);
    const std::optional<std::string> text = _files.Read(relative);
    if (!text) throw DataError(name, "", "file not found");
    return ParseDataText(*text, name);
}

// The context calls back into this object to load templates on demand, so it must not outlive it.
ReadContext Assets::MakeContext(const std::string& relative) {
    return ReadContext(
        DisplayName(relative), [this](std::string_view path) -> SceneObject& { return Template(path); },
        &_world.GetServices());
}

SceneObject& Assets::Template(std::string_view path) {
    const std::string key(path);
    // An entry that tests empty does not count as cached: the template is loaded again and the
    // entry overwritten below.
    if (auto found = _templates.find(key); found != _templates.end() && found->second) return *found->second;
    const std::string relative = key + ".json";
    // Catches loops of any length: if a copies b and b copies a, _loading is {a, b} when a is
    // asked for again. This comes before the length check, so a loop is reported as a loop.
    if (std::find(_loading.begin(), _loading.end(), key) != _loading.end()) {
        throw DataError(DisplayName(relative), "", "template refers to itself");
    }
    // Each link of a chain is a nested load on the stack.
    if (_loading.size() == kMaxTemplateChain) {
        // _loading runs from the outermost template inwards, so the message lists the links in the
        // order they were followed, ending with the one refused.
        std::string chain;
        for (const std::string& link : _loading) chain += link + " -> ";
        throw TemplateChainError(DisplayName(relative), "",
                                 "templates copy templates more than " + std::to_string(kMaxTemplateChain) +
                                     " deep: " + chain + key);
    }
    _loading.push_back(key);
    // Takes the name off again on return and on every throw below. Nested loads finish before this
    // one, so the last name is this load's own.
    struct Done {
        std::vector<std::string>& loading;
        ~Done() { loading.pop_back(); }
    } done{_loading};

    const Json document = ReadJson(relative);
    std::vector<SceneObject*> roots = LoadObjects(document, relative);
    if (roots.size() != 1) {
        // LoadObjects has already committed, so its rollback no longer covers these objects and
        // they must be destroyed here. An empty list also ends up here, with 0 roots.
        for (SceneObject* root : roots) _world.DestroyImmediate(*root);
        throw DataError(DisplayName(relative), "/objects",
                        "a template has exactly one root object, found " + std::to_string(roots.size()));
    }
    // Stored only after the whole load succeeded, so a failed template is tried afresh at the next
    // request.
    _templates[key] = roots.front();
    return *roots.front();
}

bool Assets::SceneExists(std::string_view name) const { return Exists("scenes/" + std::string(name) + ".json"); }

const SceneFile& Assets::Scene(std::string_view name) {
    const std::string key(name);
    if (auto found = _scenes.find(key); found != _scenes.end()) return *found->second;
    const std::string relative = "scenes/" + key + ".json";
    auto scene = std::make_unique<SceneFile>();
    scene->name = key;
    scene->roots = LoadObjects(ReadJson(relative), relative);
    // The scene lives on the heap behind a unique_ptr, so the returned reference stays valid when
    // later scenes are added.
    return *_scenes.emplace(key, std::move(scene)).first->second;
}

// Works in passes: first it creates every object, id and component, then sets names, parents and
// transforms, and last reads component fields. References can therefore point to entries further
// down the file. Returns the objects without a parent, in file order.
std::vector<SceneObject*> Assets::LoadObjects(const Json& document, const std::string& relative) {
    ReadContext context = MakeContext(relative);
    if (!document.is_object()) context.Fail("", "expected an object with \"objects\"");
    static constexpr std::array<std::string_view, 2> kDocumentKeys = {"objects", "name"};
    CheckKeys(document, kDocumentKeys, context, "");
    const auto list = document.find("objects");
    if (list == document.end() || !list->is_array()) context.Fail("/objects", "expected array");

    Rollback rollback(_world);
    std::vector<SceneObject*> objects;
    std::vector<PendingComponent> pending;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string path = "/objects/" + std::to_string(i);
        if (!entry.is_object()) context.Fail(path, "expected object");
        CheckKeys(entry, kObjectKeys, context, path);
        SceneObject* object = nullptr;
        if (entry.contains("template")) {
            const std::string& from = RequireString(entry, "template", context, path);
            // The "@" marks the reference as a template path, which may start a nested load
            // through the context. The cached template is only copied, so later users get it
            // unchanged.
            const auto target = context.ResolveReference("@" + from, path + "/template");
            object = &_world.CopyAsTemplate(*target.object, nullptr);
        } else {
            object = &_world.CreateTemplateObject("Object");
        }
        // Tracked before anything else can fail, so that an error in this entry removes this
        // object too.
        rollback.Track(*object);
        objects.push_back(object);
        if (entry.contains("id")) context.DefineId(RequireString(entry, "id", context, path), *object, path + "/id");

        if (!entry.contains("components")) continue;
        const Json& components = entry["components"];
        if (!components.is_array()) context.Fail(path + "/components", "expected array");
        for (std::size_t k = 0; k < components.size(); ++k) {
            const Json& c = components[k];
            const std::string at = path + "/components/" + std::to_string(k);
            if (!c.is_object()) context.Fail(at, "expected object");
            const std::string& typeName = RequireString(c, "type", context, at);
            const ComponentType* type = ComponentTypes::Find(typeName);
            if (type == nullptr) context.Fail(at + "/type", "unknown component type '" + typeName + "'");
            if (type->IsAbstract()) context.Fail(at + "/type", "component type '" + typeName + "' is abstract");
            // On a template copy, an entry for a type it already has edits that component.
            Component* component = entry.contains("template") ? object->GetComponent(*type) : nullptr;
            // GetComponent may answer with a component of a derived type; only an exact match is
            // edited, otherwise a new one is added. Two entries of one type thus edit the same
            // component on a template copy, but add two on a plain object.
            if (component != nullptr && &component->Type() != type) component = nullptr;
            if (component == nullptr) component = &object->AddComponent(*type);
            pending.push_back({component, &c, at});
        }
    }

    std::vector<SceneObject*> roots;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string path = "/objects/" + std::to_string(i);
        SceneObject& object = *objects[i];
        if (entry.contains("name")) object.SetName(RequireString(entry, "name", context, path));
        if (entry.contains("tag")) object.SetTag(RequireString(entry, "tag", context, path));
        if (entry.contains("active")) {
            bool active = true;
            Codec<bool>::Read(active, entry["active"], context, path + "/active");
            object.SetActive(active);
        }
        Transform& transform = object.GetTransform();
        if (entry.contains("parent")) {
            Transform* parent = codec_detail::ReadTransform(entry["parent"], context, path + "/parent");
            // A null parent leaves the object where it is, as a root.
            if (parent != nullptr) {
                try {
                    transform.SetParent(parent, false);
                } catch (const std::invalid_argument&) {
                    // Rewords the exception with the place in the file. If object 0 names 1 as its
                    // parent and 1 names 0, the second SetParent closes the loop and the error is
                    // at /objects/1/parent.
                    context.Fail(path + "/parent", "an object cannot be its own ancestor");
                }
            }
        }
        // Position, rotation and scale are local to the parent set above. A key left out keeps the
        // object's present value, which on a template copy is the template's.
        if (entry.contains("position")) {
            Vector3 position;
            Codec<Vector3>::Read(position, entry["position"], context, path + "/position");
            transform.SetLocalPosition(position);
        }
        if (entry.contains("rotation")) {
            Quaternion rotation;
            Codec<Quaternion>::Read(rotation, entry["rotation"], context, path + "/rotation");
            transform.SetLocalRotation(rotation);
        }
        if (entry.contains("scale")) {
            Vector3 scale;
            Codec<Vector3>::Read(scale, entry["scale"], context, path + "/scale");
            transform.SetLocalScale(scale);
        }
    }
    for (const PendingComponent& p : pending) {
        const ComponentType& type = p.component->Type();
        if (p.json->contains("enabled")) {
            bool enabled = true;
            Codec<bool>::Read(enabled, (*p.json)["enabled"], context, p.path + "/enabled");
            p.component->SetEnabled(enabled);
        }
        // "type" and "enabled" are handled by this function, so they are named here as keys that
        // do not belong to the component's own fields.
        type.Fields().ReadObject(type.Self(*p.component), *p.json, context, p.path, {"type", "enabled"});
    }
    // Roots can be told only now that the parents are set: of three objects where the second has
    // the first as parent, the first and third are returned.
    for (SceneObject* object : objects) {
        if (object->GetTransform().Parent() == nullptr) roots.push_back(object);
    }
    // Must stay after the last step that can fail; from here on the objects belong to the caller.
    rollback.Commit();
    return roots;
}

// The target is untyped, so it must be an object of the type that the field list describes.
void Assets::ReadResource(const std::string& relative, const FieldList& fields, void* target) {
    const Json document = ReadJson(relative);
    ReadContext context = MakeContext(relative);
    if (!document.is_object()) context.Fail("", "expected object");
    fields.ReadObject(target, document, context, "");
}

}  // namespace engine
