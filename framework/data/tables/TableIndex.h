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
#include <type_traits>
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

    template <class K, class V>
    std::pair<Entry*, bool> try_emplace(K&& key, V&& value) {
        if ((m_Entries.size() + 1) * 2 > m_Slots.size()) Rehash(std::max<size_t>(16, m_Slots.size() * 2));
        const size_t mask = m_Slots.size() - 1;
        const size_t h = Hash(key);
        const uint32_t tag = Tag(h);
        for (size_t i = Home(h, mask);; i = (i + 1) & mask) {
            Slot& slot = m_Slots[i];
            if (slot.entry == 0) {
                m_Entries.push_back(Entry{Key(std::forward<K>(key)), Value(std::forward<V>(value))});
                slot = Slot{static_cast<uint32_t>(m_Entries.size()), tag};
                if constexpr (std::is_integral_v<Key>) {
                    // Rows mostly number their keys one after another: the
                    // next key's slot is fetched while its row is read.
                    const auto next = static_cast<Key>(static_cast<uint32_t>(m_Entries.back().first) + 1u);
                    __builtin_prefetch(&m_Slots[Home(Hash(next), mask)], 1);
                }
                return {&m_Entries.back(), true};
            }
            if (slot.tag != tag) continue;
            Entry& e = m_Entries[slot.entry - 1];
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
        const size_t h = Hash(key);
        const uint32_t tag = Tag(h);
        for (size_t i = Home(h, mask);; i = (i + 1) & mask) {
            const Slot& slot = m_Slots[i];
            if (slot.entry == 0) return nullptr;
            if (slot.tag != tag) continue;
            const Entry& e = m_Entries[slot.entry - 1];
            if (e.first == key) return &e;
        }
    }
    Entry* end() { return nullptr; }
    const Entry* end() const { return nullptr; }

    size_t size() const { return m_Entries.size(); }
    void clear() {
        m_Entries.clear();
        std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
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
    // The entry's number + 1 (0: free) and bits of its key's hash, so that a
    // probe compares keys only when the bits agree.
    struct Slot {
        uint32_t entry = 0;
        uint32_t tag = 0;
    };

    static size_t Hash(int32_t key) { return static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull; }
    static size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key) * 0x9E3779B97F4A7C15ull; }
    // The high bits of the product are the best mixed.
    static size_t Home(size_t h, size_t mask) { return (h >> 32 ^ h) & mask; }
    static uint32_t Tag(size_t h) { return static_cast<uint32_t>(h >> 32); }

    void Rehash(size_t slots) {
        m_Slots.assign(slots, Slot{});
        const size_t mask = slots - 1;
        for (size_t n = 0; n < m_Entries.size(); ++n) {
            const size_t h = Hash(m_Entries[n].first);
            size_t i = Home(h, mask);
            while (m_Slots[i].entry != 0) i = (i + 1) & mask;
            m_Slots[i] = Slot{static_cast<uint32_t>(n + 1), Tag(h)};
        }
    }

    std::vector<Entry> m_Entries;  // in the order added
    std::vector<Slot> m_Slots;
};

}  // namespace Ostra
