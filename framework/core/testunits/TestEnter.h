#pragma once
// The console entry of the framework's test units: Main runs this unit's own
// StartTest, which does nothing; the three Test operations each create one
// container's unit and run it (the heap's writes its lines to the log, the
// others to the standard output). Call them from a developer's program; the
// game runs none of them.
#include "framework/core/testunits/BaseTestUnit.h"

namespace Ostra {

class TestEnter : public BaseTestUnit {
public:
    static void Main();

    void StartTest() override {}

    static void TestBinarySearchTree();
    static void TestLinkList();
    static void TestBinaryHeap();
};

}  // namespace Ostra
