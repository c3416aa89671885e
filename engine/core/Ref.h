// Intrusive reference counting for scene-graph objects.
//
// Nodes and actions are made by create() functions that hand back an
// autoreleased object: the caller holds a plain pointer, and the object lives
// as long as something retains it (a parent node, the action manager, the
// director). The autorelease pool is drained after every frame and after every
// input event, never in the middle of one, so a plain pointer stays valid for
// the rest of the handler that created it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Assert.h"

namespace pe {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release() {
        PE_ASSERT(refCount_ > 0, "release: this reference is already free; each release needs a retain (or the create() that made it)");
        if (--refCount_ == 0) delete this;
    }
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

// Objects waiting for their creation reference to be dropped.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* r) { objects_.push_back(r); }
    // Releases everything added so far (objects added while draining wait for
    // the next drain).
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

inline Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

// Owning smart pointer for engine code that keeps a Ref alive.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// Hands a new object to the autorelease pool, as every create() does:
// `return autoreleased(new Sprite());`
template <class T>
T* autoreleased(T* t) {
    t->autorelease();
    return t;
}

}  // namespace pe
