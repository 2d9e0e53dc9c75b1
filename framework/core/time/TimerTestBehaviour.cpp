/*
 * Writes timer activity to the log: the start line takes its moment from TimeHelper::Now, so a
 * replaced clock source shows there too, and each handler prints the fire count it is passed.
 */
#include "framework/core/time/TimerTestBehaviour.h"

#include "framework/core/log/Log.h"
#include "platform/text/DateTime.h"
#include "framework/core/time/TimeHelper.h"

namespace Ostra {

void TimerTestBehaviour::OnFirstRun() {
    const Hostrun::DateParts now = Hostrun::PartsFromTicks(TimeHelper::Now());
    Log::i("TimerTest start: {0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}.{6:D3}", now.year, now.month, now.day, now.hour,
           now.minute, now.second, now.millisecond);
}

void TimerTestBehaviour::TickTick(int tick) { Log::i("TickTick:{0}", tick); }
void TimerTestBehaviour::ScaleTickTick(int tick) { Log::i("ScaleTickTick:{0}", tick); }
void TimerTestBehaviour::DateTimeTick(int tick) { Log::i("DateTimeTick:{0}", tick); }

}  // namespace Ostra
