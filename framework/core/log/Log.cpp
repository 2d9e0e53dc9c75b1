#include "log/Log.h"

#include <string>

#include "log/EngineLog.h"
#include "text/Text.h"
#include "scene/TypeName.h"

namespace Ostra {

namespace {
Hostrun::LogKind KindOf(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return Hostrun::LogKind::Warning;
        case LogLevel::Error: return Hostrun::LogKind::Error;
        case LogLevel::Exception: return Hostrun::LogKind::Exception;
        default: return Hostrun::LogKind::Message;
    }
}
}  // namespace

void Log::Emit(LogLevel kind, std::string_view format, std::span<const Hostrun::Boxed> args) {
    if (args.empty()) {
        Hostrun::EngineLog::Write(KindOf(kind), format);
        return;
    }
    try {
        Hostrun::EngineLog::Write(KindOf(kind), Hostrun::Text::Format(format, args));
    } catch (const Hostrun::Text::FormatError& err) {
        // A broken format must not hide the message: write it raw, flagged.
        Hostrun::EngineLog::Write(KindOf(kind), format);
        Hostrun::EngineLog::Write(Hostrun::LogKind::Error, std::string("Log format error: ") + err.what());
    }
}

void Log::e(const std::exception& ex) {
    if (!Passes(LogLevel::Exception)) return;
    std::string text(Hostrun::CachedTypeName(typeid(ex)));
    text += ": ";
    text += ex.what();
    Hostrun::EngineLog::Write(Hostrun::LogKind::Exception, text);
}

void Log::e(std::exception_ptr ex) {
    if (!ex || !Passes(LogLevel::Exception)) return;
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        Log::e(e);
    } catch (...) {
        Hostrun::EngineLog::Write(Hostrun::LogKind::Exception, "unknown exception");
    }
}

}  // namespace Ostra
