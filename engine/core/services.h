#pragma once
// The services a world's components reach through their world: lent by the runtime (the clock,
// the tweens, physics, the trace), or kept by the world itself (the lists a module keeps of its
// enabled components). A module finds a service by its type without knowing who provides it,
// so no module reaches up into the runtime.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/type_name.h"

namespace engine {

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Lends a service; the lender outlives the world or takes it back first.
    template <class S>
    void Provide(S& service) {
        Slot(Id<S>()) = {&service, nullptr};
    }
    // Takes a lent service back; one lent in its place since stays.
    template <class S>
    void Withdraw(const S* service) {
        const std::size_t id = Id<S>();
        if (id < _slots.size() && _slots[id].service == service) _slots[id] = {};
    }
    // The service, or nullptr when none was provided.
    template <class S>
    S* Find() const {
        const std::size_t id = Id<S>();
        return id < _slots.size() ? static_cast<S*>(_slots[id].service) : nullptr;
    }
    template <class S>
    S& Get() const {
        if (S* service = Find<S>()) return *service;
        throw std::logic_error("this world has no " + std::string(TypeName<S>()) + " service");
    }
    // The world's own S, made on first use and destroyed with the world.
    template <class S>
    S& Local() {
        if (S* service = Find<S>()) return *service;
        auto owned = std::make_shared<S>();
        Slot(Id<S>()) = {owned.get(), owned};
        return *owned;
    }

private:
    struct Entry {
        void* service = nullptr;
        std::shared_ptr<void> owned;
    };
    static std::size_t NextId() {
        static std::size_t next = 0;
        return next++;
    }
    template <class S>
    static std::size_t Id() {
        static const std::size_t id = NextId();
        return id;
    }
    Entry& Slot(std::size_t id) {
        if (id >= _slots.size()) _slots.resize(id + 1);
        return _slots[id];
    }

    std::vector<Entry> _slots;
};

}  // namespace engine
