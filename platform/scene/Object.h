#pragma once
// Engine objects (scenits and behaviours) and the handles that see them die.
#include <atomic>
#include <cstdint>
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

class Object {
public:
    Object() : life_(new detail::LifeToken) {}
    // A copy is a new object: it gets its own life.
    Object(const Object& other) : life_(new detail::LifeToken), name_(other.name_) {}
    Object& operator=(const Object& other) {
        name_ = other.name_;
        return *this;
    }
    virtual ~Object() {
        life_->alive.store(false, std::memory_order_release);
        life_->Release();
    }

    const std::string& name() const { return name_; }
    void SetName(std::string_view n) { name_ = n; }
    // Plain class name of the dynamic type, without namespace.
    std::string_view TypeName() const;

    detail::LifeToken* lifeToken() const { return life_; }

protected:
    detail::LifeToken* life_;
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

}  // namespace Hostrun
