#pragma once
// One boxed value for event arguments and other untyped slots.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/scene/Object.h"

namespace Hostrun {

class Boxed {
public:
    using ObjectRef = Handle<Object>;

    Boxed() = default;
    Boxed(bool v) : v_(v) {}
    Boxed(int32_t v) : v_(v) {}
    Boxed(int64_t v) : v_(v) {}
    // Other integers box as int32 when signed and no wider, else as int64.
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, int32_t> &&
                 !std::is_same_v<I, int64_t>)
    Boxed(I v) {
        if constexpr (std::is_signed_v<I> && sizeof(I) <= 4)
            v_ = static_cast<int32_t>(v);
        else
            v_ = static_cast<int64_t>(v);
    }
    Boxed(float v) : v_(v) {}
    Boxed(double v) : v_(v) {}
    Boxed(std::string v) : v_(std::move(v)) {}
    Boxed(std::string_view v) : v_(std::string(v)) {}
    Boxed(const char* v) : v_(std::string(v)) {}
    Boxed(ObjectRef v) : v_(std::move(v)) {}
    template <class T>
        requires std::is_base_of_v<Object, T>
    Boxed(T* obj) : v_(ObjectRef(obj)) {}
    // Any other pointer would silently become a bool.
    template <class T>
        requires(!std::is_base_of_v<Object, T> && !std::is_same_v<std::remove_cv_t<T>, char>)
    Boxed(T*) = delete;
    // Enumerations box as their integer, like every event key.
    template <class E>
        requires std::is_enum_v<E>
    Boxed(E e) : v_(static_cast<int32_t>(e)) {}
    // Anything else is kept by value.
    template <class T>
        requires(!std::is_arithmetic_v<std::decay_t<T>> && !std::is_enum_v<std::decay_t<T>> &&
                 !std::is_convertible_v<T, std::string_view> && !std::is_pointer_v<std::decay_t<T>> &&
                 !std::is_same_v<std::decay_t<T>, Boxed> && !std::is_same_v<std::decay_t<T>, ObjectRef> &&
                 !std::is_same_v<std::decay_t<T>, std::string>)
    static Boxed Of(T&& value) {
        Boxed b;
        b.v_ = std::any(std::forward<T>(value));
        return b;
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    // Exact type test: Is<int32_t>() is false for a boxed int64_t.
    template <class T>
    bool Is() const {
        if constexpr (IsStored<T>()) {
            return std::holds_alternative<T>(v_);
        } else if constexpr (std::is_base_of_v<Object, T>) {
            auto* h = std::get_if<ObjectRef>(&v_);
            return h && dynamic_cast<T*>(h->get());
        } else {
            auto* a = std::get_if<std::any>(&v_);
            return a && a->type() == typeid(T);
        }
    }
    // The value when Is<T>(), else nullptr.
    template <class T>
    const T* TryGet() const {
        if constexpr (IsStored<T>()) {
            return std::get_if<T>(&v_);
        } else {
            auto* a = std::get_if<std::any>(&v_);
            return a ? std::any_cast<T>(a) : nullptr;
        }
    }
    template <class T>
        requires std::is_base_of_v<Object, T>
    T* AsObject() const {
        auto* h = std::get_if<ObjectRef>(&v_);
        return h ? dynamic_cast<T*>(h->get()) : nullptr;
    }
    // The value when Is<T>(), else `fallback`.
    template <class T>
    T As(T fallback = T{}) const {
        const T* p = TryGet<T>();
        return p ? *p : fallback;
    }
    // Invariant text of the value, as a composite format argument prints it:
    // null and an empty handle give "", a handle to a destroyed object "null",
    // a live object its name, a value kept by value its plain type name.
    std::string ToString() const;

    const auto& raw() const { return v_; }

private:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string,
                                 ObjectRef, std::any>;
    template <class T>
    static constexpr bool IsStored() {
        return std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
               std::is_same_v<T, float> || std::is_same_v<T, double> ||
               std::is_same_v<T, std::string> || std::is_same_v<T, ObjectRef>;
    }
    Storage v_;
};

}  // namespace Hostrun
