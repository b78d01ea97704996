#pragma once
// Reusable temporary lists: code that needs a list for the length of one call borrows one,
// and its capacity goes back to the pool afterwards, so steady-state frames allocate nothing.
// Borrowing again while a list is out (a call-in that re-enters) simply gets another one.

#include <utility>
#include <vector>

namespace engine {

template <class T>
class ScratchPool {
public:
    class Lease {
    public:
        explicit Lease(ScratchPool& pool) : _pool(pool) {
            if (!pool._spare.empty()) {
                _items = std::move(pool._spare.back());
                pool._spare.pop_back();
            }
        }
        ~Lease() {
            _items.clear();
            _pool._spare.push_back(std::move(_items));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& operator*() { return _items; }
        std::vector<T>* operator->() { return &_items; }

    private:
        ScratchPool& _pool;
        std::vector<T> _items;
    };

    Lease Borrow() { return Lease(*this); }

private:
    std::vector<std::vector<T>> _spare;
};

}  // namespace engine
