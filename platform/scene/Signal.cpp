/*
 * Writes the text of a listener's failure to the engine log as an exception.
 */
#include "platform/scene/Signal.h"

#include <string>

#include "platform/log/EngineLog.h"

namespace Hostrun::detail {

void ReportListenerFailure(const char* what) {
    EngineLog::Write(LogKind::Exception, std::string("A listener threw: ") + what);
}

}  // namespace Hostrun::detail
