/*
 * Starts tweens that move or scale a transform. Each function finds the Tweens service through the
 * transform's world and gives it a getter, a setter, the end value and the duration, then names
 * the transform as the tween's target. The lambdas hold a handle instead of the reference
 * parameter, since they are kept after the function returns.
 */
#include "engine/tween/shortcuts.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

Tweens& Service(Transform& transform) { return transform.GetObject().GetWorld().GetServices().Get<Tweens>(); }

}  // namespace

Tween TweenPosition(Transform& transform, Vector3 to, float duration) {
    Ref<Transform> t = &transform;
    return Service(transform)
        .To([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration)
        .SetTarget(Ref<Object>(t));
}

// Rereads the whole position at each write and replaces only z, so x and y keep what other code
// gave them meanwhile.
Tween TweenPositionZ(Transform& transform, float to, float duration) {
    Ref<Transform> t = &transform;
    return Service(transform)
        .To([t] { return t->Position().z; },
            [t](float z) {
                Vector3 p = t->Position();
                p.z = z;
                t->SetPosition(p);
            },
            to, duration)
        .SetTarget(Ref<Object>(t));
}

// The axis indexes the vector directly, so it must be 0, 1 or 2. Tweens on different axes can run
// together, as each write leaves the other two components alone.
Tween TweenLocalAxis(Transform& transform, int axis, float to, float duration) {
    Ref<Transform> t = &transform;
    return Service(transform)
        .To([t, axis] { return t->LocalPosition()[axis]; },
            [t, axis](float value) {
                Vector3 p = t->LocalPosition();
                p[axis] = value;
                t->SetLocalPosition(p);
            },
            to, duration)
        .SetTarget(Ref<Object>(t));
}

Tween TweenLocalPosition(Transform& transform, Vector3 to, float duration) {
    Ref<Transform> t = &transform;
    return Service(transform)
        .To([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to, duration)
        .SetTarget(Ref<Object>(t));
}

Tween TweenLocalScale(Transform& transform, Vector3 to, float duration) {
    Ref<Transform> t = &transform;
    return Service(transform)
        .To([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration)
        .SetTarget(Ref<Object>(t));
}

}  // namespace engine
