#pragma once
// "DelayCommand:<seconds>": ends its step after that many seconds of game
// time (which stands still at time scale 0). The seconds are read with "." as
// the decimal point; a value that is no number is logged and counts as 0.
#include <cstdint>

#include "framework/guide/engine/AbstractGuideCommand.h"
#include "platform/scene/Object.h"

namespace Ostra {

class Timer;

class DelayCommand : public AbstractGuideCommand {
public:
    ~DelayCommand() override;
    void SetParam(const ParamArray* pv) override;
    float delay() const { return m_Delay; }
    int32_t timerID() const { return m_Timer; }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    void OnTimeReach(int tick);
    void CancelTimer();

    int32_t m_Timer = -1;
    float m_Delay = 0;
    Hostrun::Handle<Timer> m_TimerHost;
};

}  // namespace Ostra
