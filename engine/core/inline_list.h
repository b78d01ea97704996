#pragma once
// A list of up to N trivially copyable values held inside its owner, and on the heap beyond
// that: a scene object's components and a transform's children are mostly one or two, and
// a heap block for each of a hundred thousand objects costs more than the values in it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

namespace engine {

template <class T, std::size_t N>
class InlineList {
    static_assert(std::is_trivially_copyable_v<T> && N > 0);

public:
    InlineList() = default;
    InlineList(const InlineList&) = delete;
    InlineList& operator=(const InlineList&) = delete;
    // Takes the other's heap block, if it has one, or copies its values; the other is left empty
    // and inline.
    InlineList(InlineList&& other) noexcept { Take(other); }
    InlineList& operator=(InlineList&& other) noexcept {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    ~InlineList() { Free(); }

    T* begin() { return Data(); }
    T* end() { return Data() + _size; }
    const T* begin() const { return Data(); }
    const T* end() const { return Data() + _size; }
    operator std::span<T const>() const { return {Data(), _size}; }  // NOLINT: used as a span

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    // Whether the values live on the heap (then the block is kept when emptied, for reuse).
    bool OnHeap() const { return _capacity > N; }

    T& operator[](std::size_t i) { return Data()[i]; }
    const T& operator[](std::size_t i) const { return Data()[i]; }
    T& back() { return Data()[_size - 1]; }

    void push_back(T value) {
        if (_size == _capacity) Grow();
        Data()[_size++] = value;
    }
    void pop_back() { --_size; }
    void clear() { _size = 0; }
    // Removes every value equal to `value`, keeping the order of the others.
    void Remove(const T& value) { _size = static_cast<uint32_t>(std::remove(begin(), end(), value) - begin()); }

private:
    T* Data() { return OnHeap() ? _heap : _inline; }
    const T* Data() const { return OnHeap() ? _heap : _inline; }

    void Grow() {
        const uint32_t capacity = _capacity * 2;
        T* heap = new T[capacity];
        std::memcpy(heap, Data(), _size * sizeof(T));
        Free();
        _heap = heap;
        _capacity = capacity;
    }
    void Free() {
        if (OnHeap()) delete[] _heap;
        _capacity = N;
    }
    void Take(InlineList& other) {
        _size = other._size;
        _capacity = other._capacity;
        if (other.OnHeap()) {
            _heap = other._heap;
        } else {
            std::memcpy(_inline, other._inline, other._size * sizeof(T));
        }
        other._size = 0;
        other._capacity = N;
    }

    union {
        T _inline[N];
        T* _heap;
    };
    uint32_t _size = 0;
    uint32_t _capacity = N;
};

}  // namespace engine
