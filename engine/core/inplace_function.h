#pragma once
// A move-only callable wrapper that keeps its callable inside itself and never allocates:
// a fixed-capacity stand-in for std::function on paths that must stay allocation-free.
// A callable larger than the capacity is a compile-time error.

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

// A callable that an InplaceFunction of type Self holds (anything but another Self).
template <class F, class Self, class R, class... Args>
concept InplaceCallable =
    !std::is_same_v<std::remove_cvref_t<F>, Self> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t kCapacity = Capacity;

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <InplaceCallable<InplaceFunction, R, Args...> F>
    InplaceFunction(F&& callable) {  // NOLINT: converts from any fitting callable, like std::function
        Construct(std::forward<F>(callable));
    }

    InplaceFunction(InplaceFunction&& other) noexcept { TakeFrom(other); }

    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }

    template <InplaceCallable<InplaceFunction, R, Args...> F>
    InplaceFunction& operator=(F&& callable) {
        Reset();
        Construct(std::forward<F>(callable));
        return *this;
    }

    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;

    ~InplaceFunction() { Reset(); }

    explicit operator bool() const noexcept { return _invoke != nullptr; }

    R operator()(Args... args) {
        if (_invoke == nullptr) throw std::bad_function_call();
        return _invoke(_storage, std::forward<Args>(args)...);
    }

    void Reset() noexcept {
        if (_manage != nullptr) _manage(Operation::Destroy, _storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

private:
    enum class Operation { MoveTo, Destroy };
    // Arguments pass as declared, so small values such as vectors travel in registers.
    using Invoker = R (*)(void*, Args...);
    // Null for trivially relocatable callables, which move by copying their bytes.
    using Manager = void (*)(Operation, void* self, void* destination) noexcept;

    template <class F>
    void Construct(F&& callable) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity,
                      "callable too large for this InplaceFunction: capture less, or capture a pointer to "
                      "the state instead of the state");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "callable is over-aligned");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "callable must be nothrow movable");
        ::new (static_cast<void*>(_storage)) Stored(std::forward<F>(callable));
        _invoke = [](void* self, Args... args) -> R {
            return std::invoke(*static_cast<Stored*>(self), std::forward<Args>(args)...);
        };
        if constexpr (std::is_trivially_copyable_v<Stored> && std::is_trivially_destructible_v<Stored>) {
            _manage = nullptr;
        } else {
            _manage = [](Operation operation, void* self, void* destination) noexcept {
                auto* stored = static_cast<Stored*>(self);
                if (operation == Operation::MoveTo) ::new (destination) Stored(std::move(*stored));
                stored->~Stored();
            };
        }
    }

    void TakeFrom(InplaceFunction& other) noexcept {
        if (other._manage != nullptr) {
            other._manage(Operation::MoveTo, other._storage, _storage);
        } else if (other._invoke != nullptr) {
            std::memcpy(_storage, other._storage, Capacity);
        }
        _invoke = std::exchange(other._invoke, nullptr);
        _manage = std::exchange(other._manage, nullptr);
    }

    alignas(std::max_align_t) unsigned char _storage[Capacity];
    Invoker _invoke = nullptr;
    Manager _manage = nullptr;
};

}  // namespace engine
