/*
 * Puts the tree and a plain vector through the same steps and compares them after each one.
 * `inserted` holds the live elements in the order they went in, and Expected sorts a copy of it as
 * the model answer. The comparison is by pointer, so two elements of equal score in the wrong
 * order count as a difference.
 */
#include "framework/core/testunits/BinarySearchTreeTest.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/text/Text.h"

namespace Ostra {

namespace {

using IntWrap = BinarySearchTreeTest::IntWrap;
using Tree = SCBinarySearchTree<IntWrap*>;

// What the tree should give: the elements in the order they went in, sorted
// stably by score.
std::vector<IntWrap*> Expected(std::vector<IntWrap*> inOrderOfInsertion) {
    std::stable_sort(inOrderOfInsertion.begin(), inOrderOfInsertion.end(),
                     [](const IntWrap* a, const IntWrap* b) { return a->value() < b->value(); });
    return inOrderOfInsertion;
}

std::vector<IntWrap*> Visited(const Tree& tree) {
    std::vector<IntWrap*> out;
    tree.Accept([&](IntWrap* w) { out.push_back(w); });
    return out;
}

const char* Order(bool same) { return same ? "in order" : "NOT in order"; }

}  // namespace

void BinarySearchTreeTest::StartTest() {
    WriteBegin("BinarySearchTreeTest");
    std::mt19937 random(m_Seed);
    // Both ends are included: with kCount 20 the values run from 0 to 5, so twenty elements must
    // share six scores.
    std::uniform_int_distribution<int32_t> pick(0, kCount / 4);
    // Owns the elements, as the tree is given plain pointers. Removed ones stay alive here and can
    // be inserted again.
    std::vector<std::unique_ptr<IntWrap>> owned;
    std::vector<IntWrap*> inserted;
    Tree tree;
    for (int32_t i = 0; i < kCount; ++i) {
        owned.push_back(std::make_unique<IntWrap>(pick(random)));
        inserted.push_back(owned.back().get());
        tree.Insert(inserted.back());
    }
    WriteLine(Hostrun::Text::Format("Inserted {0}, visited {1}", inserted.size(),
                                    Order(Visited(tree) == Expected(inserted))));

    // Every third element, the root among them, then one that is not there.
    std::vector<IntWrap*> removed;
    // Takes indices 0, 3 and so on up to 18: 7 of the 20 go and 13 stay.
    for (size_t i = 0; i < inserted.size(); i += 3) removed.push_back(inserted[i]);
    for (IntWrap* w : removed) {
        tree.Remove(w);
        std::erase(inserted, w);
    }
    // Score 0 is within the picked range, so a real element may have the same score. Removing that
    // one instead would make the comparison fail.
    IntWrap stranger(0);
    tree.Remove(&stranger);
    WriteLine(Hostrun::Text::Format("Removed {0}, {1} left {2}", removed.size(), inserted.size(),
                                    Order(Visited(tree) == Expected(inserted))));

    // These go to the end of the model, so each must now come after the elements of equal score
    // that had stayed.
    for (IntWrap* w : removed) {
        tree.Insert(w);
        inserted.push_back(w);
    }
    WriteLine(Hostrun::Text::Format("Inserted {0} again, visited {1}", removed.size(),
                                    Order(Visited(tree) == Expected(inserted))));

    std::vector<IntWrap*> walked;
    for (auto it = tree.Iterator(); it.HasNext();) walked.push_back(it.Next());
    WriteLine(Hostrun::Text::Format("Iterator walked {0}, {1}", walked.size(), Order(walked == Expected(inserted))));
    WriteEnd("BinarySearchTreeTest");
}

}  // namespace Ostra
