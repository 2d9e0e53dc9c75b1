#pragma once
// A console test unit of the binary search tree: it inserts wrapped random
// integers (scores repeat, to exercise equal scores), visits the tree,
// removes several elements and one absent one, inserts the removed ones
// again and walks the iterator, writing one line per step with whether the
// tree gives its elements by ascending score, equal scores in the order they
// went in, as a stably sorted list of the same steps does. The values change
// with the seed; the lines do not.
#include <cstdint>

#include "framework/core/containers/SCBinarySearchTree.h"
#include "framework/core/testunits/BaseTestUnit.h"

namespace Ostra {

class BinarySearchTreeTest : public BaseTestUnit {
public:
    // An integer that the tree orders by its value.
    class IntWrap : public IBinarySearchTreeElement {
    public:
        explicit IntWrap(int32_t value) : m_Value(value) {}
        float SortScore() const override { return static_cast<float>(m_Value); }
        int32_t value() const { return m_Value; }

    private:
        int32_t m_Value;
    };

    static constexpr int32_t kCount = 20;

    explicit BinarySearchTreeTest(uint32_t seed = 20240501) : m_Seed(seed) {}

    void StartTest() override;

private:
    uint32_t m_Seed;
};

}  // namespace Ostra
