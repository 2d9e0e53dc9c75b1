/*
 * Keeps frame listeners in an immutable list that Add and Remove replace by compare-and-swap,
 * while OnFrame walks a snapshot that later changes do not touch.
 */
#include "framework/core/app/AppLoopMgr.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "framework/core/log/Log.h"

namespace Ostra {

void LoopEvent::Add(Run<> listener) {
    if (!listener) return;
    auto old = m_List.load(std::memory_order_acquire);
    std::shared_ptr<const List> next;
    do {
        // Copied afresh on each try, because a failed exchange loads the current list into old.
        auto copy = std::make_shared<List>(*old);
        copy->push_back(listener);
        next = std::move(copy);
    } while (!m_List.compare_exchange_weak(old, next, std::memory_order_acq_rel, std::memory_order_acquire));
}

void LoopEvent::Remove(const Run<>& listener) {
    auto old = m_List.load(std::memory_order_acquire);
    std::shared_ptr<const List> next;
    do {
        auto at = std::find(old->rbegin(), old->rend(), listener);
        if (at == old->rend()) return;
        auto copy = std::make_shared<List>(*old);
        // The last equal listener goes: for [a, b, a] and a, the distance is 3, so index 2 is
        // erased.
        copy->erase(copy->begin() + (std::distance(at, old->rend()) - 1));
        next = std::move(copy);
    } while (!m_List.compare_exchange_weak(old, next, std::memory_order_acq_rel, std::memory_order_acquire));
}

void AppLoopMgr::OnFrame() {
    auto list = onUpdate.snapshot();
    if (list->empty()) return;
    // One try spans the whole loop, so a listener that throws is logged and those after it are
    // skipped in this frame.
    try {
        for (const Run<>& listener : *list) listener();
    } catch (...) {
        Log::e(std::current_exception());
    }
}

}  // namespace Ostra
