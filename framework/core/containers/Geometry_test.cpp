/*
 * Pins down the edge behaviour of the integer vectors and of the centre-based rectangle. The
 * vector tests expect a defined result where plain int32_t arithmetic has none: overflow wraps,
 * division by zero gives the zero vector, and an index outside the vector reads 0 and drops the
 * write. The rectangle test changes one object step by step, so its later expectations depend on
 * the setters called before them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "framework/core/containers/Rect2D.h"
#include "framework/core/containers/VectorInt.h"

namespace Ostra {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(VectorIntTest, ArithmeticTruncatesAndWrapsInsteadOfFailing) {
    struct Case {
        const char* what;
        Vector2Int got, want;
    };
    // The operators run while this table is built, before the first comparison. In 32 bits kMax *
    // 2 is 2^32 - 2, which leaves -2, and kMin / -1 is 2^31, which wraps back to kMin.
    const Case cases[] = {
        {"division truncates toward zero", Vector2Int(7, -7) / 2, {3, -3}},
        {"division by 0 gives 0", Vector2Int(7, -7) / 0, Vector2Int::zero},
        {"the one overflowing division wraps", Vector2Int(kMin, 6) / -1, {kMin, -6}},
        {"addition wraps", Vector2Int(kMax, 1) + Vector2Int(1, 1), {kMin, 2}},
        {"subtraction wraps", Vector2Int(kMin, 0) - Vector2Int(1, 5), {kMax, -5}},
        {"negation of the least value wraps to itself", -Vector2Int(kMin, 3), {kMin, -3}},
        {"multiplication wraps", Vector2Int(kMax, -4) * 2, {-2, -8}},
        {"the factor may stand on the left", 3 * Vector2Int(1, -2), {3, -6}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    EXPECT_EQ(Vector3Int(7, -7, 9) / 2, Vector3Int(3, -3, 4));
    EXPECT_EQ(Vector3Int(7, -7, 9) / 0, Vector3Int::zero);
    EXPECT_EQ(Vector3Int(kMax, 0, 0) + Vector3Int(1, 0, 0), Vector3Int(kMin, 0, 0));
}

TEST(VectorIntTest, IndexOutsideReadsZeroAndWritesNothing) {
    Vector2Int v(4, 5);
    v[1] = 9;
    v[2] = 100;
    v[-1] = 100;
    EXPECT_EQ(v, Vector2Int(4, 9));
    EXPECT_EQ(int32_t(v[0]), 4);
    EXPECT_EQ(int32_t(v[2]), 0);

    Vector3Int w(1, 2, 3);
    w[2] = 7;
    w[3] = 100;
    EXPECT_EQ(w, Vector3Int(1, 2, 7));
    // std::as_const makes this a read through a const vector, while v above was indexed as a
    // non-const one.
    EXPECT_EQ(std::as_const(w)[3], 0);
}

TEST(Rect2DTest, BoundsFollowEverySetter) {
    Rect2D r(0, 0, 2, 4);
    EXPECT_EQ(r.xMin(), -1);
    EXPECT_EQ(r.xMax(), 1);
    EXPECT_EQ(r.yMin(), -2);
    EXPECT_EQ(r.yMax(), 2);
    EXPECT_TRUE(r.IsInRect(1, 2));  // corner
    EXPECT_TRUE(r.IsInRect(-1, -2));
    EXPECT_FALSE(r.IsInRect(1.01f, 0));
    EXPECT_FALSE(r.IsInRect(0, -2.01f));

    // Moving the centre keeps the width of 2, so x now spans 9 to 11 while y still spans -2 to 2.
    r.x(10);
    EXPECT_EQ(r.xMin(), 9);
    EXPECT_EQ(r.xMax(), 11);
    r.height(1);
    EXPECT_EQ(r.yMin(), -0.5f);
    EXPECT_EQ(r.yMax(), 0.5f);
    // Outside because of x alone: 0 is left of 9, though y = 0 lies between -0.5 and 0.5.
    EXPECT_FALSE(r.IsInRect(0, 0));
    EXPECT_TRUE(r.IsInRect(10, 0.5f));
}

}  // namespace
}  // namespace Ostra
