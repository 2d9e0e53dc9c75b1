#pragma once
// Captures the main thread's engine log into "outLog.txt" and into screen
// lines. The engine layer has no immediate-mode GUI yet: the screen lines are
// kept in lines() and nothing draws them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Boxed.h"
#include "platform/log/EngineLog.h"
#include "framework/core/app/MonoSingleton.h"

namespace Ostra {

// The capture switches as the application configuration stores them.
struct DebugSetting {
    // Folder of the capture file; empty: the persistent data folder.
    std::string m_DumpPath;
    bool m_DumpToScreen = false;
    bool m_DumpToFile = true;
};

class DebugLogger : public TMonoSingleton<DebugLogger> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::DebugLogger};
    static constexpr int32_t MAX_DUMP_STACK_LINE = 6;

    DebugLogger() = default;
    DebugLogger(const DebugLogger&) = delete;

    // Starts the capture: a new file each run when capturing to file; with
    // neither switch on nothing is captured.
    void InitDebuggerLog(std::string_view dumpPath, bool dump2File, bool dump2Screen);

    // The caller's stack, frames 1 to 5, as three warnings. Frames carry file
    // and line only where the program has debug information.
    static void DumpStack();

    // One screen line: the texts of the values joined with ", ". At most 21
    // lines are kept; the oldest goes first.
    template <class... A>
    static void SaveLog(const A&... values) {
        const std::array<Hostrun::Boxed, sizeof...(A)> boxed{Hostrun::Boxed(values)...};
        SaveLogBoxed(boxed);
    }
    static void SaveLogBoxed(std::span<const Hostrun::Boxed> values);

    const std::string& outPath() const { return m_Outpath; }
    bool dump2File() const { return m_Dump2File; }
    bool dump2Screen() const { return m_Dump2Screen; }
    // Shared by every instance, oldest first.
    static const std::vector<std::string>& lines() { return m_Lines; }
    static const std::vector<std::string>& pendingLines() { return m_WriteTxt; }

protected:
    // Appends the lines that were pending when the step began, one open and
    // close of the file per line.
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void HandleLog(const Hostrun::LogEntry& entry);
    void WritePending();

    std::string m_DumpPath;
    bool m_Dump2File = true;
    bool m_Dump2Screen = true;
    std::string m_Outpath;
    std::vector<int> m_Subscriptions;

    static inline std::vector<std::string> m_Lines;
    static inline std::vector<std::string> m_WriteTxt;
};

}  // namespace Ostra
