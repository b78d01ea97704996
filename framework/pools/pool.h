#pragma once
// Pools of copies of one template scene object, made once and then only activated and
// deactivated. Copies are children of the pool's own object and carry a PoolableElement; the
// copy given back most recently is handed out first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_object.h"

namespace tarnel {

class IPoolable;

class IPool {
public:
    virtual ~IPool() = default;
    // An active copy: the most recently returned one, or a new one.
    virtual engine::SceneObject& Get() = 0;
    // Get(), then the first T on the copy's own object (nullptr if it has none).
    template <class T>
    T* Get() {
        return Get().GetComponent<T>();
    }
    // True if the item was handed out by this pool and is now back.
    virtual bool Return(const engine::Ref<engine::SceneObject>& item) = 0;
    virtual void ReturnAll() = 0;
    // True if the item belonged to this pool; it is destroyed at the end of the frame.
    virtual bool Remove(const engine::Ref<engine::SceneObject>& item) = 0;
    virtual void RemoveAll() = 0;
};

class Pool final : public engine::Component, public IPool {
public:
    static void Describe(engine::TypeBuilder<Pool>& type) {
        type.Field("_template", &Pool::_template).Field("_initialCount", &Pool::_initialCount);
    }

    // A new pool object at the top level of the current scene, filled with `initialCount`
    // waiting copies. Not kept across scene changes: its owner decides.
    static Pool& Create(engine::SceneObject& template_, int32_t initialCount = 4,
                        std::string_view objectName = "Pool");

    using IPool::Get;
    engine::SceneObject& Get() override;
    bool Return(const engine::Ref<engine::SceneObject>& item) override;
    void ReturnAll() override;
    bool Remove(const engine::Ref<engine::SceneObject>& item) override;
    void RemoveAll() override;

    engine::SceneObject* Template() const { return _template.Get(); }

    // Fills the pool, so a pool placed in a scene with a template and a count fills itself.
    void Awake() { Fill(); }

    // For tests and tools: every copy in order of creation, the handed-out ones in order of
    // handing out, the waiting ones in order of return.
    std::vector<engine::Ref<engine::SceneObject>> AllItems() const { return Objects(_allItemsList); }
    std::vector<engine::Ref<engine::SceneObject>> ActiveItems() const { return Objects(_activeItemsList); }
    std::vector<engine::Ref<engine::SceneObject>> InactiveItems() const {
        return Objects(_inactiveItemsList);
    }

private:
    // A copy and the first of its components that implements IPoolable, found once: components
    // added later come after the copy's PoolableElement, so the first one changes only when it is
    // destroyed (its handle then reads empty and it is looked up again).
    struct Item {
        engine::Ref<engine::SceneObject> object;
        engine::Ref<engine::Component> receiver;
        IPoolable* poolable = nullptr;
    };
    using ItemList = std::vector<Item>;

    void Fill();
    engine::SceneObject& GetTemplateInstance(bool activeAfterAdding);
    static void Notify(Item& item, bool activated);
    static bool FindReceiver(Item& item);
    static ItemList::iterator Find(ItemList& list, const engine::Ref<engine::SceneObject>& object);
    static bool EraseFirst(ItemList& list, const engine::Ref<engine::SceneObject>& object);
    static std::vector<engine::Ref<engine::SceneObject>> Objects(const ItemList& list);

    engine::Ref<engine::SceneObject> _template;
    int32_t _initialCount = 0;
    ItemList _allItemsList;
    ItemList _activeItemsList;
    ItemList _inactiveItemsList;
};

}  // namespace tarnel
