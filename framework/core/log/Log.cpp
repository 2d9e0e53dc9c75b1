/*
 * Builds log entries and hands them to the engine log. The templates in the header check the level
 * and box the arguments, then Emit formats them and attaches a stack; the exception overloads
 * check the level themselves and bypass Emit.
 */
#include "framework/core/log/Log.h"

#include <string>

#include "platform/log/EngineLog.h"
#include "framework/core/log/StackText.h"
#include "platform/text/Text.h"
#include "platform/scene/TypeName.h"

namespace Ostra {

namespace {
Hostrun::LogKind KindOf(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return Hostrun::LogKind::Warning;
        case LogLevel::Error: return Hostrun::LogKind::Error;
        case LogLevel::Exception: return Hostrun::LogKind::Exception;
        // Normal ends up here, as would None and Max.
        default: return Hostrun::LogKind::Message;
    }
}
}  // namespace

std::string Log::StackOf(LogLevel kind) {
    // Returns before the stack walk, so plain messages do not pay for it.
    if (kind == LogLevel::Normal || kind == LogLevel::Max) return {};
    return StackText::Capture(MAX_STACK_FRAMES, MAX_STACK_CHARS, "Ostra::Log::");
}

void Log::Emit(LogLevel kind, std::string_view format, std::span<const Hostrun::Boxed> args) {
    // Captured once, so both entries of a failed format share the same stack.
    const std::string stack = StackOf(kind);
    // Skipping the formatter is what lets "a lone { brace" through unchanged.
    if (args.empty()) {
        Hostrun::EngineLog::Write(KindOf(kind), format, stack);
        return;
    }
    try {
        Hostrun::EngineLog::Write(KindOf(kind), Hostrun::Text::Format(format, args), stack);
    } catch (const Hostrun::Text::FormatError& err) {
        // A broken format must not hide the message: write it raw, flagged.
        Hostrun::EngineLog::Write(KindOf(kind), format, stack);
        Hostrun::EngineLog::Write(Hostrun::LogKind::Error, std::string("Log format error: ") + err.what(), stack);
    }
}

void Log::e(const std::exception& ex) {
    if (!Passes(LogLevel::Exception)) return;
    // std::runtime_error("thrown") becomes "runtime_error: thrown".
    std::string text(Hostrun::CachedTypeName(typeid(ex)));
    text += ": ";
    text += ex.what();
    Hostrun::EngineLog::Write(Hostrun::LogKind::Exception, text, StackOf(LogLevel::Exception));
}

void Log::e(std::exception_ptr ex) {
    if (!ex || !Passes(LogLevel::Exception)) return;
    try {
        // An exception_ptr can only be inspected by rethrowing it; a null one has already returned
        // above.
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        Log::e(e);
    } catch (...) {
        Hostrun::EngineLog::Write(Hostrun::LogKind::Exception, "unknown exception", StackOf(LogLevel::Exception));
    }
}

}  // namespace Ostra
