#include "engine/runtime/tweening.h"

#include "engine/runtime/runtime.h"

namespace engine {

// Needs a live runtime; the reference must not outlive it.
Tweens& RunningTweens() { return Runtime::Current().GetTweens(); }

}  // namespace engine
