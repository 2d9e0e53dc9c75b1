#pragma once
// Callbacks with identity: two delegates made from the same function, the same
// object and member, or copies of one lambda delegate compare equal, so a
// listener can be removed with the value it was added with.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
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

template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

// A call goes through one function pointer, which finds the callable in the
// delegate itself: an object and member are kept in the identity key, small
// callables inline, larger ones on the heap.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Free function: identity is the function.
    Delegate(R (*fn)(A...)) {
        if (!fn) return;
        store_.fn = fn;
        invoke_ = &CallFunction;
        SetKey(reinterpret_cast<const void*>(fn), nullptr, 0);
    }
    // Object and member function: identity is the pair.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(C* obj, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method), "member pointer too large for the key");
        SetKey(obj, &method, sizeof(method));
        invoke_ = &CallMember<C, M>;
    }
    // Any other callable, captureless lambdas included: identity is this
    // delegate and its copies. An empty std::function gives an empty delegate.
    template <class F>
        requires(!std::is_pointer_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, Delegate> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
    Delegate(F&& f) {
        using T = std::decay_t<F>;
        static_assert(std::is_copy_constructible_v<T>, "a delegate's callable must be copyable");
        if constexpr (IsStdFunction<T>::value) {
            if (!f) return;
        }
        if constexpr (kFitsInline<T>) {
            ::new (static_cast<void*>(store_.bytes)) T(std::forward<F>(f));
            invoke_ = &CallInline<T>;
            if constexpr (!std::is_trivially_copyable_v<T>) manage_ = &ManageInline<T>;
        } else {
            store_.heap = new T(std::forward<F>(f));
            invoke_ = &CallHeap<T>;
            manage_ = &ManageHeap<T>;
        }
        const uint64_t id[2] = {detail::NextDelegateId(), kLambdaTag};
        std::memcpy(key_.method, id, sizeof(id));
    }

    Delegate(const Delegate& other) : invoke_(other.invoke_), manage_(other.manage_), key_(other.key_) {
        if (manage_) manage_(Op::Copy, store_, const_cast<Storage&>(other.store_));
        else store_ = other.store_;
    }
    Delegate(Delegate&& other) noexcept : invoke_(other.invoke_), manage_(other.manage_), key_(other.key_) {
        if (manage_) manage_(Op::Move, store_, other.store_);
        else store_ = other.store_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }
    Delegate& operator=(const Delegate& other) {
        if (this != &other) *this = Delegate(other);
        return *this;
    }
    Delegate& operator=(Delegate&& other) noexcept {
        if (this == &other) return *this;
        Destroy();
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        key_ = other.key_;
        if (manage_) manage_(Op::Move, store_, other.store_);
        else store_ = other.store_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
        return *this;
    }
    ~Delegate() { Destroy(); }

    // Calling an empty delegate throws std::bad_function_call.
    R operator()(A... a) const {
        if (!invoke_) throw std::bad_function_call();
        return invoke_(*this, std::forward<A>(a)...);
    }
    explicit operator bool() const { return invoke_ != nullptr; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.key_.object == b.key_.object &&
               std::memcmp(a.key_.method, b.key_.method, sizeof(a.key_.method)) == 0 &&
               static_cast<bool>(a) == static_cast<bool>(b);
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a; }

private:
    // The object (or function) and the member pointer's bytes; a lambda's
    // key is its id with no object.
    struct Key {
        const void* object = nullptr;
        unsigned char method[16] = {};
    };
    union Storage {
        R (*fn)(A...);
        void* heap;
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };
    // Never the this-adjustment of a member pointer, so lambda keys and member
    // keys stay apart.
    static constexpr uint64_t kLambdaTag = ~uint64_t{0};
    enum class Op { Copy, Move, Destroy };
    using Invoker = R (*)(const Delegate&, A...);
    using Manager = void (*)(Op, Storage& to, Storage& from);

    template <class T>
    static constexpr bool kFitsInline = sizeof(T) <= sizeof(Storage) && alignof(T) <= alignof(Storage) &&
                                        std::is_nothrow_move_constructible_v<T>;

    static R CallFunction(const Delegate& d, A... a) { return d.store_.fn(std::forward<A>(a)...); }
    template <class C, class M>
    static R CallMember(const Delegate& d, A... a) {
        M method;
        std::memcpy(&method, d.key_.method, sizeof(M));
        C* obj = static_cast<C*>(const_cast<void*>(d.key_.object));
        return (obj->*method)(std::forward<A>(a)...);
    }
    template <class T>
    static R CallInline(const Delegate& d, A... a) {
        T& f = *std::launder(reinterpret_cast<T*>(const_cast<unsigned char*>(d.store_.bytes)));
        return static_cast<R>(f(std::forward<A>(a)...));
    }
    template <class T>
    static R CallHeap(const Delegate& d, A... a) {
        return static_cast<R>((*static_cast<T*>(d.store_.heap))(std::forward<A>(a)...));
    }
    template <class T>
    static void ManageInline(Op op, Storage& to, Storage& from) {
        T* source = std::launder(reinterpret_cast<T*>(from.bytes));
        if (op == Op::Copy) {
            ::new (static_cast<void*>(to.bytes)) T(*source);
        } else if (op == Op::Move) {
            ::new (static_cast<void*>(to.bytes)) T(std::move(*source));
            source->~T();
        } else {
            source->~T();
        }
    }
    template <class T>
    static void ManageHeap(Op op, Storage& to, Storage& from) {
        if (op == Op::Copy) to.heap = new T(*static_cast<const T*>(from.heap));
        else if (op == Op::Move) to.heap = from.heap;
        else delete static_cast<T*>(from.heap);
    }

    void SetKey(const void* object, const void* method, size_t size) {
        key_.object = object;
        if (size > sizeof(key_.method)) size = sizeof(key_.method);
        if (method) std::memcpy(key_.method, method, size);
    }
    void Destroy() {
        if (manage_) manage_(Op::Destroy, store_, store_);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

    Invoker invoke_ = nullptr;
    Manager manage_ = nullptr;
    Storage store_{};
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
