#pragma once
// Handles to engine objects. Every scene object and component owns a small liveness block;
// a Ref points at the block, not at the object, so it reads as empty the moment its target
// is destroyed. Fields of components hold Refs, never raw pointers, so nothing ever reaches
// a destroyed object through a field. Single-threaded: the counts are not atomic.

#include <cstdint>
#include <type_traits>

namespace plimble {

class EngineObject;

namespace detail {
struct Liveness {
    EngineObject* target = nullptr;  // null once the object is destroyed
    uint32_t refs = 1;               // the object itself holds one
};
inline void Retain(Liveness* l) {
    if (l) ++l->refs;
}
inline void Release(Liveness* l) {
    if (l && --l->refs == 0) delete l;
}
}  // namespace detail

// The common base of scene objects and components: identity and liveness.
class EngineObject {
public:
    EngineObject() : liveness_(new detail::Liveness{this}) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() { Expire(); }

    // True until the engine destroys the object (Refs to it then read as empty). Expire()
    // lets go of the block as it clears it, so the object need not look inside the block.
    [[nodiscard]] bool IsAlive() const { return liveness_ != nullptr; }

protected:
    // Called by the engine at destruction: every Ref to this object becomes empty now,
    // even if the memory itself is released later in the frame.
    void Expire() {
        if (!liveness_) return;
        liveness_->target = nullptr;
        detail::Release(liveness_);
        liveness_ = nullptr;
    }

private:
    template <class T> friend class Ref;
    detail::Liveness* liveness_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null literal reads as an empty handle
    Ref(T* object) {        // NOLINT: handles are made from live objects freely
        if (object) {
            liveness_ = static_cast<const EngineObject*>(object)->liveness_;
            detail::Retain(liveness_);
        }
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT
    Ref(const Ref& o) : liveness_(o.liveness_) { detail::Retain(liveness_); }
    Ref(Ref&& o) noexcept : liveness_(o.liveness_) { o.liveness_ = nullptr; }
    Ref& operator=(Ref o) noexcept {
        std::swap(liveness_, o.liveness_);
        return *this;
    }
    ~Ref() { detail::Release(liveness_); }

    [[nodiscard]] T* Get() const {
        return liveness_ && liveness_->target ? static_cast<T*>(liveness_->target) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { *this = Ref(); }

    // Same target, or both empty (a destroyed target compares as empty).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    detail::Liveness* liveness_ = nullptr;
};

}  // namespace plimble
