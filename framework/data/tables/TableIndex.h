#pragma once
// A table's rows by key: the entries side by side in one array, found through
// a table of slots by open addressing. Adding a row allocates nothing once
// room is reserved, and a lookup is a probe or two. Keys are int32_t or
// std::string (looked up by view); the first entry of a key stays. Only what
// the table classes need: add, find, count, clear, reserve, swap.
//
// find answers a pointer to the entry, or end() (null) when the key is
// absent; a pointer stays valid until the next add beyond the reserved room.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace Ostra {

template <class Key, class Value>
class TableIndex {
public:
    struct Entry {
        Key first;
        Value second;
    };
    using iterator = Entry*;
    using const_iterator = const Entry*;

    template <class K>
    std::pair<Entry*, bool> try_emplace(K&& key, const Value& value) {
        if ((m_Entries.size() + 1) * 2 > m_Slots.size()) Rehash(std::max<size_t>(16, m_Slots.size() * 2));
        const size_t mask = m_Slots.size() - 1;
        for (size_t i = Home(key, mask);; i = (i + 1) & mask) {
            if (m_Slots[i] == 0) {
                m_Entries.push_back(Entry{Key(std::forward<K>(key)), value});
                m_Slots[i] = static_cast<uint32_t>(m_Entries.size());
                return {&m_Entries.back(), true};
            }
            Entry& e = m_Entries[m_Slots[i] - 1];
            if (e.first == key) return {&e, false};
        }
    }

    template <class K>
    Entry* find(const K& key) {
        return const_cast<Entry*>(std::as_const(*this).find(key));
    }
    template <class K>
    const Entry* find(const K& key) const {
        if (m_Slots.empty()) return nullptr;
        const size_t mask = m_Slots.size() - 1;
        for (size_t i = Home(key, mask);; i = (i + 1) & mask) {
            if (m_Slots[i] == 0) return nullptr;
            const Entry& e = m_Entries[m_Slots[i] - 1];
            if (e.first == key) return &e;
        }
    }
    Entry* end() { return nullptr; }
    const Entry* end() const { return nullptr; }

    size_t size() const { return m_Entries.size(); }
    void clear() {
        m_Entries.clear();
        std::fill(m_Slots.begin(), m_Slots.end(), 0u);
    }
    void reserve(size_t count) {
        m_Entries.reserve(count);
        if (count * 2 > m_Slots.size()) Rehash(std::bit_ceil(count * 2));
    }
    void swap(TableIndex& other) noexcept {
        m_Entries.swap(other.m_Entries);
        m_Slots.swap(other.m_Slots);
    }

private:
    static size_t Hash(int32_t key) { return static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull; }
    static size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key) * 0x9E3779B97F4A7C15ull; }
    template <class K>
    static size_t Home(const K& key, size_t mask) {
        // The high bits of the product are the best mixed.
        const size_t h = Hash(key);
        return (h >> 32 ^ h) & mask;
    }

    void Rehash(size_t slots) {
        m_Slots.assign(slots, 0u);
        const size_t mask = slots - 1;
        for (size_t n = 0; n < m_Entries.size(); ++n) {
            size_t i = Home(m_Entries[n].first, mask);
            while (m_Slots[i] != 0) i = (i + 1) & mask;
            m_Slots[i] = static_cast<uint32_t>(n + 1);
        }
    }

    std::vector<Entry> m_Entries;  // in the order added
    std::vector<uint32_t> m_Slots;  // entry number + 1; 0 is free
};

}  // namespace Ostra
