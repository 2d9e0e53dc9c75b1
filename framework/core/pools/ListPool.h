#pragma once
// Empty lists for reuse, one static pool per element type. A recycled list
// keeps its capacity. No limit, no check against recycling a list twice; main
// thread only.
#include <utility>
#include <vector>

namespace Ostra {

template <class T>
class ListPool {
public:
    static std::vector<T> Allocate() {
        if (m_CacheStack.empty()) return {};
        std::vector<T> t = std::move(m_CacheStack.back());
        m_CacheStack.pop_back();
        return t;
    }
    static void Recycle(std::vector<T>&& t) {
        t.clear();
        m_CacheStack.push_back(std::move(t));
    }
    static size_t cachedCount() { return m_CacheStack.size(); }

private:
    static inline std::vector<std::vector<T>> m_CacheStack;
};

}  // namespace Ostra
