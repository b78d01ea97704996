/*
 * Tracks each copy in _allItemsList and, between calls, in exactly one of the active and inactive
 * lists. Get and Return move an item between those two, using the back of the inactive list as a
 * stack, and then notify the copy's receiver. Remove takes the copy out of the lists before
 * destroying it. The bulk operations are loops over Return and Remove.
 */
#include "framework/pools/pool.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/scene/world.h"
#include "framework/pools/poolable_element.h"

namespace tarnel {

Pool& Pool::Create(engine::SceneObject& template_, int32_t initialCount, std::string_view objectName) {
    engine::SceneObject& object = template_.GetWorld().CreateObject(objectName);
    Pool& pool = object.AddComponent<Pool>();
    pool._template = &template_;
    pool._initialCount = initialCount;
    // Should Awake have run Fill before these assignments, the count was still 0 and nothing was
    // made; this call makes the copies.
    pool.Fill();
    return pool;
}

void Pool::Fill() {
    // Signed 64-bit arithmetic lets the difference go negative: a count of 4 with 6 copies gives
    // -2 and the loop does not run, where an unsigned result would wrap to a huge number.
    const auto missing = static_cast<int64_t>(_initialCount) - static_cast<int64_t>(_allItemsList.size());
    for (int64_t i = 0; i < missing; ++i) GetTemplateInstance(false);
}

inline void Pool::Notify(Item& item, bool activated) {
    // The receiver handle is tested, not the raw poolable pointer, which would dangle once its
    // component is destroyed.
    if (!item.receiver && !FindReceiver(item)) return;
    if (activated) {
        item.poolable->_OnActivated();
    } else {
        item.poolable->_OnDeactivated();
    }
}

bool Pool::FindReceiver(Item& item) {
    item.poolable = nullptr;
    for (engine::Component* component : item.object->Components()) {
        if (auto* poolable = dynamic_cast<IPoolable*>(component)) {
            item.receiver = component;
            item.poolable = poolable;
            return true;
        }
    }
    return false;
}

engine::SceneObject& Pool::GetTemplateInstance(bool activeAfterAdding) {
    engine::SceneObject& copy =
        GetObject().GetWorld().Instantiate(*_template, &GetTransform());
    // The number is the list size before this copy is added, so names can repeat: with copies 0 to
    // 3, removing one leaves a size of 3 and the next copy is again number 3.
    copy.SetName(fmt::format("Pooled_{}_{}", _template->Name(), _allItemsList.size()));
    copy.AddComponent<PoolableElement>().SetPool(this);
    const Item item{&copy, nullptr, nullptr};
    _allItemsList.push_back(item);
    (activeAfterAdding ? _activeItemsList : _inactiveItemsList).push_back(item);
    if (copy.ActiveSelf() != activeAfterAdding) copy.SetActive(activeAfterAdding);
    return copy;
}

engine::SceneObject& Pool::Get() {
    if (!_inactiveItemsList.empty() && _inactiveItemsList.back().object) {
        _activeItemsList.push_back(std::move(_inactiveItemsList.back()));
        _inactiveItemsList.pop_back();
        Item& item = _activeItemsList.back();
        engine::SceneObject& object = *item.object;
        object.SetActive(true);
        // Comes after SetActive, so the receiver runs on a copy that is already active.
        Notify(item, true);
        return object;
    }
    // A waiting copy destroyed from outside stays in the list.
    engine::SceneObject& copy = GetTemplateInstance(true);
    Notify(_activeItemsList.back(), true);
    return copy;
}

bool Pool::Return(const engine::Ref<engine::SceneObject>& object) {
    const auto found = Find(_activeItemsList, object);
    // A copy that is already waiting, or belongs to another pool, ends here, so a second Return
    // changes nothing.
    if (found == _activeItemsList.end()) return false;
    _inactiveItemsList.push_back(std::move(*found));
    _activeItemsList.erase(found);
    Item& item = _inactiveItemsList.back();
    // A copy destroyed while handed out still changes lists and counts as returned, but is neither
    // deactivated nor notified.
    if (engine::SceneObject* alive = item.object.Get()) {
        alive->SetActive(false);
        Notify(item, false);
    }
    return true;
}

void Pool::ReturnAll() {
    // Return erases from the active list, so the loop needs its own copy of the handles.
    const std::vector<engine::Ref<engine::SceneObject>> snapshot = ActiveItems();
    for (const auto& object : snapshot) Return(object);
}

bool Pool::Remove(const engine::Ref<engine::SceneObject>& object) {
    if (!EraseFirst(_allItemsList, object)) return false;
    // Sends a handed-out copy through deactivation and its notification first. It then sits in the
    // inactive list, as a waiting copy already does, so the next line covers both cases.
    Return(object);
    EraseFirst(_inactiveItemsList, object);
    if (engine::SceneObject* alive = object.Get()) GetObject().GetWorld().Destroy(*alive);
    return true;
}

void Pool::RemoveAll() {
    const std::vector<engine::Ref<engine::SceneObject>> snapshot = AllItems();
    for (const auto& object : snapshot) Remove(object);
}

Pool::ItemList::iterator Pool::Find(ItemList& list, const engine::Ref<engine::SceneObject>& object) {
    return std::find_if(list.begin(), list.end(), [&](const Item& item) { return item.object == object; });
}

bool Pool::EraseFirst(ItemList& list, const engine::Ref<engine::SceneObject>& object) {
    const auto found = Find(list, object);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

std::vector<engine::Ref<engine::SceneObject>> Pool::Objects(const ItemList& list) {
    std::vector<engine::Ref<engine::SceneObject>> objects;
    objects.reserve(list.size());
    for (const Item& item : list) objects.push_back(item.object);
    return objects;
}

}  // namespace tarnel
