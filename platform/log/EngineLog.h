#pragma once
// The engine log: every message of the program and the engine goes here, from
// any thread. Listeners see each entry; main-thread listeners see only the
// entries written on the main thread.
#include <functional>
#include <string>
#include <string_view>

namespace Hostrun {

enum class LogKind { Message, Warning, Error, Exception, Assert };

struct LogEntry {
    LogKind kind;
    std::string text;
    std::string stack;
};

class EngineLog {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Write(LogKind kind, std::string_view text, std::string_view stack = {});
    // Listeners run on the writing thread, outside any lock of the log.
    static int AddListener(Listener listener);
    static int AddMainThreadListener(Listener listener);
    // Once this returns the listener is not called again and no other thread
    // is inside it, so what it captured may go. A listener may remove itself.
    static void RemoveListener(int id);
    // Echo to standard error; on by default.
    static void SetEcho(bool on);
    static bool echo();

    // The thread that runs frames. Set by the world; defaults to the first
    // thread that asks.
    static void SetMainThread();
    static bool IsMainThread();
};

}  // namespace Hostrun
