/*
 * Ends a guide step when a game-time timer posted at the step's start fires. Restart, finish and
 * destruction each cancel the pending timer, so one left from an earlier run cannot end a later
 * one.
 */
#include "framework/guide/commands/DelayCommand.h"

#include "framework/core/log/Log.h"
#include "platform/text/Text.h"
#include "framework/core/time/Timer.h"

namespace Ostra {

DelayCommand::~DelayCommand() { CancelTimer(); }

void DelayCommand::SetParam(const ParamArray* pv) {
    const std::string* text = ParamText(pv, 0);
    if (!text) return;
    float seconds = 0;
    if (!Hostrun::Text::TryParseFloat(*text, seconds)) {
        Log::e("DelayCommand Invalid Delay:" + *text);
        seconds = 0;
    }
    m_Delay = seconds;
}

void DelayCommand::OnStart() {
    CancelTimer();
    Timer* timer = Timer::S();
    if (!timer) return;
    m_TimerHost = timer;
    m_Timer = timer->Post2Scale(Run<int>(this, &DelayCommand::OnTimeReach), m_Delay);
}

void DelayCommand::OnTimeReach(int /*tick*/) { FinishStep(); }

void DelayCommand::OnFinish(bool /*forceClean*/) {
    CancelTimer();
    m_Timer = -1;
}

void DelayCommand::CancelTimer() {
    // Only ids above 0 are cancelled, so -1 stands for no timer. The handle is checked because the
    // Timer may be gone before this command.
    if (m_Timer > 0)
        if (Timer* timer = m_TimerHost.get()) timer->Cancel(m_Timer);
    m_Timer = -1;
}

}  // namespace Ostra
