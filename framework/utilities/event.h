#pragma once
// Events of the framework's services: lists of subscriber callbacks, invoked synchronously in
// subscription order and skipped when empty. Subscribing and unsubscribing replace the list, so
// a callback may unsubscribe (itself or others) during an invocation without changing it.

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tarnel {

// A subscriber. One made from (target, method) equals every other made from the same target
// and method, so a subscriber can unsubscribe with a freshly made callback. One made from any
// other callable equals only its own copies.
template <class... Args>
class Callback {
public:
    template <class T, class C>
    requires std::derived_from<T, C> Callback(T& target, void (C::*method)(Args...))
        : Callback(static_cast<C&>(target), method, 0) {}
    template <class T, class C>
    requires std::derived_from<T, C> Callback(const T& target, void (C::*method)(Args...) const)
        : Callback(static_cast<const C&>(target), method, 0) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
             std::is_invocable_v<F&, Args...>) explicit Callback(F&& function)
        : _invoke(std::forward<F>(function)), _identity(std::make_shared<const char>('\0')) {
        _target = _identity.get();
    }

    void operator()(Args... args) const { _invoke(std::forward<Args>(args)...); }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a._target == b._target && a._methodType == b._methodType && a._method == b._method;
    }

private:
    template <class C, class M>
    Callback(C& target, M method, int)
        : _invoke([&target, method](Args... args) { (target.*method)(std::forward<Args>(args)...); }),
          _target(&target),
          _methodType(&typeid(M)) {
        StoreMethod(method);
    }
    template <class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= sizeof(_method), "member function pointer larger than expected");
        std::memcpy(_method.data(), &method, sizeof(M));
    }

    std::function<void(Args...)> _invoke;
    const void* _target = nullptr;
    const std::type_info* _methodType = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
    std::shared_ptr<const char> _identity;  // keeps the address that identifies a plain callable
};

template <class... Args>
class Event {
public:
    using Subscriber = Callback<Args...>;

    void Subscribe(Subscriber callback) {
        auto next = _subscribers ? std::make_shared<List>(*_subscribers) : std::make_shared<List>();
        next->push_back(std::move(callback));
        _subscribers = std::move(next);
    }
    // Removes the most recently subscribed equal callback; nothing when there is none.
    void Unsubscribe(const Subscriber& callback) {
        if (!_subscribers) return;
        for (auto it = _subscribers->rbegin(); it != _subscribers->rend(); ++it) {
            if (*it == callback) {
                auto next = std::make_shared<List>(*_subscribers);
                next->erase(next->begin() + (std::distance(it, _subscribers->rend()) - 1));
                _subscribers = next->empty() ? nullptr : std::move(next);
                return;
            }
        }
    }

    bool HasSubscribers() const { return _subscribers != nullptr; }
    int SubscriberCount() const { return _subscribers ? static_cast<int>(_subscribers->size()) : 0; }

    // Runs over the list as it stood when the invocation began.
    void Invoke(Args... args) const {
        if (!_subscribers) return;
        const std::shared_ptr<const List> list = _subscribers;
        for (const Subscriber& subscriber : *list) subscriber(args...);
    }

private:
    using List = std::vector<Subscriber>;
    std::shared_ptr<const List> _subscribers;
};

// What a service hands out for one of its events: subscribing and unsubscribing, not raising.
template <class... Args>
class EventView {
public:
    explicit EventView(Event<Args...>& event) : _event(&event) {}
    void Subscribe(Callback<Args...> callback) const { _event->Subscribe(std::move(callback)); }
    void Unsubscribe(const Callback<Args...>& callback) const { _event->Unsubscribe(callback); }

private:
    Event<Args...>* _event;
};

}  // namespace tarnel
