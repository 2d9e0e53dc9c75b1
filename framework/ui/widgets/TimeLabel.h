#pragma once
// A label of seconds that counts down (or up) by one every second of game
// time, placed on templates. What a caller must know: every tick, SetTime
// included, steps the value before showing it, so SetTime(10) in countdown
// shows 9 at once; the reach callback fires once, on the tick that takes the
// time below 0, and only after a SetTime that changed the value. It ticks as
// long as its scenit exists (inactive or not); isRunning(false) freezes it.
//
// Fields: "timeLabel" (a path to a UiText; its own scenit's when absent),
// "zeroPretect", "timeMode" ("Normal" counts up, "CoundDown" down), "time".
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/events/Run.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class UiText;
}

namespace Ostra {

class TimeLabel : public Hostrun::Behaviour {
public:
    enum class TimeMode : int32_t { Normal = 0, CoundDown = 1 };
    using TimeFormater = std::function<std::string(int32_t seconds)>;

    TimeLabel() = default;
    // A copy takes the settings, not the running tick.
    TimeLabel(const TimeLabel& other);

    // Set by the owner.
    Run<> OnTimeReach;
    // Replaces the default clock text of the two largest units.
    TimeFormater CustomFormater;

    bool zeroPretect() const { return m_ZeroPretect; }
    void zeroPretect(bool on) { m_ZeroPretect = on; }
    TimeMode timeMode() const { return m_TimeMode; }
    void timeMode(TimeMode mode) { m_TimeMode = mode; }
    bool isRunning() const { return m_IsRunning; }
    void isRunning(bool on) { m_IsRunning = on; }
    Hostrun::UiText* textLabel() const { return m_TimeLabel.get(); }
    int32_t time() const { return m_Time; }

    void SetTime(int32_t time);
    // One tick: step, show, and tell the reach.
    void ShowTime();

    void OnCreated() override;
    void OnDestroyed() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Handle<Hostrun::UiText> m_TimeLabel;
    bool m_ZeroPretect = false;
    TimeMode m_TimeMode = TimeMode::CoundDown;
    int32_t m_Time = -1;
    bool m_HasTimeReach = true;
    bool m_IsRunning = true;
    int32_t m_TimerID = 0;
    std::string m_TimeLabelPath;
};

}  // namespace Ostra
