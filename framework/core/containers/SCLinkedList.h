#pragma once
// A singly linked list and the stack over it. The list keeps neither a count
// nor a tail pointer: TailNode, TailData and InsertTail walk the whole list.
// Reads of an empty list or stack give T's default value. An iterator is good
// until the list changes. Caller's thread, no locks.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace Ostra {

// Walks a sequence once: Next returns the next element and moves past it.
template <class T>
class Iterator {
public:
    virtual ~Iterator() = default;
    virtual bool HasNext() const = 0;
    // T's default value once nothing is left.
    virtual T Next() = 0;
};

template <class T>
class IListVisitor {
public:
    virtual ~IListVisitor() = default;
    virtual void Visit(const T& data) = 0;
};

template <class T>
using ListVisitorDelegate = std::function<void(const T&)>;

template <class T>
class ListNode {
public:
    explicit ListNode(T data) : m_Data(std::move(data)) {}
    const T& Data() const { return m_Data; }
    T& Data() { return m_Data; }
    ListNode* Next() const { return m_Next.get(); }

private:
    template <class>
    friend class SCLinkedList;
    T m_Data;
    std::unique_ptr<ListNode> m_Next;
};

template <class T>
class SCLinkedList {
public:
    using Node = ListNode<T>;

    class LinkedListIterator final : public Ostra::Iterator<T> {
    public:
        explicit LinkedListIterator(const Node* head) : m_Next(head) {}
        bool HasNext() const override { return m_Next != nullptr; }
        T Next() override {
            if (!m_Next) return T{};
            const Node* node = std::exchange(m_Next, m_Next->Next());
            return node->Data();
        }

    private:
        const Node* m_Next;  // the node after the current position
    };

    SCLinkedList() = default;
    SCLinkedList(const SCLinkedList&) = delete;
    SCLinkedList& operator=(const SCLinkedList&) = delete;
    SCLinkedList(SCLinkedList&&) noexcept = default;
    SCLinkedList& operator=(SCLinkedList&& other) noexcept {
        Clear();
        m_HeadNode = std::move(other.m_HeadNode);
        return *this;
    }
    ~SCLinkedList() { Clear(); }

    Node* HeadNode() const { return m_HeadNode.get(); }
    Node* TailNode() const {
        Node* node = m_HeadNode.get();
        while (node && node->Next()) node = node->Next();
        return node;
    }
    T HeadData() const { return m_HeadNode ? m_HeadNode->Data() : T{}; }
    T TailData() const {
        Node* tail = TailNode();
        return tail ? tail->Data() : T{};
    }
    bool IsEmpty() const { return !m_HeadNode; }

    void InsertHead(T data) {
        auto node = std::make_unique<Node>(std::move(data));
        node->m_Next = std::move(m_HeadNode);
        m_HeadNode = std::move(node);
    }
    void InsertTail(T data) {
        Node* tail = TailNode();
        (tail ? tail->m_Next : m_HeadNode) = std::make_unique<Node>(std::move(data));
    }
    void RemoveHead() {
        if (m_HeadNode) m_HeadNode = std::move(m_HeadNode->m_Next);
    }
    // An index of 0 or less removes the head; false for an empty list or one
    // shorter than the index.
    bool RemoveAt(int32_t index) {
        if (!m_HeadNode) return false;
        if (index <= 0) {
            RemoveHead();
            return true;
        }
        Node* before = m_HeadNode.get();
        for (int32_t i = 1; i < index && before; ++i) before = before->Next();
        if (!before || !before->m_Next) return false;
        before->m_Next = std::move(before->m_Next->m_Next);
        return true;
    }
    // Unlinks the first element equal to `data`.
    bool Remove(const T& data) {
        for (std::unique_ptr<Node>* link = &m_HeadNode; *link; link = &(*link)->m_Next) {
            if ((*link)->m_Data == data) {
                *link = std::move((*link)->m_Next);
                return true;
            }
        }
        return false;
    }
    // Index of the first equal element, -1 when none.
    int32_t Query(const T& data) const {
        int32_t i = 0;
        for (const Node* n = m_HeadNode.get(); n; n = n->Next(), ++i)
            if (n->m_Data == data) return i;
        return -1;
    }

    void Accept(IListVisitor<T>& visitor) const {
        for (const Node* n = m_HeadNode.get(); n; n = n->Next()) visitor.Visit(n->m_Data);
    }
    void Accept(const ListVisitorDelegate<T>& visitor) const {
        if (!visitor) return;
        for (const Node* n = m_HeadNode.get(); n; n = n->Next()) visitor(n->m_Data);
    }

    LinkedListIterator Iterator() const { return LinkedListIterator(m_HeadNode.get()); }

private:
    // Node by node: a recursive unique_ptr chain would overflow the stack on a
    // long list.
    void Clear() {
        while (m_HeadNode) m_HeadNode = std::move(m_HeadNode->m_Next);
    }

    std::unique_ptr<Node> m_HeadNode;
};

template <class T>
class SCStack {
public:
    void Push(T data) { m_List.InsertHead(std::move(data)); }
    // The top element, removed; T's default value when empty.
    T Pop() {
        if (m_List.IsEmpty()) return T{};
        T top = std::move(m_List.HeadNode()->Data());
        m_List.RemoveHead();
        return top;
    }
    T Top() const { return m_List.HeadData(); }
    bool IsEmpty() const { return m_List.IsEmpty(); }

private:
    SCLinkedList<T> m_List;
};

}  // namespace Ostra
