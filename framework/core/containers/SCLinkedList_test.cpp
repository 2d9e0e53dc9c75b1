/*
 * Exercises the linked list and the stack built on it, above all at their ends: empty, head, tail
 * and past the last element. ListOf builds a list in the given order and Items copies it out
 * through Accept, so a removal is judged by both its return value and what is left. A separate
 * test makes a list long enough that destroying it by recursion would exhaust the stack.
 */
#include "framework/core/containers/SCLinkedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ostra {
namespace {

std::vector<int> Items(const SCLinkedList<int>& list) {
    std::vector<int> out;
    list.Accept([&](const int& v) { out.push_back(v); });
    return out;
}

SCLinkedList<int> ListOf(std::initializer_list<int> values) {
    SCLinkedList<int> list;
    for (int v : values) list.InsertTail(v);
    // The list cannot be copied, so it leaves by elision or by its move constructor.
    return list;
}

TEST(SCLinkedListTest, Removals) {
    struct Case {
        const char* what;
        std::function<bool(SCLinkedList<int>&)> remove;
        bool result;
        std::vector<int> left;
    };
    // RemoveAt(2) stops at the node before, the first 2, and unlinks 3. RemoveAt(4) stops at the
    // last node, which has no successor, while RemoveAt(5) walks off the end; both give false. The
    // chained && row is true only if all three removals found their value, and the comma in the
    // last row passes on the result of RemoveAt.
    const Case cases[] = {
        {"by value held by the head", [](auto& l) { return l.Remove(1); }, true, {2, 3, 2}},
        {"by value: the first equal one only", [](auto& l) { return l.Remove(2); }, true, {1, 3, 2}},
        {"by value: the tail", [](auto& l) { return l.Remove(3) && l.Remove(2) && l.Remove(2); }, true, {1}},
        {"by missing value", [](auto& l) { return l.Remove(9); }, false, {1, 2, 3, 2}},
        {"at a negative index removes the head", [](auto& l) { return l.RemoveAt(-1); }, true, {2, 3, 2}},
        {"at a middle index", [](auto& l) { return l.RemoveAt(2); }, true, {1, 2, 2}},
        {"at the last index", [](auto& l) { return l.RemoveAt(3); }, true, {1, 2, 3}},
        {"at the count", [](auto& l) { return l.RemoveAt(4); }, false, {1, 2, 3, 2}},
        {"beyond the end", [](auto& l) { return l.RemoveAt(5); }, false, {1, 2, 3, 2}},
        {"the head, then at 0", [](auto& l) { return l.RemoveHead(), l.RemoveAt(0); }, true, {3, 2}},
    };
    for (const Case& c : cases) {
        SCLinkedList<int> list = ListOf({1, 2, 3, 2});
        EXPECT_EQ(c.remove(list), c.result) << c.what;
        EXPECT_EQ(Items(list), c.left) << c.what;
    }

    SCLinkedList<int> empty;
    // The empty check comes before the rule that an index of 0 or less removes the head, hence
    // false here.
    EXPECT_FALSE(empty.RemoveAt(0));
    EXPECT_FALSE(empty.Remove(0));
    empty.RemoveHead();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(SCLinkedListTest, ReadsQueriesAndWalks) {
    SCLinkedList<std::string> list;
    EXPECT_EQ(list.HeadData(), "");
    EXPECT_EQ(list.TailData(), "");
    EXPECT_EQ(list.TailNode(), nullptr);
    EXPECT_FALSE(list.Iterator().HasNext());
    int visits = 0;
    // A lambda is not an IListVisitor, so this picks the std::function overload; the Joiner below
    // covers the other one.
    list.Accept([&](const std::string&) { ++visits; });
    EXPECT_EQ(visits, 0);

    // On an empty list InsertTail sets the head. The list then grows from b to a, b and on to a,
    // b, c.
    list.InsertTail("b");
    list.InsertHead("a");
    list.InsertTail("c");
    EXPECT_EQ(list.HeadData(), "a");
    EXPECT_EQ(list.TailData(), "c");
    EXPECT_EQ(list.Query("c"), 2);
    EXPECT_EQ(list.Query("z"), -1);

    struct Joiner : IListVisitor<std::string> {
        std::string all;
        void Visit(const std::string& s) override { all += s; }
    } joiner;
    list.Accept(joiner);
    EXPECT_EQ(joiner.all, "abc");

    std::string walked;
    for (auto it = list.Iterator(); it.HasNext();) walked += it.Next();
    EXPECT_EQ(walked, "abc");
    auto it = list.Iterator();
    for (int i = 0; i < 3; ++i) it.Next();
    EXPECT_EQ(it.Next(), "");  // exhausted
}

TEST(SCLinkedListTest, LongListsGoWithoutRecursion) {
    SCLinkedList<int> list;
    // InsertHead takes the same time at any length, whereas InsertTail would walk the whole list
    // on each of the 200000 rounds. The first value, 0, therefore ends up at the tail.
    for (int i = 0; i < 200000; ++i) list.InsertHead(i);
    EXPECT_EQ(list.TailData(), 0);
}  // the destructor must not overflow the stack

TEST(SCStackTest, LastInFirstOutWithDefaultsWhenEmpty) {
    SCStack<int> stack;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Pop(), 0);
    EXPECT_EQ(stack.Top(), 0);
    stack.Push(1);
    stack.Push(2);
    EXPECT_EQ(stack.Top(), 2);
    // Top left the element in place, so Pop still returns 2.
    EXPECT_EQ(stack.Pop(), 2);
    EXPECT_EQ(stack.Pop(), 1);
    EXPECT_TRUE(stack.IsEmpty());
}

}  // namespace
}  // namespace Ostra
