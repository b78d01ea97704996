#pragma once
// A button: a click target on a canvas. A click (from the window's pointer, the autopilot or
// a test calling Click) on a button that is active and enabled, interactable, and under no
// fade group that forbids interaction reaches, in component order, every active and enabled
// component of the button's object that defines OnClick() (audio and haptic buttons). The
// button's own OnClick runs its editor-bound onClick list, then its listeners in the order
// added. Components disabled by an earlier handler of the same click are still called, as
// the set is taken when the click begins; destroyed ones are not.
//
// Listeners added or removed during a click take effect from the next click: the click runs
// over the listeners it started with. A listener, or the editor-bound list, that throws is
// logged naming the button's object and costs the others nothing.

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/callback_list.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"

namespace engine {

class Button final : public Component {
public:
    struct ListenerId {
        uint64_t value = 0;
        friend bool operator==(ListenerId, ListenerId) = default;
    };

    static void Describe(TypeBuilder<Button>& type) {
        type.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
    }

    // A listener removable only by the id returned.
    ListenerId AddListener(std::function<void()> listener);
    // A listener identified by target and method: RemoveListener with the same pair removes it.
    // The target is held by weak handle: once it is destroyed, the listener is skipped.
    template <class T>
        requires std::derived_from<T, Object>
    ListenerId AddListener(T& target, void (T::*method)()) {
        return Add([&target, method] { (target.*method)(); }, Identity::Of(target, method), &target);
    }
    void RemoveListener(ListenerId id);
    // Removes every listener added with this target and method.
    template <class T>
        requires std::derived_from<T, Object>
    void RemoveListener(T& target, void (T::*method)()) {
        RemoveWhere(Identity::Of(target, method));
    }
    void RemoveAllListeners();
    int ListenerCount() const { return _listeners ? static_cast<int>(_listeners->size()) : 0; }

    // Interactable, and no fade group above forbids interaction.
    bool IsInteractable() const;
    bool IsClickable() const { return IsActiveAndEnabled() && IsInteractable(); }
    // Delivers a click; false (and nothing happens) when the button is not clickable.
    bool Click();

    bool interactable = true;
    CallbackList onClick;

private:
    friend struct CallIns;

    struct Identity {
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};

        template <class T, class M>
        static Identity Of(T& target, M method) {
            static_assert(sizeof(M) <= sizeof(Identity::method),
                          "member function pointer larger than expected");
            Identity identity;
            identity.target = &target;
            std::memcpy(identity.method.data(), &method, sizeof(M));
            return identity;
        }
        friend bool operator==(const Identity&, const Identity&) = default;
    };
    struct Listener {
        ListenerId id;
        Identity identity;  // empty for listeners removable by id only
        Ref<const Object> target;  // of a listener with an identity
        std::function<void()> call;
    };
    using ListenerList = std::vector<Listener>;

    void OnClick();
    ListenerId Add(std::function<void()> call, Identity identity, const Object* target);
    void RemoveWhere(const Identity& identity);

    std::shared_ptr<const ListenerList> _listeners;  // replaced, never changed in place
    uint64_t _lastId = 0;
};

}  // namespace engine
