#pragma once
// A scene object: name, tag, own active flag, a transform and components. It is active in
// the hierarchy when it and all its parents are active.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/scene/transform.h"

namespace engine {

class World;

// Inline for two components: a midge's agent has two, its body one.
using ComponentList = InlineList<Component*, 2>;

// An object's lists, empty: the World passes on those of released objects that hold a heap block.
struct ObjectLists {
    ComponentList components;
    ChildList children;
};

class SceneObject final : public Object {
public:
    SceneObject(World& world, std::string_view name, int32_t scene, ObjectLists&& lists);
    // A copy of the source's own values (no components or children yet).
    SceneObject(World& world, const SceneObject& source, int32_t scene, ObjectLists&& lists);

    const std::string& Name() const { return *_name; }
    std::string Describe() const override { return "object '" + *_name + "'"; }
    void SetName(std::string_view name);
    const std::string& Tag() const { return *_tag; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return *_tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    // Adds a component; its Awake runs at once, and OnEnable too when the object is active
    // in the hierarchy (not for templates, which never receive call-ins).
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(ComponentTypes::Of<T>()));
    }
    Component& AddComponent(const ComponentType& type);

    // The first component that is a T (the type or a type derived from it), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (Component* c : _components) {
            if (T* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    Component* GetComponent(const ComponentType& type) const;

    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (Component* c : _components) {
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }

    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : _transform.Children()) {
            if (T* found = child->GetObject().GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : _transform.Children()) child->GetObject().GetComponentsInChildren(out, includeInactive);
    }

    std::span<Component* const> Components() const { return _components; }

    // Templates (and the stored form of scene files) live outside every scene.
    bool IsTemplate() const { return _scene == kTemplateScene; }
    int32_t Scene() const { return _scene; }
    World& GetWorld() const { return *_world; }

    static constexpr int32_t kTemplateScene = -1;
    static constexpr int32_t kPersistentScene = 0;

private:
    friend class World;
    static const std::string* UntaggedTag();

    World* _world;
    // Interned: names and tags are few, copies of objects are many.
    const std::string* _name;
    const std::string* _tag;
    int32_t _scene;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    Transform _transform;
    ComponentList _components;
};

inline Transform& Component::GetTransform() const { return _object->GetTransform(); }

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace engine
