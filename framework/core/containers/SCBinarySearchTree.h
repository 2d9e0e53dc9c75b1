#pragma once
// An unbalanced binary search tree ordered by each element's SortScore();
// equal scores go to the right, so elements of one score are visited in the
// order they were inserted. Visits and the iterator go from the lowest score
// up.
//
// Elements are either pointer-like (a raw or smart pointer to something with
// SortScore(), compared by identity; a null one is refused) or values with
// SortScore() and ==. The iterator is good until the tree changes. Caller's
// thread, no locks.
#include <concepts>
#include <cstdint>
#include <functional>
#include <iostream>
#include <span>
#include <stdexcept>
#include <utility>

#include "framework/core/containers/SCLinkedList.h"

namespace Ostra {

class IBinarySearchTreeElement {
public:
    virtual ~IBinarySearchTreeElement() = default;
    virtual float SortScore() const = 0;
};

namespace detail {
template <class T>
concept PointerLikeElement = requires(const T& t) {
    { t == nullptr } -> std::convertible_to<bool>;
    { t->SortScore() } -> std::convertible_to<float>;
};
template <class T>
concept ValueElement = requires(const T& t) {
    { t.SortScore() } -> std::convertible_to<float>;
};
}  // namespace detail

template <class T>
concept BinarySearchTreeElement = detail::PointerLikeElement<T> || detail::ValueElement<T>;

template <BinarySearchTreeElement T>
class SCBinarySearchTree {
public:
    enum class eNodeType : int32_t { kLeft = 0, kRight = 1, kRoot = 2 };

    class Node {
    public:
        Node* LeftChild() const { return m_Left; }
        Node* RightChild() const { return m_Right; }
        Node* Parent() const { return m_Parent; }
        eNodeType NodeType() const { return m_NodeType; }
        const T& Data() const { return m_Data; }
        float SortScore() const { return ScoreOf(m_Data); }
        bool IsLeaf() const { return !m_Left && !m_Right; }

    private:
        friend class SCBinarySearchTree;
        Node(T data, Node* parent, eNodeType type) : m_Parent(parent), m_NodeType(type), m_Data(std::move(data)) {}
        Node* m_Left = nullptr;
        Node* m_Right = nullptr;
        Node* m_Parent;
        eNodeType m_NodeType;
        T m_Data;
    };

    using DataVisitor = std::function<void(const T&)>;

    // In-order walk with an explicit stack: the left spine is pushed, popped,
    // visited, then the walk goes on with the right child.
    class BinarySearchTreeIterator final : public Ostra::Iterator<T> {
    public:
        explicit BinarySearchTreeIterator(Node* head) : m_Current(head) {}
        bool HasNext() const override { return m_Current || !m_Stack.IsEmpty(); }
        // T's default value once nothing is left.
        T Next() override {
            while (m_Current) {
                m_Stack.Push(m_Current);
                m_Current = m_Current->m_Left;
            }
            Node* node = m_Stack.Pop();
            if (!node) return T{};
            m_Current = node->m_Right;
            return node->m_Data;
        }

    private:
        Node* m_Current;
        SCStack<Node*> m_Stack;
    };

    SCBinarySearchTree() = default;
    SCBinarySearchTree(const SCBinarySearchTree&) = delete;
    SCBinarySearchTree& operator=(const SCBinarySearchTree&) = delete;
    ~SCBinarySearchTree() { Clear(); }

    Node* HeadNode() const { return m_HeadNode; }

    // A null element throws std::invalid_argument.
    void Insert(T data) {
        if (IsMissing(data)) throw std::invalid_argument("BinarySearchTree Not Support Insert Null Object");
        if (!m_HeadNode) {
            m_HeadNode = new Node(std::move(data), nullptr, eNodeType::kRoot);
            return;
        }
        const float score = ScoreOf(data);
        Node* node = m_HeadNode;
        for (;;) {
            Node*& next = score < node->SortScore() ? node->m_Left : node->m_Right;
            if (!next) {
                next = new Node(std::move(data), node, &next == &node->m_Left ? eNodeType::kLeft : eNodeType::kRight);
                return;
            }
            node = next;
        }
    }
    // In array order; a null element throws, leaving the ones before it in.
    void Insert(std::span<const T> dataArray) {
        for (const T& data : dataArray) Insert(data);
    }

    // The node below `head` that holds `data`, following the scores; null when
    // the path ends or `data` is null.
    Node* Find(Node* head, const T& data) const {
        if (IsMissing(data)) return nullptr;
        const float score = ScoreOf(data);
        for (Node* node = head; node;) {
            if (node->m_Data == data) return node;
            node = score < node->SortScore() ? node->m_Left : node->m_Right;
        }
        return nullptr;
    }

    // A node with a right child gives its place to that child and hangs its
    // left subtree under the leftmost node of the right one; a node with only
    // a left child gives its place to it. An element not in the tree writes
    // "Not Find DeleteNode" to the standard output.
    void Remove(const T& data) {
        if (IsMissing(data)) return;
        Node* node = Find(m_HeadNode, data);
        if (!node) {
            std::cout << "Not Find DeleteNode" << std::endl;
            return;
        }
        Node* replacement = node->m_Right ? node->m_Right : node->m_Left;
        if (node->m_Right && node->m_Left) {
            Node* min = GetMinNode(node->m_Right);
            min->m_Left = node->m_Left;
            node->m_Left->m_Parent = min;
            node->m_Left->m_NodeType = eNodeType::kLeft;
        }
        if (replacement) {
            replacement->m_Parent = node->m_Parent;
            replacement->m_NodeType = node->m_NodeType;
        }
        if (!node->m_Parent)
            m_HeadNode = replacement;
        else if (node->m_NodeType == eNodeType::kLeft)
            node->m_Parent->m_Left = replacement;
        else
            node->m_Parent->m_Right = replacement;
        delete node;
    }

    void Accept(const DataVisitor& visitor) const {
        if (!visitor) return;
        for (BinarySearchTreeIterator it(m_HeadNode); it.HasNext();) visitor(it.Next());
    }
    BinarySearchTreeIterator Iterator() const { return BinarySearchTreeIterator(m_HeadNode); }

    // The leftmost node below `head` (`head` itself when it has no left
    // child); null for null.
    static Node* GetMinNode(Node* head) {
        while (head && head->m_Left) head = head->m_Left;
        return head;
    }

private:
    static float ScoreOf(const T& data) {
        if constexpr (detail::PointerLikeElement<T>)
            return static_cast<float>(data->SortScore());
        else
            return static_cast<float>(data.SortScore());
    }
    static bool IsMissing(const T& data) {
        if constexpr (detail::PointerLikeElement<T>)
            return data == nullptr;
        else
            return false;
    }
    // Without recursion: a tree built from sorted input is as deep as it is long.
    void Clear() {
        SCStack<Node*> pending;
        if (m_HeadNode) pending.Push(m_HeadNode);
        while (!pending.IsEmpty()) {
            Node* node = pending.Pop();
            if (node->m_Left) pending.Push(node->m_Left);
            if (node->m_Right) pending.Push(node->m_Right);
            delete node;
        }
        m_HeadNode = nullptr;
    }

    Node* m_HeadNode = nullptr;
};

}  // namespace Ostra
