/*
 * Logs a list of texts one by one without arguments, keeping braces literal.
 */
#include "framework/core/log/LogHelper.h"

#include "framework/core/log/Log.h"

namespace Ostra {

void LogHelper::LogArray(std::span<const std::string> values) {
    for (const std::string& v : values) Log::i(std::string_view(v));
}

}  // namespace Ostra
