#pragma once
// Weak handles: every reference held across frames. A handle reads as empty once its target
// is destroyed, even when the target's memory slot has been reused by a new object.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Raised when code dereferences a handle whose target no longer exists.
class DeadReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Base of everything a handle can point at. The generation word lives outside the object, with
// the slot that owns it, and outlives both the object and its store (generations.h).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True while the object is alive (the slot still holds this generation).
    bool IsAlive() const { return _slotGeneration != nullptr && *_slotGeneration == _generation; }

    // Names the object in log lines: "object 'Gate'", "component 'Gate' of object 'Gate'".
    virtual std::string Describe() const { return "an engine object"; }

private:
    template <class T>
    friend class Ref;
    friend class Lifetimes;

    const uint32_t* _slotGeneration = nullptr;
    uint32_t _generation = 0;
};

// Ties objects to their generation words; used by the stores that own objects.
class Lifetimes {
public:
    static void Bind(Object& object, const uint32_t* slotGeneration) {
        object._slotGeneration = slotGeneration;
        object._generation = *slotGeneration;
    }
    // `part` lives and dies with `whole` (a transform with its scene object).
    static void Share(Object& part, const Object& whole) {
        part._slotGeneration = whole._slotGeneration;
        part._generation = whole._generation;
    }
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)  // NOLINT: handles are made implicitly from live objects
        : _ptr(target) {
        if (target != nullptr) {
            const Object& base = *target;
            _gen = base._slotGeneration;
            _expected = base._generation;
        }
    }
    Ref(T& target) : Ref(&target) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other)  // NOLINT: a handle to a derived type is a handle to its base
        : _ptr(other._ptr), _gen(other._gen), _expected(other._expected) {}

    bool IsAlive() const { return _gen != nullptr && *_gen == _expected; }
    explicit operator bool() const { return IsAlive(); }

    // The target, or nullptr when it is gone.
    T* Get() const { return IsAlive() ? _ptr : nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Whether this handle was ever set, alive or not (a destroyed target is still "assigned").
    bool IsAssigned() const { return _gen != nullptr; }

    // The same target viewed as U, empty if it is not a U.
    template <class U>
    Ref<U> As() const {
        U* cast = dynamic_cast<U*>(Get());
        return cast != nullptr ? Ref<U>(cast) : Ref<U>();
    }

    // Identity: two handles are equal when they name the same target generation.
    // Empty handles (never set, or set to null) are equal to each other.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a._ptr == b._ptr && a._expected == b._expected;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }

private:
    template <class U>
    friend class Ref;

    T& Checked() const {
        if (!IsAlive()) {
            throw DeadReferenceError(IsAssigned() ? "reference to a destroyed object"
                                                  : "reference that was never set");
        }
        return *_ptr;
    }

    T* _ptr = nullptr;
    const uint32_t* _gen = nullptr;
    uint32_t _expected = 0;
};

}  // namespace engine
