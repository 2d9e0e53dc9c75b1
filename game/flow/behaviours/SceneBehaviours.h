#pragma once
// Small behaviours that scenes and templates place: the UI root keeper, the
// base of panel controllers, a frame-rate meter, and a behaviour that keeps
// its scenit across scene changes. None is placed by the game's own scenes.
#include <cstdint>

#include "framework/core/app/MonoSingleton.h"
#include "platform/math/Color.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Tambro::Game {

// Keeps its scenit across scene changes; "panelRoot" is read and unused.
class UIRootMgr : public Ostra::TMonoSingleton<UIRootMgr> {
public:
    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override { Hostrun::RemapHandle(m_PanelRoot, map); }

private:
    Hostrun::Handle<Hostrun::Scenit> m_PanelRoot;
    std::string m_PanelRootPath;
};

// Serves one panel; nothing derives from it.
class UIBaseCtrller : public Hostrun::Behaviour {
public:
    virtual void OnInit(Ostra::AbstractPanel* panel) { m_HoldingPanel = panel; }
    virtual void OnOpen(std::span<const Hostrun::Boxed> /*args*/) {}
    virtual void OnClose() {}
    Ostra::AbstractPanel* holdingPanel() const { return m_HoldingPanel.get(); }

private:
    Hostrun::Handle<Ostra::AbstractPanel> m_HoldingPanel;
};

// The text style the meter would draw with.
struct FpsTextStyle {
    int32_t fontSize = 0;
    Hostrun::Color textColor;
};

// Frames per second over intervals of real time; nothing shows the figure.
class ShowFps : public Ostra::TMonoSingleton<ShowFps> {
public:
    float f_UpdateInterval = 0.5f;

    float fps() const { return f_Fps; }
    const FpsTextStyle& style() const { return myStyle; }
    void OnFirstRun() override;
    void OnFrame() override;

private:
    double f_LastInterval = 0;
    int32_t i_Frames = 0;
    float f_Fps = 0;
    FpsTextStyle myStyle;
    int32_t m_HighQuaRate = 0;
    int32_t m_LowQuaRate = 0;
    int32_t m_QuaTag = 1;
};

class DontDestroyOnLoad : public Hostrun::Behaviour {
public:
    void OnCreated() override;
};

}  // namespace Tambro::Game
