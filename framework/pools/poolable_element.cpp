/*
 * Lets a copy return or remove itself by passing its own object to its pool; both calls give false
 * once the pool is gone.
 */
#include "framework/pools/poolable_element.h"

#include "framework/pools/pool.h"

namespace tarnel {

void PoolableElement::SetPool(IPool* pool) {
    _pool = pool;
    // The handle tracks the pool's lifetime; a pool that is no engine object leaves it empty, and
    // GetPool then gives nullptr.
    _poolObject = dynamic_cast<engine::Object*>(pool);
}

bool PoolableElement::Return() {
    IPool* pool = GetPool();
    return pool != nullptr && pool->Return(&GetObject());
}

bool PoolableElement::Remove() {
    IPool* pool = GetPool();
    return pool != nullptr && pool->Remove(&GetObject());
}

}  // namespace tarnel
