/*
 * Two behaviours here keep their scenit across scene loads; the meter counts frames and publishes
 * a rate each time its interval of real time has passed.
 */
#include "game/flow/behaviours/SceneBehaviours.h"

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Tambro::Game {

void UIRootMgr::OnCreated() {
    scenit()->KeepAcrossLoads();
    Hostrun::Fields::ResolveInto(m_PanelRoot, scenit(), m_PanelRootPath);
}

void UIRootMgr::Read(const nlohmann::json& fields) { Hostrun::Fields::Read(fields, "panelRoot", m_PanelRootPath); }

void ShowFps::OnFirstRun() {
    f_LastInterval = Hostrun::Clock::RealTime();
    i_Frames = 0;
    myStyle = {36, Hostrun::Color::White()};
}

void ShowFps::OnFrame() {
    ++i_Frames;
    const double now = Hostrun::Clock::RealTime();
    if (now > f_LastInterval + f_UpdateInterval) {
        // Divides by the time that really passed, not by the nominal interval: 31 frames in 0.517
        // seconds give 60.
        f_Fps = static_cast<float>(i_Frames / (now - f_LastInterval));
        i_Frames = 0;
        f_LastInterval = now;
    }
}

void DontDestroyOnLoad::OnCreated() { scenit()->KeepAcrossLoads(); }

}  // namespace Tambro::Game
