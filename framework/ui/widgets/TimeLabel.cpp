/*
 * Keeps a count of seconds and writes it to a text label. Creation finds the label, posts a
 * repeating one-second timer and ticks once by hand; the timer and SetTime then go through the
 * same ShowTime, which steps, formats and reports the reach. Destruction cancels the timer by its
 * id.
 */
#include "framework/ui/widgets/TimeLabel.h"

#include "platform/scene/Fields.h"
#include "framework/core/time/DateFormatHelper.h"
#include "framework/core/time/Timer.h"
#include "platform/ui/UiText.h"

namespace Ostra {

// m_TimerID is left at 0, so destroying the copy cannot cancel the original's timer.
TimeLabel::TimeLabel(const TimeLabel& other)
    : Behaviour(other),
      OnTimeReach(other.OnTimeReach),
      CustomFormater(other.CustomFormater),
      m_TimeLabel(other.m_TimeLabel),
      m_ZeroPretect(other.m_ZeroPretect),
      m_TimeMode(other.m_TimeMode),
      m_Time(other.m_Time),
      m_HasTimeReach(other.m_HasTimeReach),
      m_IsRunning(other.m_IsRunning),
      m_TimeLabelPath(other.m_TimeLabelPath) {}

void TimeLabel::OnCreated() {
    Hostrun::Fields::ResolveInto(m_TimeLabel, scenit(), m_TimeLabelPath);
    if (!m_TimeLabel) m_TimeLabel = scenit()->GetBehaviour<Hostrun::UiText>();
    // A timer, not a routine: the label keeps ticking while its scenit is
    // inactive, as long as it exists.
    if (Timer* timer = Timer::S()) {
        m_TimerID = timer->Post2Scale(Run<int>(Hostrun::Guarded(this, [](TimeLabel& label, int) { label.ShowTime(); })),
                                      1.0f, -1);
    }
    // This first tick also steps: a countdown with "time" 10 shows 9 once created.
    ShowTime();
}

void TimeLabel::OnDestroyed() {
    // By id, so a label destroyed with the world never makes a timer.
    if (m_TimerID > 0)
        if (Timer::TimeItem* item = Timer::TimeItem::GetTimeItemByID(m_TimerID)) item->Cancel();
    m_TimerID = 0;
}

void TimeLabel::SetTime(int32_t time) {
    if (time != m_Time) m_HasTimeReach = false;
    m_Time = time;
    ShowTime();
}

void TimeLabel::ShowTime() {
    Hostrun::UiText* label = m_TimeLabel.get();
    // Without a label, or while stopped, the time is not stepped either.
    if (!m_IsRunning || !label) return;
    m_Time += m_TimeMode == TimeMode::CoundDown ? -1 : 1;
    // Only the shown value is held at 0; m_Time goes on below it, which the reach test needs.
    const int32_t shown = m_Time >= 0 ? m_Time : (m_ZeroPretect ? 0 : m_Time);
    label->SetText(CustomFormater ? CustomFormater(shown) : DateFormatHelper::FormatMaxUnitTimeOutTwo(shown));
    if (!m_HasTimeReach && OnTimeReach && m_Time < 0) {
        // Set before the call, so a SetTime inside the callback can arm the next reach without it
        // being overwritten here.
        m_HasTimeReach = true;
        OnTimeReach();
    }
}

void TimeLabel::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "timeLabel", m_TimeLabelPath);
    Hostrun::Fields::Read(fields, "zeroPretect", m_ZeroPretect);
    Hostrun::Fields::ReadEnum(fields, "timeMode", m_TimeMode,
                              {{"Normal", TimeMode::Normal}, {"CoundDown", TimeMode::CoundDown}});
    Hostrun::Fields::Read(fields, "time", m_Time);
}

void TimeLabel::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_TimeLabel, map); }

}  // namespace Ostra
