// The console test units: each run once, through the entry a developer calls,
// with the lines it writes checked; a fault of a container shows as a changed
// line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/core/testing/TestSupport.h"
#include "framework/core/testunits/BinarySearchTreeTest.h"
#include "framework/core/testunits/LinkedListTest.h"
#include "framework/core/testunits/TestEnter.h"

namespace Ostra {
namespace {

// The standard output's lines while `run` runs.
template <class F>
std::vector<std::string> OutputLines(F run) {
    // The capture is process-wide and ends only when the text is fetched, so calls of OutputLines
    // must not be nested.
    testing::internal::CaptureStdout();
    run();
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    // Output ending in a newline adds no empty last line: "a\nb\n" gives two entries, and no
    // output at all gives an empty vector.
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
}

// The 7 values visited follow from the removals above them: of 12 values, three RemoveAt calls and
// two Remove calls succeed. The int and text lists must write the same nine lines.
const std::vector<std::string> kLinkedListLines = {
    "*********** LinkedListTest Begin **********",
    "int list filled with 12 values, as expected",
    "int list RemoveAt -1: True, as expected",
    "int list RemoveAt 0: True, as expected",
    "int list RemoveAt 4: True, as expected",
    "int list RemoveAt 17: False, as expected",
    "int list Remove the head's value: True, as expected",
    "int list Remove a middle value: True, as expected",
    "int list Remove an absent value: False, as expected",
    "int list visited 7 values in order by visitor and by delegate: True, as expected",
    "int list every value found at its index: True; an absent one at -1, as expected",
    "text list filled with 12 values, as expected",
    "text list RemoveAt -1: True, as expected",
    "text list RemoveAt 0: True, as expected",
    "text list RemoveAt 4: True, as expected",
    "text list RemoveAt 17: False, as expected",
    "text list Remove the head's value: True, as expected",
    "text list Remove a middle value: True, as expected",
    "text list Remove an absent value: False, as expected",
    "text list visited 7 values in order by visitor and by delegate: True, as expected",
    "text list every value found at its index: True; an absent one at -1, as expected",
    "*********** LinkedListTest End **********",
};

// The counts depend on each other: 20 inserted less 7 removed leaves 13, and the 7 inserted again
// give the 20 the iterator walks.
const std::vector<std::string> kTreeLines = {
    "*********** BinarySearchTreeTest Begin **********",
    "Inserted 20, visited in order",
    "Not Find DeleteNode",
    "Removed 7, 13 left in order",
    "Inserted 7 again, visited in order",
    "Iterator walked 20, in order",
    "*********** BinarySearchTreeTest End **********",
};

TEST(TestUnitsTest, TheEntryRunsEachContainersUnit) {
    EXPECT_TRUE(OutputLines([] { TestEnter::Main(); }).empty()) << "its own test is empty";
    EXPECT_EQ(OutputLines([] { TestEnter::TestLinkList(); }), kLinkedListLines);
    EXPECT_EQ(OutputLines([] { TestEnter::TestBinarySearchTree(); }), kTreeLines);

    // The sink must exist before the heap's unit runs, since that unit's lines go to the log and
    // its standard output is expected to stay empty.
    Testing::LogSink log;
    EXPECT_TRUE(OutputLines([] { TestEnter::TestBinaryHeap(); }).empty());
    const std::vector<std::string> heap = log.texts();
    // An assertion that ends the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(heap.empty());
    // Only the last line is compared, which shows that the run reached its end.
    EXPECT_EQ(heap.back(), "## Heap test done");
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 0u);
}

// The values change with the seed, the lines do not: equal scores, heads and
// tails fall elsewhere each time.
TEST(TestUnitsTest, TheLinesHoldWhateverTheValues) {
    // Both units must give the same text for each seed; the seed is printed with a failure so that
    // the run can be repeated.
    for (uint32_t seed : {1u, 2u, 3u, 977u}) {
        EXPECT_EQ(OutputLines([&] { LinkedListTest(seed).StartTest(); }), kLinkedListLines) << seed;
        EXPECT_EQ(OutputLines([&] { BinarySearchTreeTest(seed).StartTest(); }), kTreeLines) << seed;
    }
}

}  // namespace
}  // namespace Ostra
