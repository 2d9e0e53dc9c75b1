#pragma once
// Events with listeners that are removed by the token their Add returned, so
// UI code never compares function objects:
//
//   auto token = button->onClick.Add([&] { ... });
//   button->onClick.Remove(token);
//
// Listeners run in the order they were added, over a snapshot, so a listener
// may add or remove listeners (removed ones that are still to come in this
// call do not run). A listener that throws is logged and the others still
// run. A copy of a signal has no listeners: copying a scenit does not copy
// who listens to it.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Hostrun {

using ListenerToken = uint64_t;

namespace detail {
void ReportListenerFailure(const char* what);
}

template <class... A>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    // Never 0.
    ListenerToken Add(std::function<void(A...)> listener) {
        if (!listener) return 0;
        auto entry = std::make_shared<Entry>(Entry{++next_, std::move(listener), true});
        list_.push_back(entry);
        return entry->token;
    }
    bool Remove(ListenerToken token) {
        for (auto it = list_.begin(); it != list_.end(); ++it)
            if ((*it)->token == token) {
                (*it)->live = false;
                list_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAll() {
        for (auto& e : list_) e->live = false;
        list_.clear();
    }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

    void operator()(A... args) const {
        auto snapshot = list_;
        for (auto& e : snapshot) {
            if (!e->live) continue;
            try {
                e->fn(args...);
            } catch (const std::exception& ex) {
                detail::ReportListenerFailure(ex.what());
            } catch (...) {
                detail::ReportListenerFailure("an unknown exception");
            }
        }
    }

private:
    struct Entry {
        ListenerToken token;
        std::function<void(A...)> fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> list_;
    ListenerToken next_ = 0;
};

}  // namespace Hostrun
