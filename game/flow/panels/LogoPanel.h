#pragma once
// The logo, shown from the first frame until play starts. Opened with a
// callback without arguments, it calls it once when its show time (seconds
// of real time, 1 unless the template says otherwise) is over: the first of
// the start's three completions. If the logo is still open 20 seconds after
// that, its tips object appears (the start waits for the tables or the
// permission answer). Closing cancels whichever timer is pending.
//
// Template fields: "showTime" (seconds), "objTips" (path to the tips scenit).
#include <cstdint>
#include <span>
#include <string>

#include "framework/core/events/Run.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"

namespace Tambro::Game {

class LogoPanel : public Ostra::AbstractPanel {
public:
    static constexpr float kTipsDelay = 20;

    float showTime() const { return m_ShowTime; }
    // -1 when no timer is pending, 0 before the first.
    int32_t timeID() const { return m_TimeID; }
    Hostrun::Scenit* objTips() const { return m_ObjTips.get(); }

    void OnTimeReach(int count);
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnClose() override;

private:
    void CancelTimer();

    float m_ShowTime = 1;
    Hostrun::Handle<Hostrun::Scenit> m_ObjTips;
    std::string m_ObjTipsPath;
    Ostra::Run<> m_Listener;
    int32_t m_TimeID = 0;
};

}  // namespace Tambro::Game
