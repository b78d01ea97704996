#pragma once
// Events of the framework's services: lists of subscriber callbacks, invoked synchronously in
// subscription order and skipped when empty. Subscribing and unsubscribing replace the list, so
// a callback may unsubscribe (itself or others) during an invocation without changing it. A
// subscriber that is a component's method is held by weak handle: one destroyed while subscribed
// is not called.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace tarnel {

// A subscriber. One made from an engine object's method (a component's) holds the object by weak
// handle: once the object is destroyed it is skipped, and the next change of the list drops it. It
// equals every other made from the same object and method, so a subscriber can unsubscribe with a
// freshly made callback. One made from any other callable equals only its own copies, and must not
// outlive what it captures.
template <class... Args>
class Callback {
public:
    template <class T, class C>
    requires std::derived_from<T, C> && std::derived_from<T, engine::Object>
    Callback(T& target, void (C::*method)(Args...)) : Callback(target, static_cast<C&>(target), method) {}
    template <class T, class C>
    requires std::derived_from<T, C> && std::derived_from<T, engine::Object>
    Callback(const T& target, void (C::*method)(Args...) const)
        : Callback(target, static_cast<const C&>(target), method) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
             std::is_invocable_v<F&, Args...>) explicit Callback(F&& function)
        : _invoke(std::forward<F>(function)), _identity(std::make_shared<const char>('\0')) {}

    // Skipped once the object of a method callback is gone.
    void operator()(Args... args) const {
        if (IsLive()) _invoke(std::forward<Args>(args)...);
    }
    bool IsLive() const { return _methodType == nullptr || _object.IsAlive(); }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a._object == b._object && a._identity == b._identity && a._methodType == b._methodType &&
               a._method == b._method;
    }

private:
    template <class C, class M>
    Callback(const engine::Object& object, C& target, M method)
        : _invoke([&target, method](Args... args) { (target.*method)(std::forward<Args>(args)...); }),
          _object(&object),
          _methodType(&typeid(M)) {
        static_assert(sizeof(M) <= sizeof(_method), "member function pointer larger than expected");
        std::memcpy(_method.data(), &method, sizeof(M));
    }

    std::function<void(Args...)> _invoke;
    engine::Ref<const engine::Object> _object;  // of a method callback
    const std::type_info* _methodType = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
    std::shared_ptr<const char> _identity;  // of a plain callable: its copies share it
};

template <class... Args>
class Event {
public:
    using Subscriber = Callback<Args...>;

    void Subscribe(Subscriber callback) {
        auto next = LiveCopy(kNone);
        next->push_back(std::move(callback));
        _subscribers = std::move(next);
    }
    // Removes the most recently subscribed equal callback; nothing when there is none.
    void Unsubscribe(const Subscriber& callback) {
        if (!_subscribers) return;
        const List& list = *_subscribers;
        const auto found = std::find(list.rbegin(), list.rend(), callback);
        if (found == list.rend()) return;
        auto next = LiveCopy(static_cast<std::size_t>(list.rend() - found) - 1);
        _subscribers = next->empty() ? nullptr : std::move(next);
    }

    // Only subscribers that would be called count: not those whose object is gone but which the
    // next change of the list has not dropped yet.
    bool HasSubscribers() const {
        return _subscribers && std::ranges::any_of(*_subscribers, &Subscriber::IsLive);
    }
    int SubscriberCount() const {
        return _subscribers ? static_cast<int>(std::ranges::count_if(*_subscribers, &Subscriber::IsLive)) : 0;
    }

    // Runs over the list as it stood when the invocation began.
    void Invoke(Args... args) const {
        if (!_subscribers) return;
        const std::shared_ptr<const List> list = _subscribers;
        for (const Subscriber& subscriber : *list) subscriber(args...);
    }

private:
    using List = std::vector<Subscriber>;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The list without the entry at `skip` and without subscribers whose object is gone.
    std::shared_ptr<List> LiveCopy(std::size_t skip) const {
        auto next = std::make_shared<List>();
        if (!_subscribers) return next;
        for (std::size_t i = 0; i < _subscribers->size(); ++i) {
            const Subscriber& subscriber = (*_subscribers)[i];
            if (i != skip && subscriber.IsLive()) next->push_back(subscriber);
        }
        return next;
    }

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
