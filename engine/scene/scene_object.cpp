/*
 * Carries out the parts of scene objects and components that need the World, the component store
 * or the shared text table. Names and tags are kept as pointers into one table for the whole
 * process, so copying an object copies two pointers and no text. Changes to active state, enabling
 * and the component list are handed to the World rather than made here.
 */
#include "engine/scene/scene_object.h"

#include <mutex>
#include <unordered_set>

#include "engine/scene/world.h"

namespace engine {
namespace {

// Each world may run on a thread of its own.
const std::string* Intern(std::string_view text) {
    static std::mutex guard;
    static std::unordered_set<std::string> texts;
    const std::scoped_lock lock(guard);
    // A text already in the set yields its existing copy, so two objects named "Door" share one
    // string. Nothing is erased and a rehash does not move elements, so the pointer stays valid
    // after the lock is released.
    return &*texts.emplace(text).first;
}

}  // namespace

SceneObject::SceneObject(World& world, std::string_view name, int32_t scene, ObjectLists&& lists)
    : _world(&world),
      _name(Intern(name)),
      _tag(UntaggedTag()),
      _scene(scene),
      _transform(*this, std::move(lists.children)),
      _components(std::move(lists.components)) {}

// The hierarchy-active and destroy-queued flags are not taken from the source; they start at their
// defaults, true and false.
SceneObject::SceneObject(World& world, const SceneObject& source, int32_t scene, ObjectLists&& lists)
    : _world(&world),
      _name(source._name),
      _tag(source._tag),
      _scene(scene),
      _activeSelf(source._activeSelf),
      _transform(*this, source._transform, std::move(lists.children)),
      _components(std::move(lists.components)) {}

const std::string* SceneObject::UntaggedTag() {
    static const std::string* untagged = Intern("Untagged");
    return untagged;
}

void SceneObject::SetName(std::string_view name) { _name = Intern(name); }

void SceneObject::SetTag(std::string_view tag) { _tag = Intern(tag); }

void SceneObject::SetActive(bool active) { _world->SetActive(*this, active); }

Component& SceneObject::AddComponent(const ComponentType& type) { return _world->AddComponent(*this, type); }

Component* SceneObject::GetComponent(const ComponentType& type) const {
    for (Component* c : _components) {
        if (type.Accepts(*c)) return c;
    }
    return nullptr;
}

const std::string& Component::Name() const { return _object->Name(); }

std::string Component::Describe() const {
    return "component '" + std::string(_type->Name()) + "' of " + _object->Describe();
}

bool Component::CompareTag(std::string_view tag) const { return _object->CompareTag(tag); }

void Component::SetEnabled(bool enabled) { _object->GetWorld().SetEnabled(*this, enabled); }

void Component::SetReceivesUpdates(bool receives) {
    // Set first, so the flag already has its new value when the store refreshes this component.
    _receivesUpdates = receives;
    _store->RefreshTicking(*this);
}

}  // namespace engine
