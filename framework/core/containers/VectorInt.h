/*
 * The operators of both structs work component by component through the Wrap helpers in detail,
 * which hold the overflow and zero-divisor rules in one place. Access by index goes through Get
 * and SetAt, which hold the bounds rule; a non-const vector's operator[] returns a ComponentRef
 * that forwards to them.
 */
#pragma once
// Integer vectors (banner positions and other pixel coordinates). Arithmetic
// wraps around at 32 bits instead of overflowing, and a division by 0 gives 0
// in every component, so no input can make these throw or misbehave.
#include <cstdint>
#include <limits>

namespace Ostra {

namespace detail {
// Signed overflow is undefined, while unsigned arithmetic is modulo 2^32, so the sum is taken
// unsigned and converted back: INT32_MAX + 1 gives INT32_MIN.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// The low 32 bits of a product are the same signed or unsigned, so -1 * 5 still gives -5, while
// 65536 * 65536 gives 0.
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// INT32_MIN has no positive counterpart and comes back unchanged.
constexpr int32_t WrapNeg(int32_t a) { return WrapSub(0, a); }
// Truncates toward zero; INT32_MIN / -1 wraps to INT32_MIN.
constexpr int32_t WrapDiv(int32_t a, int32_t d) {
    if (d == 0) return 0;
    // The quotient INT32_MIN / -1 does not fit in 32 bits, and the plain division would be
    // undefined. With 0 and -1 handled, the division below cannot overflow; -7 / 2 gives -3.
    if (d == -1) return WrapNeg(a);
    return a / d;
}

// One component of a vector by index, for reading and writing: an index
// outside the vector reads 0 and writes nothing.
template <class V>
class ComponentRef {
public:
    // Keeps a reference to the vector, so it must not outlive it. A ComponentRef stored with auto
    // is no copy of the number: it reads the vector's current value each time it is converted.
    constexpr ComponentRef(V& v, int index) : v_(v), index_(index) {}
    constexpr operator int32_t() const { return v_.Get(index_); }
    constexpr ComponentRef& operator=(int32_t value) {
        v_.SetAt(index_, value);
        return *this;
    }

private:
    V& v_;
    int index_;
};
}  // namespace detail

struct Vector2Int {
    int32_t x = 0, y = 0;

    static const Vector2Int zero;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    constexpr void Set(int32_t x_, int32_t y_) {
        x = x_;
        y = y_;
    }
    // 0 is x, 1 is y; any other index reads 0 and writes nothing.
    constexpr int32_t Get(int index) const { return index == 0 ? x : index == 1 ? y : 0; }
    constexpr void SetAt(int index, int32_t value) {
        if (index == 0) x = value;
        else if (index == 1) y = value;
    }
    constexpr int32_t operator[](int index) const { return Get(index); }
    // Chosen for a non-const vector, so that v[1] = 5 reaches SetAt; a plain int32_t& would have
    // nothing to refer to for an index such as 2.
    constexpr detail::ComponentRef<Vector2Int> operator[](int index) { return {*this, index}; }

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y)};
    }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {detail::WrapNeg(a.x), detail::WrapNeg(a.y)}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y)};
    }
    // Forwards to the operator below, so both operand orders wrap alike.
    friend constexpr Vector2Int operator*(int32_t d, Vector2Int a) { return a * d; }
    friend constexpr Vector2Int operator*(Vector2Int a, int32_t d) {
        return {detail::WrapMul(a.x, d), detail::WrapMul(a.y, d)};
    }
    friend constexpr Vector2Int operator/(Vector2Int a, int32_t d) {
        return {detail::WrapDiv(a.x, d), detail::WrapDiv(a.y, d)};
    }
    // Compares every component; C++20 derives != from it.
    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
};
// Defined after the struct because a constexpr object needs the complete type; inline lets each
// source file that includes the header share one definition.
inline constexpr Vector2Int Vector2Int::zero{0, 0};

struct Vector3Int {
    int32_t x = 0, y = 0, z = 0;

    static const Vector3Int zero;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}

    constexpr void Set(int32_t x_, int32_t y_, int32_t z_) {
        x = x_;
        y = y_;
        z = z_;
    }
    // 0 is x, 1 is y, 2 is z; any other index reads 0 and writes nothing.
    constexpr int32_t Get(int index) const { return index == 0 ? x : index == 1 ? y : index == 2 ? z : 0; }
    // The chain has no final else, which is what makes a write to index 3 or -1 do nothing.
    constexpr void SetAt(int index, int32_t value) {
        if (index == 0) x = value;
        else if (index == 1) y = value;
        else if (index == 2) z = value;
    }
    constexpr int32_t operator[](int index) const { return Get(index); }
    constexpr detail::ComponentRef<Vector3Int> operator[](int index) { return {*this, index}; }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y), detail::WrapAdd(a.z, b.z)};
    }
    friend constexpr Vector3Int operator-(Vector3Int a) {
        return {detail::WrapNeg(a.x), detail::WrapNeg(a.y), detail::WrapNeg(a.z)};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y), detail::WrapSub(a.z, b.z)};
    }
    friend constexpr Vector3Int operator*(int32_t d, Vector3Int a) { return a * d; }
    friend constexpr Vector3Int operator*(Vector3Int a, int32_t d) {
        return {detail::WrapMul(a.x, d), detail::WrapMul(a.y, d), detail::WrapMul(a.z, d)};
    }
    // Each component truncates by itself: (-7, 7, 1) / 2 gives (-3, 3, 0).
    friend constexpr Vector3Int operator/(Vector3Int a, int32_t d) {
        return {detail::WrapDiv(a.x, d), detail::WrapDiv(a.y, d), detail::WrapDiv(a.z, d)};
    }
    friend constexpr bool operator==(Vector3Int, Vector3Int) = default;
};
inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};

}  // namespace Ostra
