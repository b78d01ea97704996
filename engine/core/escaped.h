#pragma once
// Exceptions that escape code the engine calls back (a component's call-in, a routine step, a
// tween callback) end that call alone: the engine logs them at error level, naming the call and
// what it belongs to, and goes on with the frame.

#include <string_view>

#include "engine/core/handle.h"

namespace engine {

// Only from inside a catch block. `owner` is what the code belongs to: null when nothing does, or
// when it is gone.
[[gnu::cold]] void LogEscapedException(std::string_view callIn, const Object* owner);

// Runs `call()`, code of `owner`; what escapes it is logged as above. The handle, not the
// object: the call may destroy its owner, and so may an earlier call of the same owner.
template <class F>
void CallGuarded(std::string_view callIn, const Ref<const Object>& owner, F&& call) {
    try {
        call();
    } catch (...) {
        LogEscapedException(callIn, owner.Get());
    }
}

}  // namespace engine
