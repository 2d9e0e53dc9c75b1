/*
 * Holds the guard's non-template parts: the forms without arguments and the single place where a
 * caught exception reaches the log.
 */
#include "framework/core/app/ERunner.h"

#include "framework/core/log/Log.h"

namespace Ostra {

void ERunner::Report(std::exception_ptr e) { Log::e(e); }

bool ERunner::Run(const Ostra::Run<>& run) {
    return Logged([&] { run(); });
}

bool ERunner::Run(std::exception_ptr& e, const Ostra::Run<>& run) {
    return Caught(e, [&] { run(); });
}

}  // namespace Ostra
