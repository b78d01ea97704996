#pragma once
// Contiguous storage of the components of one concrete type, so that frame call-ins run
// over one type at a time from adjacent memory instead of through a scattered list.

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/escaped.h"
#include "engine/core/slot_array.h"
#include "engine/scene/component.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component_type.h"

namespace engine {

class ComponentStoreBase {
public:
    virtual ~ComponentStoreBase() = default;
    virtual Component& Create() = 0;
    virtual void Erase(Component& component) = 0;
    virtual void RunUpdate() = 0;
    virtual void RunLateUpdate() = 0;
    virtual void RunFixedUpdate() = 0;
    virtual void Visit(void (*visit)(Component&, void*), void* state) = 0;
    virtual std::size_t Size() const = 0;

    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;

    // The frame call-ins reach a component that is started, enabled, active and receives
    // updates; to be called whenever one of those changes.
    void RefreshTicking(const Component& component) {
        SetTicking(component, component._enabledState && component._started && component._receivesUpdates);
    }

protected:
    static constexpr std::size_t kSlotsPerWord = 64;

    // One bit per slot, so that a frame walks only the components that tick and one joins or
    // leaves in constant time.
    void SetTicking(const Component& component, bool ticking) {
        uint64_t& word = _ticking[component._slot / kSlotsPerWord];
        const uint64_t bit = uint64_t{1} << (component._slot % kSlotsPerWord);
        word = ticking ? word | bit : word & ~bit;
    }
    void TakeSlot(Component& component, std::size_t slot) {
        component._slot = static_cast<uint32_t>(slot);
        if (slot / kSlotsPerWord >= _ticking.size()) _ticking.resize(slot / kSlotsPerWord + 1);
    }
    std::size_t TickingWords() const { return _ticking.size(); }
    uint64_t TickingWord(std::size_t word) const { return _ticking[word]; }

private:
    std::vector<uint64_t> _ticking;
};

template <class T>
class ComponentStore final : public ComponentStoreBase {
public:
    ComponentStore() {
        hasUpdate = CallIns::HasUpdate<T>;
        hasLateUpdate = CallIns::HasLateUpdate<T>;
        hasFixedUpdate = CallIns::HasFixedUpdate<T>;
    }

    Component& Create() override {
        T* item = _items.Emplace();
        TakeSlot(*item, SlotArray<T, kChunk>::IndexOf(item));
        return *item;
    }
    void Erase(Component& component) override {
        SetTicking(component, false);
        _items.Erase(static_cast<T*>(&component));
    }

    void RunUpdate() override {
        if constexpr (CallIns::HasUpdateAll<T>) {
            _updating.clear();
            ForEachTicking([this](T& c) { _updating.push_back(&c); });
            if (!_updating.empty()) CallGuarded("Update", *_updating.front(), [this] { T::UpdateAll(_updating); });
        } else if constexpr (CallIns::HasUpdate<T>) {
            ForEachTicking([](T& c) { CallGuarded("Update", c, [&] { CallIns::Update(c); }); });
        }
    }
    void RunLateUpdate() override {
        if constexpr (CallIns::HasLateUpdate<T>) {
            ForEachTicking([](T& c) { CallGuarded("LateUpdate", c, [&] { CallIns::LateUpdate(c); }); });
        }
    }
    void RunFixedUpdate() override {
        if constexpr (CallIns::HasFixedUpdate<T>) {
            ForEachTicking([](T& c) { CallGuarded("FixedUpdate", c, [&] { CallIns::FixedUpdate(c); }); });
        }
    }
    void Visit(void (*visit)(Component&, void*), void* state) override {
        _items.ForEach([&](T& c) { visit(c, state); });
    }
    std::size_t Size() const override { return _items.Size(); }

private:
    static constexpr std::size_t kChunk = 256;
    static_assert(kChunk % kSlotsPerWord == 0, "a word of ticking bits lies in one chunk");

    // The ticking components in slot order. What a call changes counts at once: a component
    // that leaves before its turn is skipped, one that joins after the slot being run still runs
    // this frame.
    template <class F>
    void ForEachTicking(F&& call) {
        for (std::size_t w = 0; w < TickingWords(); ++w) {
            uint64_t seen = TickingWord(w);
            if (seen == 0) continue;
            const auto run = _items.RunFrom(w * kSlotsPerWord);
            uint64_t bits = seen;
            while (bits != 0) {
                const int bit = std::countr_zero(bits);
                call(run[static_cast<std::size_t>(bit)]);
                bits &= bits - 1;
                // Rarely taken: the next slot does not wait on reading the word again.
                if (const uint64_t now = TickingWord(w); now != seen) {
                    seen = now;
                    bits = now & (~uint64_t{0} << bit << 1);
                }
            }
        }
    }

    SlotArray<T, kChunk> _items;
    std::vector<T*> _updating;  // kept for its capacity
};

template <class T>
const ComponentType& ComponentTypes::Register() {
    static_assert(std::is_base_of_v<Component, T>, "component types derive from engine::Component");
    ComponentType& type = Add(TypeName<T>());
    type._self = [](Component* c) -> void* { return static_cast<T*>(c); };
    type._copyFields = [](const FieldList& fields, Component& target, const Component& source,
                          const CopyContext& context) {
        fields.CopyAll(static_cast<T*>(&target), static_cast<const T*>(&source), context);
    };
    type._accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        type._makeStore = [] { return std::unique_ptr<ComponentStoreBase>(new ComponentStore<T>()); };
        if constexpr (CallIns::HasAwake<T>) type.awake = &CallIns::Awake<T>;
        if constexpr (CallIns::HasOnEnable<T>) type.onEnable = &CallIns::OnEnable<T>;
        if constexpr (CallIns::HasOnDisable<T>) type.onDisable = &CallIns::OnDisable<T>;
        if constexpr (CallIns::HasStart<T>) type.start = &CallIns::Start<T>;
        if constexpr (CallIns::HasOnDestroy<T>) type.onDestroy = &CallIns::OnDestroy<T>;
        if constexpr (CallIns::HasOnTriggerEnter<T>) type.onTriggerEnter = &CallIns::OnTriggerEnter<T>;
        if constexpr (CallIns::HasOnTriggerExit<T>) type.onTriggerExit = &CallIns::OnTriggerExit<T>;
        if constexpr (CallIns::HasOnClick<T>) type.onClick = &CallIns::OnClick<T>;
        type.hasFrameCallIns = CallIns::HasUpdate<T> || CallIns::HasLateUpdate<T> || CallIns::HasFixedUpdate<T>;
    }
    if constexpr (DescribedComponent<T>) {
        TypeBuilder<T> builder(type);
        T::Describe(builder);
    }
    return type;
}

}  // namespace engine
