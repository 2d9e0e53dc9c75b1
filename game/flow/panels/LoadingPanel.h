#pragma once
// The loading panel behind every change of scene: its letters jump one after
// another, 0.1 s apart, 0.4 s each, the wave repeating every letters x 0.1 +
// 0.3 s of game time while the panel is open. The scene logics close it; if
// the boot's scene-loaded event reaches it while open, it hides with its
// animation and then closes itself.
//
// Template fields: "rootTexts", the path to the scenit whose active texts are
// the letters (in hierarchy order, taken once per instance).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class UiText;
}

namespace Tambro::Game {

class LoadingPanel : public Ostra::AbstractAnimPanel {
public:
    static constexpr float kLetterDelay = 0.1f;
    static constexpr float kJumpDuration = 0.4f;

    const std::vector<Hostrun::Handle<Hostrun::UiText>>& loadingTexts() const { return m_LoadingTexts; }
    float totalDelay() const { return m_TotalDelay; }
    int32_t timerId() const { return m_TimerId; }

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnClose() override;

private:
    void JumpLetters();
    void StopLetters();
    void OnSceneLoaded(int32_t key, std::span<const Hostrun::Boxed> args);

    Hostrun::Handle<Hostrun::Scenit> m_TrsRootTexts;
    std::string m_TrsRootTextsPath;
    std::vector<Hostrun::Handle<Hostrun::UiText>> m_LoadingTexts;
    float m_TotalDelay = 0;
    int32_t m_TimerId = -1;
};

}  // namespace Tambro::Game
