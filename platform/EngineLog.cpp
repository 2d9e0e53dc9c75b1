/*
 * Sends each log entry to stderr, if echo is on, and to the registered listeners, from whichever
 * thread writes it. The listener list is never changed in place: adding or removing builds a new
 * list and swaps the shared pointer under the mutex, while Write takes the current pointer and
 * calls the listeners after unlocking. A listener may therefore log, add or remove without
 * deadlock, but one just removed can still get an entry from a Write already under way.
 */
#include "EngineLog.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Hostrun {

namespace {
struct Entry {
    int id;
    bool mainOnly;
    EngineLog::Listener fn;
};
using List = std::vector<Entry>;

struct State {
    std::mutex mutex;  // guards list replacement and the echo stream
    std::shared_ptr<const List> listeners = std::make_shared<List>();
    int nextId = 1;
    std::atomic<bool> echo{true};
    std::atomic<std::thread::id> mainThread{};
};

// Made on first use, so logging also works from the initialisers of other static objects.
State& state() {
    static State s;
    return s;
}

const char* KindName(LogKind k) {
    switch (k) {
        case LogKind::Message: return "";
        case LogKind::Warning: return "[warning] ";
        case LogKind::Error: return "[error] ";
        case LogKind::Exception: return "[exception] ";
        case LogKind::Assert: return "[assert] ";
    }
    return "";
}
}  // namespace

void EngineLog::Write(LogKind kind, std::string_view text, std::string_view stack) {
    State& s = state();
    // Listeners get a reference to this local copy, so one that keeps the entry has to copy it.
    LogEntry entry{kind, std::string(text), std::string(stack)};
    std::shared_ptr<const List> listeners;
    {
        std::lock_guard lock(s.mutex);
        listeners = s.listeners;
        // Printed under the lock so that the text and stack of one entry stay together.
        if (s.echo.load(std::memory_order_relaxed)) {
            std::fprintf(stderr, "%s%.*s\n", KindName(kind), static_cast<int>(text.size()), text.data());
            if (!stack.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
        }
    }
    bool onMain = IsMainThread();
    for (const Entry& e : *listeners)
        if (!e.mainOnly || onMain) e.fn(entry);
}

static int Add(EngineLog::Listener fn, bool mainOnly) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto list = std::make_shared<List>(*s.listeners);
    // Ids count up from 1 and aren't reused, so removing an old id can't hit a newer listener.
    int id = s.nextId++;
    list->push_back({id, mainOnly, std::move(fn)});
    s.listeners = std::move(list);
    return id;
}

int EngineLog::AddListener(Listener listener) { return Add(std::move(listener), false); }
int EngineLog::AddMainThreadListener(Listener listener) { return Add(std::move(listener), true); }

void EngineLog::RemoveListener(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto list = std::make_shared<List>(*s.listeners);
    std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
    s.listeners = std::move(list);
}

void EngineLog::SetEcho(bool on) { state().echo.store(on); }
bool EngineLog::echo() { return state().echo.load(); }

void EngineLog::SetMainThread() { state().mainThread.store(std::this_thread::get_id()); }

bool EngineLog::IsMainThread() {
    auto& main = state().mainThread;
    std::thread::id none{};
    auto self = std::this_thread::get_id();
    // Without SetMainThread, the first thread to ask, or to write an entry, becomes the main one.
    // The exchange lets a single thread win when several ask at once.
    if (main.load() == none) main.compare_exchange_strong(none, self);
    return main.load() == self;
}

}  // namespace Hostrun
