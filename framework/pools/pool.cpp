#include "framework/pools/pool.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "framework/pools/poolable_element.h"

namespace tarnel {
namespace {

using ItemList = std::vector<engine::Ref<engine::SceneObject>>;

bool EraseFirst(ItemList& list, const engine::Ref<engine::SceneObject>& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

}  // namespace

Pool& Pool::Create(engine::SceneObject& template_, int32_t initialCount, std::string_view objectName) {
    engine::SceneObject& object = engine::Runtime::Current().GetWorld().CreateObject(objectName);
    Pool& pool = object.AddComponent<Pool>();
    pool._template = &template_;
    pool._initialCount = initialCount;
    pool.Fill();
    return pool;
}

void Pool::Fill() {
    const auto missing = static_cast<int64_t>(_initialCount) - static_cast<int64_t>(_allItemsList.size());
    for (int64_t i = 0; i < missing; ++i) GetTemplateInstance(false);
}

engine::SceneObject& Pool::GetTemplateInstance(bool activeAfterAdding) {
    engine::SceneObject& copy =
        engine::Runtime::Current().GetWorld().Instantiate(*_template, &GetTransform());
    copy.SetName(fmt::format("Pooled_{}_{}", _template->Name(), _allItemsList.size()));
    copy.AddComponent<PoolableElement>().SetPool(this);
    _allItemsList.emplace_back(&copy);
    (activeAfterAdding ? _activeItemsList : _inactiveItemsList).emplace_back(&copy);
    if (copy.ActiveSelf() != activeAfterAdding) copy.SetActive(activeAfterAdding);
    return copy;
}

engine::SceneObject& Pool::Get() {
    engine::SceneObject* item = _inactiveItemsList.empty() ? nullptr : _inactiveItemsList.back().Get();
    if (item != nullptr) {
        _inactiveItemsList.pop_back();
        _activeItemsList.emplace_back(item);
        item->SetActive(true);
    } else {
        // A waiting copy destroyed from outside stays in the list.
        item = &GetTemplateInstance(true);
    }
    Notify(*item, true);
    return *item;
}

bool Pool::Return(const engine::Ref<engine::SceneObject>& item) {
    if (!EraseFirst(_activeItemsList, item)) return false;
    _inactiveItemsList.push_back(item);
    if (engine::SceneObject* object = item.Get()) {
        object->SetActive(false);
        Notify(*object, false);
    }
    return true;
}

void Pool::ReturnAll() {
    const ItemList snapshot = _activeItemsList;
    for (const auto& item : snapshot) Return(item);
}

bool Pool::Remove(const engine::Ref<engine::SceneObject>& item) {
    if (!EraseFirst(_allItemsList, item)) return false;
    Return(item);
    EraseFirst(_inactiveItemsList, item);
    if (engine::SceneObject* object = item.Get()) engine::Runtime::Current().GetWorld().Destroy(*object);
    return true;
}

void Pool::RemoveAll() {
    const ItemList snapshot = _allItemsList;
    for (const auto& item : snapshot) Remove(item);
}

void Pool::Notify(engine::SceneObject& item, bool activated) {
    IPoolable* poolable = item.GetComponent<IPoolable>();
    if (poolable == nullptr) return;
    if (activated) {
        poolable->_OnActivated();
    } else {
        poolable->_OnDeactivated();
    }
}

}  // namespace tarnel
