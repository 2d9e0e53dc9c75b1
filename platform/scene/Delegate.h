#pragma once
// Callbacks with identity: two delegates made from the same function, the same
// object and member, or copies of one lambda delegate compare equal, so a
// listener can be removed with the value it was added with.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Hostrun {

namespace detail {
inline uint64_t NextDelegateId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Free function: identity is the function.
    Delegate(R (*fn)(A...)) : fn_(fn) {
        if (fn) SetKey(reinterpret_cast<const void*>(fn), nullptr, 0);
    }
    // Object and member function: identity is the pair.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(C* obj, M method)
        : fn_([obj, method](A... a) -> R { return (obj->*method)(std::forward<A>(a)...); }) {
        SetKey(obj, &method, sizeof(method));
    }
    // Any other callable, captureless lambdas included: identity is this
    // delegate and its copies.
    template <class F>
        requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, Delegate> &&
                 std::is_invocable_r_v<R, F&, A...>)
    Delegate(F&& f) : fn_(std::forward<F>(f)) {
        key_.id = detail::NextDelegateId();
    }

    R operator()(A... a) const { return fn_(std::forward<A>(a)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.key_.object == b.key_.object && a.key_.id == b.key_.id &&
               std::memcmp(a.key_.method, b.key_.method, sizeof(a.key_.method)) == 0 &&
               static_cast<bool>(a.fn_) == static_cast<bool>(b.fn_);
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a.fn_; }

private:
    struct Key {
        const void* object = nullptr;
        uint64_t id = 0;
        unsigned char method[16] = {};
    };
    void SetKey(const void* object, const void* method, size_t size) {
        key_.object = object;
        if (size > sizeof(key_.method)) size = sizeof(key_.method);
        if (method) std::memcpy(key_.method, method, size);
    }

    std::function<R(A...)> fn_;
    Key key_;
};

// A list of delegates invoked in the order they were added.
template <class... A>
class MulticastDelegate {
public:
    using Listener = Delegate<void(A...)>;

    void Add(Listener l) {
        if (l) list_.push_back(std::move(l));
    }
    // Removes the last equal listener, as multicast delegates do.
    bool Remove(const Listener& l) {
        for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
            if (*it == l) {
                list_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    void Clear() { list_.clear(); }
    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }
    // Invokes a snapshot, so listeners may add or remove during the call.
    void operator()(A... a) const {
        auto snapshot = list_;
        for (auto& l : snapshot) l(a...);
    }
    const std::vector<Listener>& listeners() const { return list_; }

private:
    std::vector<Listener> list_;
};

}  // namespace Hostrun
