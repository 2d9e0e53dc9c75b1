/*
 * Guards start and finish with one running flag, changed before the hook runs, so repeating the
 * same call from inside that hook returns at once.
 */
#include "framework/guide/engine/AbstractGuideCommand.h"

#include "framework/guide/engine/Guide.h"

namespace Ostra {

void AbstractGuideCommand::Start() {
    if (m_IsRunning) return;
    m_IsRunning = true;
    OnStart();
}

void AbstractGuideCommand::Finish(bool forceClean) {
    if (!m_IsRunning) return;
    m_IsRunning = false;
    OnFinish(forceClean);
}

void AbstractGuideCommand::FinishStep() {
    if (m_GuideStep) m_GuideStep->OnCommandFinish();
}

}  // namespace Ostra
