#pragma once
// Chunked storage with stable addresses and a generation word per slot, so that weak
// handles (handle.h) to a freed slot read as empty even after the slot is reused, and after the
// array itself is gone (the words outlive it, generations.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/chunk_memory.h"
#include "engine/core/generations.h"
#include "engine/core/handle.h"

namespace engine {

template <class T, std::size_t ChunkSize = 256>
class SlotArray {
    struct Slot;

public:
    SlotArray() = default;
    SlotArray(const SlotArray&) = delete;
    SlotArray& operator=(const SlotArray&) = delete;
    ~SlotArray() {
        Clear();
        for (const Chunk& chunk : _chunks) Generations::Release(chunk.generations, ChunkSize);
    }

    template <class... Args>
    T* Emplace(Args&&... args) {
        Slot& slot = AcquireSlot();
        T* item = ::new (static_cast<void*>(slot.storage)) T(std::forward<Args>(args)...);
        slot.used = true;
        ++_size;
        Lifetimes::Bind(*item, GenerationOf(slot.index));
        return item;
    }

    // Destroys the item and frees its slot; handles to it go empty.
    void Erase(T* item) {
        Slot& slot = SlotOf(item);
        slot.used = false;
        ++*GenerationOf(slot.index);
        item->~T();
        --_size;
        _free.push_back(slot.index);
    }

    // Visits live items in slot order. Items added during the walk may or may not be
    // visited; items erased during the walk are skipped.
    template <class F>
    void ForEach(F&& visit) {
        for (std::size_t c = 0; c < _chunks.size(); ++c) {
            Slot* chunk = _chunks[c].slots;
            const std::size_t end = c + 1 == _chunks.size() ? _used - c * ChunkSize : ChunkSize;
            for (std::size_t i = 0; i < end; ++i) {
                if (chunk[i].used) visit(*chunk[i].Get());
            }
        }
    }

    std::size_t Size() const { return _size; }

    // The slot an item lives in: a slot number stays the item's for its whole life.
    static std::size_t IndexOf(T* item) { return SlotOf(item).index; }

    // The slots from `first` to the end of its chunk, for walks that pick items by slot number.
    // It stays valid while the array grows.
    class Run {
    public:
        // The item in used slot first + i.
        T& operator[](std::size_t i) const { return *_slots[i].Get(); }

    private:
        friend class SlotArray;
        explicit Run(Slot* slots) : _slots(slots) {}
        Slot* _slots;
    };
    Run RunFrom(std::size_t first) { return Run(&_chunks[first / ChunkSize].slots[first % ChunkSize]); }

    void Clear() {
        ForEach([this](T& item) { Erase(&item); });
    }

private:
    struct Slot {
        alignas(T) std::byte storage[sizeof(T)];
        uint32_t index = 0;
        bool used = false;
        T* Get() { return std::launder(reinterpret_cast<T*>(storage)); }
    };

    Slot& AcquireSlot() {
        if (!_free.empty()) {
            const uint32_t index = _free.back();
            _free.pop_back();
            return _chunks[index / ChunkSize].slots[index % ChunkSize];
        }
        if (_used == _chunks.size() * ChunkSize) AddChunk();
        Chunk& chunk = _chunks[_used / ChunkSize];
        Slot& slot = chunk.slots[_used % ChunkSize];
        slot.index = static_cast<uint32_t>(_used);
        ++_used;
        return slot;
    }
    // Found from the slot number, not kept in each slot: a midge is five slots.
    uint32_t* GenerationOf(uint32_t index) const { return _chunks[index / ChunkSize].generations + index % ChunkSize; }

    static Slot& SlotOf(T* item) {
        // storage is the first member of a standard-layout Slot.
        return *reinterpret_cast<Slot*>(reinterpret_cast<std::byte*>(item));
    }

    struct Chunk {
        Slot* slots;
        uint32_t* generations;
    };

    void AddChunk() {
        static_assert(std::is_trivially_destructible_v<Slot>, "chunks go with their memory, unvisited");
        auto* slots = static_cast<Slot*>(_memory.Take(sizeof(Slot) * ChunkSize, alignof(Slot)));
        std::uninitialized_value_construct_n(slots, ChunkSize);
        uint32_t* generations = Generations::Acquire(ChunkSize);
        _chunks.push_back({slots, generations});
    }

    ChunkMemory _memory;
    std::vector<Chunk> _chunks;
    std::vector<uint32_t> _free;
    std::size_t _used = 0;
    std::size_t _size = 0;
};

}  // namespace engine
