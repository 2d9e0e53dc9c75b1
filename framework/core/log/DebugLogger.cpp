/*
 * Buffers engine log entries in memory and writes them to a file once per frame. InitDebuggerLog
 * subscribes HandleLog, which queues texts for the file and passes warnings, errors and exceptions
 * on as screen lines; OnFrame later drains the queue. Both lists are static, so they outlive the
 * component, while the subscription ends in OnDestroyed.
 */
#include "framework/core/log/DebugLogger.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "framework/core/log/Log.h"
#include "framework/core/log/StackText.h"
#include "platform/io/Paths.h"

namespace Ostra {


void DebugLogger::InitDebuggerLog(std::string_view dumpPath, bool dump2File, bool dump2Screen) {
    Log::i("Init[DebugLogger]");
    m_DumpPath = dumpPath;
    m_Dump2File = dump2File;
    m_Dump2Screen = dump2Screen;
    std::string folder = m_DumpPath.empty() ? Hostrun::Paths::PersistentData() : m_DumpPath;
    m_Outpath = folder + "/outLog.txt";
    // Logged before the listener is added, so the capture holds neither of the two start messages.
    Log::i("日志记录文件：" + m_Outpath);
    if (m_Dump2File) {
        std::error_code ec;
        // The error code overload does not throw when the old file cannot be removed.
        std::filesystem::remove(m_Outpath, ec);
    }
    if (!m_Dump2File && !m_Dump2Screen) return;
    m_Subscriptions.push_back(
        Hostrun::EngineLog::AddMainThreadListener([this](const Hostrun::LogEntry& e) { HandleLog(e); }));
}

void DebugLogger::HandleLog(const Hostrun::LogEntry& entry) {
    if (m_Dump2File) m_WriteTxt.push_back(entry.text);
    using Hostrun::LogKind;
    // Adds two screen lines per entry, the text and then the stack, even if the stack is empty.
    if (entry.kind == LogKind::Error || entry.kind == LogKind::Warning || entry.kind == LogKind::Exception) {
        SaveLog(entry.text);
        SaveLog(entry.stack);
    }
}

void DebugLogger::SaveLogBoxed(std::span<const Hostrun::Boxed> values) {
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) line += ", ";
        line += values[i].ToString();
    }
    // Trimming comes before the append: 21 lines drop to 20, then grow back to 21.
    if (m_Lines.size() > 20) m_Lines.erase(m_Lines.begin());
    m_Lines.push_back(std::move(line));
}

void DebugLogger::OnFrame() {
    if (!m_Dump2File || m_Outpath.empty() || m_WriteTxt.empty()) return;
    // A line that cannot be written stays pending for the next frame; the
    // failure is logged instead of leaving the frame.
    try {
        WritePending();
    } catch (const std::exception& e) {
        Log::e(e);
    }
}

void DebugLogger::WritePending() {
    // Iterating over a copy keeps the loop valid while lines are erased from the queue.
    const std::vector<std::string> snapshot = m_WriteTxt;
    for (const std::string& line : snapshot) {
        {
            std::ofstream out(m_Outpath, std::ios::app | std::ios::binary);
            if (!out) throw std::runtime_error("cannot open " + m_Outpath);
            out << line << '\n';
            // Buffered output may fail only when flushed, so the stream is tested again after
            // closing.
            out.close();
            if (!out) throw std::runtime_error("cannot write " + m_Outpath);
        }
        // Reached only after a successful write; a throw above leaves this line and the later ones
        // queued.
        auto at = std::find(m_WriteTxt.begin(), m_WriteTxt.end(), line);
        if (at != m_WriteTxt.end()) m_WriteTxt.erase(at);
    }
}

void DebugLogger::OnDestroyed() {
    // The engine log outlives this component: its listeners must not.
    for (int id : m_Subscriptions) Hostrun::EngineLog::RemoveListener(id);
    m_Subscriptions.clear();
}

void DebugLogger::DumpStack() {
    // Frames 1 to 5: the callers of this function.
    const std::string text = StackText::Capture(MAX_DUMP_STACK_LINE - 1, std::numeric_limits<size_t>::max(),
                                                "Ostra::DebugLogger::DumpStack");
    if (text.empty()) return;
    Log::w("********** BEGIN STACK **********");
    // Passed without arguments, so braces in a method name are not read as placeholders.
    Log::w(text);
    Log::w("**********  END STACK **********");
}

}  // namespace Ostra
