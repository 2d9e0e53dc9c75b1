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
// The class that declares a member.
template <class M>
struct MemberOwner;
template <class M, class K>
struct MemberOwner<M K::*> {
    using type = K;
};
}  // namespace detail

template <class Sig>
class Delegate;

template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};

// Four words, so that lists of them are dense: the call goes through one
// function pointer, which finds the target in the three words after it. Those
// words are also the identity: the function, or the object and the member
// pointer's bytes. A lambda's callable sits in the first two inline when it is
// small and trivially copyable (else on the heap, beside its manager), and the
// last one is a tag with its id, which alone is a lambda's identity.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Free function: identity is the function.
    Delegate(R (*fn)(A...)) {
        if (!fn) return;
        Put(0, fn);
        invoke_ = &CallFunction;
    }
    // Object and member function: identity is the pair.
    template <class C, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(C* obj, M method) {
        static_assert(sizeof(M) <= 2 * kWord, "member pointer too large for the key");
        Put(0, static_cast<const void*>(obj));
        std::memcpy(data_ + kWord, &method, sizeof(method));
        invoke_ = &CallMember<C, M>;
    }
    // The same pair with the member fixed at compile time, so that a call
    // goes straight to it: Bind<&C::f>(obj) == Delegate(obj, &C::f), and
    // either removes the other.
    template <auto Method, class C>
        requires std::is_member_function_pointer_v<decltype(Method)>
    static Delegate Bind(C* obj) {
        Delegate d(obj, Method);
        d.invoke_ = &CallBound<C, Method>;
        return d;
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
        uint64_t tag = kLambdaTag;
        if constexpr (kFitsInline<T>) {
            ::new (static_cast<void*>(data_)) T(std::forward<F>(f));
            invoke_ = &CallInline<T>;
        } else {
            Put(0, new T(std::forward<F>(f)));
            Put(1, &ManageHeap<T>);
            invoke_ = &CallHeap<T>;
            tag |= kOwnsHeap;
        }
        Put(2, tag | detail::NextDelegateId());
    }

    Delegate(const Delegate& other) : invoke_(other.invoke_) {
        std::memcpy(data_, other.data_, sizeof(data_));
        if (Owns()) Put(0, Manager()(Op::Copy, Target()));
    }
    Delegate(Delegate&& other) noexcept : invoke_(other.invoke_) {
        std::memcpy(data_, other.data_, sizeof(data_));
        other.Release();
    }
    Delegate& operator=(const Delegate& other) {
        if (this != &other) *this = Delegate(other);
        return *this;
    }
    Delegate& operator=(Delegate&& other) noexcept {
        if (this == &other) return *this;
        Destroy();
        invoke_ = other.invoke_;
        std::memcpy(data_, other.data_, sizeof(data_));
        other.Release();
        return *this;
    }
    ~Delegate() { Destroy(); }

    // Calling an empty delegate throws std::bad_function_call.
    R operator()(A... a) const { return invoke_(*this, std::forward<A>(a)...); }
    explicit operator bool() const { return invoke_ != &CallEmpty; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        const uint64_t tag = a.Tag();
        if (tag != b.Tag() || static_cast<bool>(a) != static_cast<bool>(b)) return false;
        return IsLambda(tag) || std::memcmp(a.data_, b.data_, 2 * kWord) == 0;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a; }

    // For lists that drop a listener while it may be running: from now on a
    // call does nothing, the target stays alive until the delegate goes, and
    // the delegate counts as set whatever it was.
    void Mute()
        requires std::is_void_v<R>
    {
        invoke_ = &CallNothing;
    }
    bool muted() const
        requires std::is_void_v<R>
    {
        return invoke_ == &CallNothing;
    }

private:
    // The third word of a lambda: top bits 1000, which no member pointer's
    // this-adjustment has (it would be below -2^62 bytes), then whether the
    // callable is on the heap, then the id.
    static constexpr size_t kWord = sizeof(uint64_t);
    static constexpr uint64_t kLambdaTag = uint64_t{1} << 63;
    static constexpr uint64_t kKindMask = uint64_t{0xF} << 60;
    static constexpr uint64_t kOwnsHeap = uint64_t{1} << 59;
    static constexpr bool IsLambda(uint64_t tag) { return (tag & kKindMask) == kLambdaTag; }

    enum class Op { Copy, Destroy };
    using Invoker = R (*)(const Delegate&, A...);
    using HeapManager = void* (*)(Op, void* target);

    template <class T>
    static constexpr bool kFitsInline = sizeof(T) <= 2 * kWord && alignof(T) <= kWord &&
                                        std::is_trivially_copyable_v<T>;

    [[noreturn]] static R CallEmpty(const Delegate&, A...) { throw std::bad_function_call(); }
    static R CallNothing(const Delegate&, A...) {}
    static R CallFunction(const Delegate& d, A... a) {
        return d.template Get<R (*)(A...)>(0)(std::forward<A>(a)...);
    }
    template <class C, class M>
    static R CallMember(const Delegate& d, A... a) {
        M method;
        std::memcpy(&method, d.data_ + kWord, sizeof(M));
        C* obj = static_cast<C*>(const_cast<void*>(d.template Get<const void*>(0)));
        return (obj->*method)(std::forward<A>(a)...);
    }
    template <class C, auto Method>
    static R CallBound(const Delegate& d, A... a) {
        C* obj = static_cast<C*>(const_cast<void*>(d.template Get<const void*>(0)));
        // Through the class that declares the member: the base's offset is
        // applied to a pointer, not folded into an access that GCC takes for
        // a type pun (-Wstrict-aliasing) when the member is a second base's.
        using Declaring = typename detail::MemberOwner<decltype(Method)>::type;
        Declaring* self = obj;
        return (self->*Method)(std::forward<A>(a)...);
    }
    template <class T>
    static R CallInline(const Delegate& d, A... a) {
        T& f = *std::launder(reinterpret_cast<T*>(const_cast<unsigned char*>(d.data_)));
        return static_cast<R>(f(std::forward<A>(a)...));
    }
    template <class T>
    static R CallHeap(const Delegate& d, A... a) {
        return static_cast<R>((*static_cast<T*>(d.Target()))(std::forward<A>(a)...));
    }
    template <class T>
    static void* ManageHeap(Op op, void* target) {
        if (op == Op::Copy) return new T(*static_cast<const T*>(target));
        delete static_cast<T*>(target);
        return nullptr;
    }

    template <class T>
    void Put(int word, T value) {
        static_assert(sizeof(T) == kWord);
        std::memcpy(data_ + word * kWord, &value, kWord);
    }
    template <class T>
    T Get(int word) const {
        T value;
        std::memcpy(&value, data_ + word * kWord, kWord);
        return value;
    }
    void* Target() const { return Get<void*>(0); }
    HeapManager Manager() const { return Get<HeapManager>(1); }
    uint64_t Tag() const { return Get<uint64_t>(2); }
    bool Owns() const { return IsLambda(Tag()) && (Tag() & kOwnsHeap); }
    // A moved-from delegate is empty and owns nothing; it keeps its identity
    // words, as it always has.
    void Release() {
        invoke_ = &CallEmpty;
        if (Owns()) Put(2, Tag() & ~kOwnsHeap);
    }
    void Destroy() {
        if (Owns()) Manager()(Op::Destroy, Target());
        Release();
    }

    Invoker invoke_ = &CallEmpty;
    alignas(uint64_t) unsigned char data_[3 * sizeof(uint64_t)] = {};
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
