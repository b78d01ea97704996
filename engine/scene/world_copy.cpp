// Instantiate: the copy walk in pre-order, then the fields of the whole copy, then Awake.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/scene/contexts.h"
#include "engine/scene/world.h"

namespace engine {

void World::BeginCopy() {
    _copyPairs.clear();
    _copyCallsIn = false;
}

// Pre-order: a copy's parent exists before it, so its state in the hierarchy is known at once.
SceneObject& World::CopyObject(const SceneObject& source, int32_t scene, Transform* parent) {
    SceneObject& copy = Adopt(*_objects.Emplace(*this, source, scene, TakeSpareLists()));
    copy._activeInHierarchy = copy._activeSelf && (parent == nullptr || parent->GetObject()._activeInHierarchy);
    Transform& to = copy._transform;
    const Transform& from = source._transform;
    if (parent != nullptr) {
        to._parent = parent;
        parent->_children.push_back(&to);
    }
    // Sources are objects of this World: their stores make the copies.
    for (const Component* c : source._components) {
        const ComponentType& type = *c->_type;
        AttachComponent(copy, type, *c->_store)._enabled = c->_enabled;
        _copyCallsIn = _copyCallsIn || type.awake != nullptr || type.onEnable != nullptr;
    }
    _copyPairs.push_back({&source, &copy});
    // Under a parent inside the source, the copy's root is already one of the source's descendants.
    for (const Transform* child : from._children) {
        if (&child->GetObject() != _copyPairs.front().copy) CopyObject(child->GetObject(), scene, &to);
    }
    return copy;
}

namespace {

void CopyFieldsOf(const SceneObject& source, const SceneObject& copy, const CopyContext& context) {
    const auto from = source.Components();
    const auto to = copy.Components();
    for (std::size_t k = 0; k < from.size(); ++k) from[k]->Type().CopyFields(*to[k], *from[k], context);
}

// A few pairs are searched in a row faster than sorted: a copied template has one or two objects.
constexpr std::size_t kCopiesSearchedInARow = 16;

}  // namespace

// Fields first, for the whole copy; then Awake (and OnEnable) in pre-order.
void World::FinishCopy() {
    const bool sorted = _copyPairs.size() > kCopiesSearchedInARow;
    std::vector<CopiedObject> bySource;
    if (sorted) {
        bySource = _copyPairs;
        std::sort(bySource.begin(), bySource.end(), [](const CopiedObject& a, const CopiedObject& b) {
            return std::less<const SceneObject*>()(a.source, b.source);
        });
    }
    const CopyContext context(sorted ? bySource : _copyPairs, sorted);
    const bool awaken = !_copyPairs.front().copy->IsTemplate();
    if (!awaken || !_copyCallsIn) {
        for (const CopiedObject& pair : _copyPairs) CopyFieldsOf(*pair.source, *pair.copy, context);
        if (!awaken) return;
        // No Awake or OnEnable among the copies: nothing runs that could change them meanwhile.
        for (const CopiedObject& pair : _copyPairs) {
            for (Component* c : pair.copy->_components) Awaken(*c);
        }
        return;
    }
    // Awake may destroy copies or instantiate again and reuse the pair buffer: handles first.
    auto handles = _componentLists.Borrow();
    for (const CopiedObject& pair : _copyPairs) {
        CopyFieldsOf(*pair.source, *pair.copy, context);
        for (Component* c : pair.copy->_components) handles->emplace_back(c);
    }
    for (const Ref<Component>& ref : *handles) {
        if (Component* c = ref.Get()) Awaken(*c);
    }
}

SceneObject& World::Instantiate(const SceneObject& source, Transform* parent) {
    const int32_t scene = parent != nullptr ? parent->GetObject()._scene : _activeScene;
    BeginCopy();
    SceneObject& copy = CopyObject(source, scene, parent);
    // A root source's local values are its world values already.
    if (parent == nullptr && source._transform._parent != nullptr) {
        copy._transform._localPosition = source._transform.Position();
        copy._transform._localRotation = source._transform.Rotation();
        copy._transform._localScale = source._transform.LossyScale();
    }
    FinishCopy();
    return copy;
}

SceneObject& World::Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation, Transform* parent) {
    const int32_t scene = parent != nullptr ? parent->GetObject()._scene : _activeScene;
    BeginCopy();
    SceneObject& copy = CopyObject(source, scene, parent);
    copy._transform.SetPositionAndRotation(position, rotation);
    FinishCopy();
    return copy;
}

SceneObject& World::CopyAsTemplate(const SceneObject& source, Transform* parent) {
    BeginCopy();
    SceneObject& copy = CopyObject(source, SceneObject::kTemplateScene, parent);
    FinishCopy();
    return copy;
}

void World::InstantiateScene(std::span<SceneObject* const> roots, int32_t scene) {
    if (roots.empty()) return;
    BeginCopy();
    for (SceneObject* root : roots) CopyObject(*root, scene, nullptr);
    FinishCopy();
}

Component& World::Counterpart(const Component& source, SceneObject& copy) {
    const auto& from = source.GetObject()._components;
    const auto index = static_cast<std::size_t>(std::find(from.begin(), from.end(), &source) - from.begin());
    if (index >= copy._components.size()) throw std::logic_error("Instantiate: the copy lost its component");
    return *copy._components[index];
}

}  // namespace engine
