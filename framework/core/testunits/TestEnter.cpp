/*
 * Hands each call to one unit: the list and tree units are temporaries that live for that call,
 * while the heap's is a static Run given its own default count.
 */
#include "framework/core/testunits/TestEnter.h"

#include "framework/core/testunits/BinarySearchTreeTest.h"
#include "framework/core/testunits/LinkedListTest.h"
#include "framework/core/time/BinaryHeapTestUnit.h"

namespace Ostra {

void TestEnter::Main() { TestEnter().StartTest(); }

void TestEnter::TestBinarySearchTree() { BinarySearchTreeTest().StartTest(); }

void TestEnter::TestLinkList() { LinkedListTest().StartTest(); }

void TestEnter::TestBinaryHeap() { BinaryHeapTestUnit::Run(BinaryHeapTestUnit::kDefaultCount); }

}  // namespace Ostra
