/*
 * Delivers clicks in two stages: Click passes the click to the object's components that handle it,
 * and the button's own OnClick then runs the bound list and the listeners. Adding or removing a
 * listener builds a new list and swaps it in, so a click in progress keeps walking the list it
 * holds.
 */
#include "engine/ui/button.h"

#include "engine/core/escaped.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/fade_group.h"

namespace engine {

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    return Add(std::move(listener), {}, nullptr);
}

Button::ListenerId Button::Add(std::function<void()> call, Identity identity, const Object* target) {
    auto next = _listeners ? std::make_shared<ListenerList>(*_listeners) : std::make_shared<ListenerList>();
    // Ids start at 1, so a default ListenerId matches no listener.
    const ListenerId id{++_lastId};
    next->push_back({id, identity, target, std::move(call)});
    _listeners = std::move(next);
    return id;
}

void Button::RemoveListener(ListenerId id) {
    if (!_listeners) return;
    auto next = std::make_shared<ListenerList>(*_listeners);
    std::erase_if(*next, [&](const Listener& l) { return l.id == id; });
    _listeners = std::move(next);
}

void Button::RemoveWhere(const Identity& identity) {
    if (!_listeners) return;
    auto next = std::make_shared<ListenerList>(*_listeners);
    std::erase_if(*next,
                  [&](const Listener& l) { return l.identity.target != nullptr && l.identity == identity; });
    _listeners = std::move(next);
}

void Button::RemoveAllListeners() {
    _listeners.reset();
}

bool Button::IsInteractable() const {
    return interactable && FadeGroup::AllowsInteraction(GetObject());
}

bool Button::Click() {
    if (!IsClickable()) return false;
    // Weak handles are collected first, because a handler may add or destroy components while the
    // click is being delivered.
    std::vector<Ref<Component>> handlers;
    for (Component* c : GetObject().Components()) {
        if (c->Type().onClick != nullptr && c->IsActiveAndEnabled()) handlers.emplace_back(c);
    }
    for (const Ref<Component>& handler : handlers) {
        if (Component* c = handler.Get()) CallGuarded("OnClick", *c, [c] { c->Type().onClick(*c); });
    }
    return true;
}

void Button::OnClick() {
    const Ref<const Object> self = this;
    CallGuarded("the onClick list", self, [this] { onClick.Invoke(); });
    // Held for the whole click: a listener that removes itself (or the button's object being
    // destroyed at once) must not free the list being walked.
    const std::shared_ptr<const ListenerList> listeners = _listeners;
    if (!listeners) return;
    for (const Listener& listener : *listeners) {
        // Tested right before each call, so a target destroyed by an earlier listener of the same
        // click is skipped.
        if (listener.identity.target == nullptr || listener.target) {
            CallGuarded("a click listener", self, listener.call);
        }
    }
}

}  // namespace engine
