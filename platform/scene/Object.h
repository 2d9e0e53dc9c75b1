#pragma once
// Engine objects (scenits and behaviours), the handles that see them die, and
// callbacks guarded by them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Hostrun {

namespace detail {
// Shared between an object and its handles; the object's death flips `alive`,
// the last owner of a reference frees it.
struct LifeToken {
    std::atomic<bool> alive{true};
    std::atomic<uint32_t> refs{1};
    void Retain() { refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};
}  // namespace detail

// What a handle watches: the life of its owner. Engine objects have one; a
// plain class whose callbacks can outlive it derives from it too, so that they
// can be guarded the same way (Guarded, below).
class Lifetime {
public:
    Lifetime() : life_(new detail::LifeToken) {}
    // A copy is a new object: it gets its own life.
    Lifetime(const Lifetime&) : life_(new detail::LifeToken) {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    detail::LifeToken* lifeToken() const { return life_; }

protected:
    // Not deleted through this base: its owner's type says how it dies.
    ~Lifetime() {
        life_->alive.store(false, std::memory_order_release);
        life_->Release();
    }

    detail::LifeToken* life_;
};

class Object : public Lifetime {
public:
    Object() = default;
    Object(const Object& other) : Lifetime(other), name_(other.name_) {}
    Object& operator=(const Object& other) {
        name_ = other.name_;
        return *this;
    }
    virtual ~Object() = default;

    const std::string& name() const { return name_; }
    void SetName(std::string_view n) { name_ = n; }
    // Plain class name of the dynamic type, without namespace.
    std::string_view TypeName() const;

protected:
    std::string name_;
};

// A reference that reads as absent once its object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {
        if (life_) life_->Retain();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& o) : ptr_(o.ptr_), life_(o.life_) {
        if (life_) life_->Retain();
    }
    Handle(const Handle& o) : ptr_(o.ptr_), life_(o.life_) {
        if (life_) life_->Retain();
    }
    Handle(Handle&& o) noexcept : ptr_(o.ptr_), life_(o.life_) {
        o.ptr_ = nullptr;
        o.life_ = nullptr;
    }
    Handle& operator=(Handle o) noexcept {
        std::swap(ptr_, o.ptr_);
        std::swap(life_, o.life_);
        return *this;
    }
    ~Handle() {
        if (life_) life_->Release();
    }

    void Reset() { *this = Handle(); }
    T* get() const {
        return life_ && life_->alive.load(std::memory_order_acquire) ? ptr_ : nullptr;
    }
    // The raw pointer even when dead: null only for an empty handle.
    T* get_unchecked() const { return ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Same object: its life token, which no later object at the same address
    // can share while this handle holds it.
    friend bool operator==(const Handle& a, const Handle& b) { return a.life_ == b.life_; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class Handle;
    T* ptr_ = nullptr;
    detail::LifeToken* life_ = nullptr;
};

// `f` as a callback that can outlive `owner`: it calls f(*owner, args...)
// while the owner lives and does nothing once it is gone (for a behaviour,
// from its destruction at the end of the frame). The one way a stored
// callback reaches its owner; never a captured `this`.
//   button->onClick.Add(Guarded(this, &ExitPanel::OnClickOKButton));
//   timer->Post2Scale(Run<int>(Guarded(this, [](Panel& p, int) { p.Tick(); })), 1);
template <class T, class F>
auto Guarded(T* owner, F f) {
    return [owner = Handle<T>(owner), f = std::move(f)](auto&&... args) {
        if (T* o = owner.get()) std::invoke(f, *o, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace Hostrun
