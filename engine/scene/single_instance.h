#pragma once
// The one instance of a service component (a framework manager, a game service): the copy
// that claims on creation becomes `Instance()` and is lent in its world's registry under its
// own type and the interfaces it names; a second copy is removed as its rules say. The
// component going takes it out of the registry (Instance() then reads empty); its world going
// resets the claim, so a fresh world starts unclaimed.

#include <tuple>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

struct ClaimRules {
    // What makes a later copy a second one.
    enum class Refuse {
        Never,         // the newest copy claims
        WhileAlive,    // while the claimed copy lives
        WhileClaimed,  // once a copy claimed in this world, even after it died
    };
    enum class Removal { Destroy, DestroyImmediate, DeactivateAndDestroy, DestroyComponent };

    Refuse refuse = Refuse::WhileClaimed;
    Removal removal = Removal::Destroy;
    bool keepAcrossScenes = true;
};

template <class T, class... Interfaces>
class SingleInstance {
public:
    static T* Instance() { return _claimed.Get(); }

protected:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance() {
        if (_lentIn != nullptr) std::apply([this](auto*... lent) { (_lentIn->Withdraw(lent), ...); }, _lent);
    }

    // On creation. False when this copy is a second one and was removed; `beforeClaim` runs
    // only for a copy that claims, before it does (a throw leaves nothing claimed).
    template <class Check = void (*)()>
    bool Claim(const ClaimRules& rules, Check&& beforeClaim = [] {}) {
        T& self = static_cast<T&>(*this);
        World& world = self.GetObject().GetWorld();
        if (IsSecond(self, rules.refuse)) {
            Remove(self, world, rules.removal);
            return false;
        }
        beforeClaim();
        _claimed = &self;
        if (_claimedWorld != &world) {
            _claimedWorld = &world;
            world.GetServices().template Local<WorldClaims>().Add(world, &Reset);
        }
        if (rules.keepAcrossScenes) world.DontDestroyOnLoad(self.GetObject());
        Services& services = world.GetServices();
        services.Provide(self);
        (services.Provide(static_cast<Interfaces&>(self)), ...);
        _lentIn = &services;
        _lent = {&self, static_cast<Interfaces*>(&self)...};
        return true;
    }

private:
    // Kept by a world in its registry: the claims made in it, reset when it goes.
    struct WorldClaims {
        WorldClaims() = default;
        WorldClaims(const WorldClaims&) = delete;
        WorldClaims& operator=(const WorldClaims&) = delete;
        ~WorldClaims() {
            if (_world != nullptr) _reset(*_world);
        }
        void Add(const World& world, void (*reset)(const World&)) {
            _world = &world;
            _reset = reset;
        }

    private:
        const World* _world = nullptr;
        void (*_reset)(const World&) = nullptr;
    };

    static bool IsSecond(const T& self, ClaimRules::Refuse refuse) {
        switch (refuse) {
            case ClaimRules::Refuse::Never: return false;
            case ClaimRules::Refuse::WhileAlive: return _claimed.IsAlive() && _claimed.Get() != &self;
            case ClaimRules::Refuse::WhileClaimed: return _claimed.IsAssigned() && _claimed.Get() != &self;
        }
        return false;
    }
    static void Remove(T& self, World& world, ClaimRules::Removal removal) {
        switch (removal) {
            case ClaimRules::Removal::Destroy: world.Destroy(self.GetObject()); break;
            case ClaimRules::Removal::DestroyImmediate: world.DestroyImmediate(self.GetObject()); break;
            case ClaimRules::Removal::DeactivateAndDestroy:
                self.GetObject().SetActive(false);
                world.Destroy(self.GetObject());
                break;
            case ClaimRules::Removal::DestroyComponent: world.Destroy(self); break;
        }
    }
    // A claim made in another world since stays.
    static void Reset(const World& world) {
        if (_claimedWorld != &world) return;
        _claimed = nullptr;
        _claimedWorld = nullptr;
    }

    static inline Ref<T> _claimed;
    static inline const World* _claimedWorld = nullptr;
    Services* _lentIn = nullptr;
    std::tuple<T*, Interfaces*...> _lent{};
};

}  // namespace engine
