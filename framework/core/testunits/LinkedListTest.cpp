/*
 * Runs a linked list and a vector model through the same edits, once with integers and once with
 * strings. ListRun holds both and has a method per step; each method changes the two alike and
 * reports through Line, which walks the list and compares it with the model. The removals come
 * first, so visiting and searching work on a list that has already been relinked.
 */
#include "framework/core/testunits/LinkedListTest.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "framework/core/containers/SCLinkedList.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {

template <class T>
class Recorder final : public IListVisitor<T> {
public:
    void Visit(const T& data) override { seen.push_back(data); }
    std::vector<T> seen;
};

template <class T>
std::vector<T> Walk(const SCLinkedList<T>& list) {
    std::vector<T> out;
    for (auto it = list.Iterator(); it.HasNext();) out.push_back(it.Next());
    return out;
}

const char* Held(bool same) { return same ? "as expected" : "NOT as expected"; }

// One list through the steps, beside a vector given the same steps.
template <class T>
class ListRun {
public:
    // The writer comes in as a function pointer because WriteLine is protected in BaseTestUnit and
    // this class does not derive from it.
    ListRun(std::string name, std::vector<T> values, T absent, void (*write)(std::string_view))
        : m_Name(std::move(name)), m_Absent(std::move(absent)), m_Write(write) {
        // Heads and tails in turn, so both ends are built.
        for (size_t i = 0; i < values.size(); ++i) {
            // Even positions go to the tail and odd ones to the head: a, b, c, d ends up as d, b,
            // a, c.
            if (i % 2 == 0) {
                m_List.InsertTail(values[i]);
                m_Model.push_back(values[i]);
            } else {
                m_List.InsertHead(values[i]);
                m_Model.insert(m_Model.begin(), values[i]);
            }
        }
        Line("filled with {0} values", m_Model.size());
    }

    void RemoveByIndex() {
        // The list of indices is built once, before any removal: with 12 values the last index is
        // 17. The first three calls each take one value, leaving 9, and the last takes none.
        for (const int32_t index : {-1, 0, 4, static_cast<int32_t>(m_Model.size()) + 5}) {
            const bool removed = m_List.RemoveAt(index);
            // The model treats a negative index as the head, so -1 and 0 both remove the first
            // value.
            const size_t at = index <= 0 ? 0 : static_cast<size_t>(index);
            if (at < m_Model.size()) m_Model.erase(m_Model.begin() + static_cast<std::ptrdiff_t>(at));
            Line("RemoveAt {0}: {1}", index, removed);
        }
    }

    void RemoveByValue() {
        // Copies, since the loop erases from the model. With 9 values left the middle one is at
        // index 4; the model must not be empty here.
        const T head = m_Model.front(), middle = m_Model[m_Model.size() / 2];
        for (const T& value : {head, middle, m_Absent}) {
            const bool removed = m_List.Remove(value);
            const auto found = std::find(m_Model.begin(), m_Model.end(), value);
            const char* which = value == head ? "the head's" : value == m_Absent ? "an absent" : "a middle";
            if (found != m_Model.end()) m_Model.erase(found);
            Line("Remove {0} value: {1}", which, removed);
        }
    }

    void Visit() {
        Recorder<T> visitor;
        m_List.Accept(visitor);
        std::vector<T> byDelegate;
        // The same walk through a callable instead of a visitor object; both results must equal
        // the model.
        m_List.Accept(ListVisitorDelegate<T>([&](const T& v) { byDelegate.push_back(v); }));
        Line("visited {0} values in order by visitor and by delegate: {1}", visitor.seen.size(),
             visitor.seen == m_Model && byDelegate == m_Model);
    }

    void Search() {
        bool all = true;
        // Works because the values are distinct: a repeated value could be found at an earlier
        // index than the one being checked.
        for (size_t i = 0; i < m_Model.size(); ++i) all = all && m_List.Query(m_Model[i]) == static_cast<int32_t>(i);
        Line("every value found at its index: {0}; an absent one at {1}", all, m_List.Query(m_Absent));
    }

private:
    template <class... A>
    void Line(std::string_view step, const A&... args) {
        // The step is formatted on its own first, so its {0} and {1} do not clash with the
        // placeholders of the full line below.
        const std::string text = Hostrun::Text::Format(step, args...);
        m_Write(Hostrun::Text::Format("{0} {1}, {2}", m_Name, text, Held(Walk(m_List) == m_Model)));
    }

    std::string m_Name;
    T m_Absent;
    void (*m_Write)(std::string_view);
    SCLinkedList<T> m_List;
    std::vector<T> m_Model;
};

template <class T>
void Steps(ListRun<T> run) {
    run.RemoveByIndex();
    run.RemoveByValue();
    run.Visit();
    run.Search();
}

}  // namespace

void LinkedListTest::StartTest() {
    WriteBegin("LinkedListTest");
    std::mt19937 random(m_Seed);
    std::vector<int32_t> numbers(kCount);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), random);
    // The numbers are 0 to 11, so -1 is sure to be absent.
    Steps(ListRun<int32_t>("int list", numbers, -1, &WriteLine));
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::vector<std::string> texts;
    for (int32_t n : numbers) texts.push_back("text" + std::to_string(n));
    // Every text starts with "text", so "absent" matches none of them.
    Steps(ListRun<std::string>("text list", texts, "absent", &WriteLine));
    WriteEnd("LinkedListTest");
}

}  // namespace Ostra
