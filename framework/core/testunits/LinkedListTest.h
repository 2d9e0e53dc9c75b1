#pragma once
// A console test unit of the linked list: it fills a list of integers and a
// list of texts with shuffled distinct values, removes by index and by value,
// visits and searches them, and writes one line per step with the list's
// answers and whether the list still holds what a plain vector given the
// same steps holds. The values change with the seed; the lines do not.
#include <cstdint>

#include "framework/core/testunits/BaseTestUnit.h"

namespace Ostra {

class LinkedListTest : public BaseTestUnit {
public:
    // Values per list.
    static constexpr int32_t kCount = 12;

    explicit LinkedListTest(uint32_t seed = 20240501) : m_Seed(seed) {}

    void StartTest() override;

private:
    uint32_t m_Seed;
};

}  // namespace Ostra
