/*
 * Removal moves the element out before its slot is erased and keeps the order of the rest; Shuffle
 * builds on it by draining the list through random removals, one draw per element.
 */
#pragma once
// Taking elements out of lists, and shuffling with the runtime's seeded random source.

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/runtime/random.h"

namespace tarnel {

class ListExtensions {
public:
    // std::out_of_range for a bad index.
    template <class T>
    static T GetAndRemove(std::vector<T>& list, int index) {
        // A negative index becomes a huge unsigned one, so at() throws before anything is changed.
        T element = std::move(list.at(static_cast<std::size_t>(index)));
        list.erase(list.begin() + index);
        return element;
    }
    template <class T>
    static T GetLastAndRemove(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("List is empty");
        T element = std::move(list.back());
        list.pop_back();
        return element;
    }
    template <class T>
    static T GetRandomAndRemove(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("List is empty");
        return GetAndRemove(list, engine::Random::Range(0, static_cast<int32_t>(list.size())));
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::vector<T> pending = std::move(list);
        // A moved-from vector has unspecified contents, so it is emptied before the refill.
        list.clear();
        while (!pending.empty()) list.push_back(GetRandomAndRemove(pending));
    }
};

}  // namespace tarnel
