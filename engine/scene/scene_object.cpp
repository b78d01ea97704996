#include "engine/scene/scene_object.h"

#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string_view name, int32_t scene)
    : _world(&world), _name(name), _scene(scene), _transform(*this) {}

void SceneObject::SetActive(bool active) { _world->SetActive(*this, active); }

Component& SceneObject::AddComponent(const ComponentType& type) { return _world->AddComponent(*this, type); }

Component* SceneObject::GetComponent(const ComponentType& type) const {
    for (Component* c : _components) {
        if (type.Accepts(*c)) return c;
    }
    return nullptr;
}

Transform& Component::GetTransform() const { return _object->GetTransform(); }

const std::string& Component::Name() const { return _object->Name(); }

bool Component::CompareTag(std::string_view tag) const { return _object->CompareTag(tag); }

void Component::SetEnabled(bool enabled) { _object->GetWorld().SetEnabled(*this, enabled); }

}  // namespace engine
