/*
 * Hands each log entry to the registered listeners on the thread that wrote it, after an optional
 * echo to standard error. The listener list is replaced and not edited: a writer takes the current
 * list under a short lock and walks it unlocked, so listeners may write, add or remove during a
 * call. Since such a list can still hold a listener that has just been removed, each entry carries
 * a removed flag and a count of running calls, which let removal block later calls and wait for
 * current ones.
 */
#include "platform/log/EngineLog.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Hostrun {

namespace {
// Shared between the current list and the older lists that writers still walk, so it outlives its
// removal for as long as one of them holds it.
struct Entry {
    int id;
    bool mainOnly;
    EngineLog::Listener fn;
    bool removed = false;  // guarded by State::callMutex
    int calls = 0;         // running now, on any thread; guarded by State::callMutex
};
using List = std::vector<std::shared_ptr<Entry>>;

struct State {
    std::mutex mutex;  // guards list replacement and the echo stream
    std::shared_ptr<const List> listeners = std::make_shared<List>();
    int nextId = 1;
    std::atomic<bool> echo{true};
    std::atomic<std::thread::id> mainThread{};
    std::mutex callMutex;
    std::condition_variable callEnded;
};

// Built on first use, so code that logs during static initialisation finds it ready.
State& state() {
    static State s;
    return s;
}

// The listeners this thread is inside, innermost last.
thread_local std::vector<const Entry*> t_running;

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

// Runs one listener unless it was removed, counted so that removal can wait.
void Call(State& s, Entry& e, const LogEntry& entry) {
    {
        // The check and the count share one lock. A removal therefore either sees this call
        // counted and waits for it, or has set the flag first and the call does not start.
        std::lock_guard lock(s.callMutex);
        if (e.removed) return;
        ++e.calls;
    }
    // A destructor does the counting down so that a listener that throws is uncounted too;
    // otherwise its removal would wait forever.
    struct Done {
        State& s;
        Entry& e;
        ~Done() {
            t_running.pop_back();
            std::lock_guard lock(s.callMutex);
            --e.calls;
            s.callEnded.notify_all();
        }
    } done{s, e};
    t_running.push_back(&e);
    e.fn(entry);
}
}  // namespace

void EngineLog::Write(LogKind kind, std::string_view text, std::string_view stack) {
    State& s = state();
    LogEntry entry{kind, std::string(text), std::string(stack)};
    std::shared_ptr<const List> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Copies only the pointer. A listener added from now on first sees the next entry.
        listeners = s.listeners;
        if (s.echo.load(std::memory_order_relaxed)) {
            // The view need not end in a zero byte, so its length is passed as the precision.
            // Printing under the lock keeps the text and stack of one entry together.
            std::fprintf(stderr, "%s%.*s\n", KindName(kind), static_cast<int>(text.size()), text.data());
            if (!stack.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(stack.size()), stack.data());
        }
    }
    bool onMain = IsMainThread();
    for (const auto& e : *listeners)
        if (!e->mainOnly || onMain) Call(s, *e, entry);
}

static int Add(EngineLog::Listener fn, bool mainOnly) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Lists already handed to writers must not change, so the new listener goes into a copy that
    // then takes the old one's place.
    auto list = std::make_shared<List>(*s.listeners);
    int id = s.nextId++;
    list->push_back(std::make_shared<Entry>(Entry{id, mainOnly, std::move(fn)}));
    s.listeners = std::move(list);
    return id;
}

int EngineLog::AddListener(Listener listener) { return Add(std::move(listener), false); }
int EngineLog::AddMainThreadListener(Listener listener) { return Add(std::move(listener), true); }

void EngineLog::RemoveListener(int id) {
    State& s = state();
    std::shared_ptr<Entry> gone;
    {
        std::lock_guard lock(s.mutex);
        auto list = std::make_shared<List>(*s.listeners);
        auto it = std::find_if(list->begin(), list->end(), [id](const auto& e) { return e->id == id; });
        if (it == list->end()) return;
        gone = *it;
        list->erase(it);
        s.listeners = std::move(list);
    }
    // Wait for the calls running on other threads; the ones this thread is
    // inside (a listener removing itself) end after this returns.
    int own = static_cast<int>(std::count(t_running.begin(), t_running.end(), gone.get()));
    std::unique_lock lock(s.callMutex);
    gone->removed = true;
    s.callEnded.wait(lock, [&] { return gone->calls <= own; });
}

void EngineLog::SetEcho(bool on) { state().echo.store(on); }
bool EngineLog::echo() { return state().echo.load(); }

void EngineLog::SetMainThread() { state().mainThread.store(std::this_thread::get_id()); }

bool EngineLog::IsMainThread() {
    auto& main = state().mainThread;
    std::thread::id none{};
    auto self = std::this_thread::get_id();
    // The exchange succeeds for one thread only, so two first callers cannot both become the main
    // thread. Write asks too, so merely logging can settle it.
    if (main.load() == none) main.compare_exchange_strong(none, self);
    return main.load() == self;
}

}  // namespace Hostrun
