#pragma once
// A behaviour a developer attaches to watch the timer: it logs the local time
// when it starts, and its tick handlers log "TickTick:", "ScaleTickTick:" and
// "DateTimeTick:" followed by the fire count. It posts nothing itself; post
// the handlers to see the timer run:
//
//   auto* watch = Scenit::Create("TimerWatch")->AddBehaviour<TimerTestBehaviour>();
//   Timer::S()->Post2Really(Run<int>(watch, &TimerTestBehaviour::TickTick), 1, -1);
//   Timer::S()->Post2Scale(Run<int>(watch, &TimerTestBehaviour::ScaleTickTick), 1, -1);
//
// Cancel what you posted before the behaviour goes. The game never attaches it.
#include "platform/scene/Behaviour.h"

namespace Ostra {

class TimerTestBehaviour : public Hostrun::Behaviour {
public:
    void TickTick(int tick);
    void ScaleTickTick(int tick);
    void DateTimeTick(int tick);

protected:
    // "TimerTest start: " and the local date and time, to the millisecond.
    void OnFirstRun() override;
};

}  // namespace Ostra
