/*
 * Drains the shared pool from a swapped-out batch, so destructors may autorelease meanwhile.
 */
#include "engine/core/Ref.h"

namespace pe {

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

}  // namespace pe
