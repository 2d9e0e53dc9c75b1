/*
 * Checks the tree mainly by its exact shape, not just its visiting order, because a removal can
 * keep the order right and still leave a wrong role or parent link. Fixture builds a tree from a
 * list of ints, Shape turns the nodes into text and Visit collects the values in walking order.
 * Most tests use raw pointers, where elements are told apart by identity; the last one uses a
 * value type, which takes the other branch of the tree's element handling.
 */
#include "framework/core/containers/SCBinarySearchTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Ostra {
namespace {

// The score comes from value, so the numbers in a test decide where a node goes, while two objects
// with the same value remain different elements.
struct IntWrap : IBinarySearchTreeElement {
    explicit IntWrap(int v) : value(v) {}
    float SortScore() const override { return static_cast<float>(value); }
    int value;
};

using Tree = SCBinarySearchTree<IntWrap*>;
using NodeType = Tree::eNodeType;

// The tree as text: "(left value right)", "." for no node, each node's value
// suffixed by its role (L, R, or * for the root), to catch a stale role or
// parent after a removal.
std::string Shape(const Tree::Node* n, const Tree::Node* parent = nullptr) {
    if (!n) return ".";
    // A wrong parent is reported here without ending the walk, so the text is still built and
    // compared by the caller.
    EXPECT_EQ(n->Parent(), parent);
    const char* role = n->NodeType() == NodeType::kRoot ? "*" : n->NodeType() == NodeType::kLeft ? "L" : "R";
    // A leaf prints without dots for its missing children, so a lone 5 gives "5*", while a node
    // with one child shows the gap, as in "(. 5* 7R)".
    if (n->IsLeaf()) return std::to_string(n->Data()->value) + role;
    return "(" + Shape(n->LeftChild(), n) + " " + std::to_string(n->Data()->value) + role + " " +
           Shape(n->RightChild(), n) + ")";
}

std::vector<int> Visit(const Tree& tree) {
    std::vector<int> out;
    tree.Accept([&](IntWrap* w) { out.push_back(w->value); });
    return out;
}

// items owns the elements and the tree holds raw pointers to them. Growth of the vector moves only
// the unique_ptrs, so the pointers already in the tree stay valid. tree is declared last and
// therefore destroyed first.
struct Fixture {
    std::vector<std::unique_ptr<IntWrap>> items;
    Tree tree;
    explicit Fixture(std::initializer_list<int> values) {
        for (int v : values) {
            items.push_back(std::make_unique<IntWrap>(v));
            tree.Insert(items.back().get());
        }
    }
    // Counts in insertion order, not score order: for {5, 3, 8, 3}, at(3) is the second 3.
    IntWrap* at(size_t i) { return items[i].get(); }
};

TEST(SCBinarySearchTreeTest, EqualScoresGoRightAndVisitInOrder) {
    Fixture f{5, 3, 8, 3};
    EXPECT_EQ(Visit(f.tree), (std::vector<int>{3, 3, 5, 8}));
    // The second 3 goes left at 5, then right at the first 3, because 3 < 3 is false.
    EXPECT_EQ(Shape(f.tree.HeadNode()), "((. 3L 3R) 5* 8R)");
    // The two 3s are told apart by identity: the first one is visited first.
    std::vector<IntWrap*> order;
    for (auto it = f.tree.Iterator(); it.HasNext();) order.push_back(it.Next());
    EXPECT_EQ(order[0], f.at(1));
    EXPECT_EQ(order[1], f.at(3));
}

TEST(SCBinarySearchTreeTest, Removals) {
    struct Case {
        const char* what;
        std::initializer_list<int> insert;
        size_t remove;  // index into the inserted items
        const char* shape;
    };
    // In the first row 8 has no left child, so it is its own leftmost node and takes the subtree
    // of 3 directly. In the second row the leftmost node under 8 is 7, so 3 ends up below 7. In
    // the fourth row 4 replaces 3, takes over its left role under 5 and adopts 1.
    const Case cases[] = {
        {"the root: its right child takes its place and adopts the left subtree", {5, 3, 8, 3}, 0,
         "((. 3L 3R) 8* .)"},
        {"the left subtree hangs under the leftmost node of the right one", {5, 3, 8, 7, 9}, 0, "((3L 7L .) 8* 9R)"},
        {"a node with only a left child gives its place to it", {5, 3, 1, 2}, 1, "((. 1L 2R) 5* .)"},
        {"below the root, the right child takes the left role", {5, 3, 1, 4}, 1, "((1L 4L .) 5* .)"},
        {"a right child with only a left child", {5, 8, 7}, 1, "(. 5* 7R)"},
        {"a leaf leaves", {5, 3, 8}, 2, "(3L 5* .)"},
        {"the second of two equal scores", {5, 3, 8, 3}, 3, "(3L 5* 8R)"},
        {"the first of two equal scores", {5, 3, 8, 3}, 1, "(3L 5* 8R)"},
        {"the only node empties the tree", {5}, 0, "."},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh tree, since Remove changes the shape the next row would start
        // from.
        Fixture f(c.insert);
        f.tree.Remove(f.at(c.remove));
        EXPECT_EQ(Shape(f.tree.HeadNode()), c.shape) << c.what;
    }
}

TEST(SCBinarySearchTreeTest, MissingAndAbsentElements) {
    Fixture f{5, 3};
    IntWrap stranger(3);  // the same score as an element, another object
    // The search goes left at 5, meets the stored 3, finds another pointer, goes right on the
    // equal score and runs out of nodes.
    EXPECT_EQ(f.tree.Find(f.tree.HeadNode(), &stranger), nullptr);
    EXPECT_EQ(f.tree.Find(f.tree.HeadNode(), nullptr), nullptr);

    // One capture spans both removals, so the single expected line also proves that the null one
    // is silent.
    testing::internal::CaptureStdout();
    f.tree.Remove(&stranger);
    f.tree.Remove(nullptr);  // ignored, writes nothing
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not Find DeleteNode\n");
    EXPECT_EQ(Visit(f.tree), (std::vector<int>{3, 5}));

    // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
    try {
        f.tree.Insert(nullptr);
        FAIL() << "a null element was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "BinarySearchTree Not Support Insert Null Object");
    }
    // The tree still points to seven when seven goes out of scope before f. That works because the
    // tree's destructor deletes its nodes without dereferencing the elements.
    IntWrap seven(7);
    IntWrap* batch[] = {&seven, nullptr};
    EXPECT_THROW(f.tree.Insert(std::span<IntWrap* const>(batch)), std::invalid_argument);
    EXPECT_EQ(Visit(f.tree), (std::vector<int>{3, 5, 7}));  // the ones before the null are in
}

TEST(SCBinarySearchTreeTest, IteratorAndMinNode) {
    Tree empty;
    EXPECT_FALSE(empty.Iterator().HasNext());
    EXPECT_EQ(empty.Iterator().Next(), nullptr);
    EXPECT_EQ(Tree::GetMinNode(nullptr), nullptr);

    Fixture f{5, 3, 8, 7};
    EXPECT_EQ(Tree::GetMinNode(f.tree.HeadNode())->Data()->value, 3);
    EXPECT_EQ(Tree::GetMinNode(f.tree.HeadNode()->RightChild())->Data()->value, 7);
    auto it = f.tree.Iterator();
    // Uses up 3, 5, 7 and 8; after 8 there is no right child and the stack is empty, so HasNext
    // turns false.
    for (int i = 0; i < 4; ++i) it.Next();
    EXPECT_FALSE(it.HasNext());
    EXPECT_EQ(it.Next(), nullptr);
}

TEST(SCBinarySearchTreeTest, ValueElementsCompareByValue) {
    // Has no comparison with nullptr and no ->, so the tree treats it as a value element: nothing
    // counts as missing, and Find relies on the defaulted ==.
    struct Score {
        float s;
        float SortScore() const { return s; }
        bool operator==(const Score&) const = default;
    };
    SCBinarySearchTree<Score> tree;
    const Score scores[] = {{2}, {0}, {1}, {3}};
    // The array converts to the span overload and goes in from front to back: 2 becomes the root,
    // 0 its left child, 1 the right child of 0, and 3 the right child of 2.
    tree.Insert(scores);
    // A newly made Score{2} matches the stored one by ==. Then 3 becomes the root and takes 0,
    // with 1 below it, as its left subtree.
    tree.Remove(Score{2});
    EXPECT_EQ(tree.HeadNode()->Data().s, 3);
    std::vector<float> left;
    tree.Accept([&](const Score& v) { left.push_back(v.s); });
    EXPECT_EQ(left, (std::vector<float>{0, 1, 3}));
}

}  // namespace
}  // namespace Ostra
