#pragma once
// The splash panel: an ad view and a close button with a countdown. Opened
// with a callback without arguments, it counts m_CloseDuration seconds of
// real time (3 unless the template says otherwise) and closes, calling the
// callback once; the close button closes at once. The game registers it and
// never opens it.
//
// Template fields: "btnClose" (path to a Button), "txtClose" (path to the
// countdown's UiText), "adView" (path to the AdVurErirView), "closeDuration".
#include <cstdint>
#include <span>
#include <string>

#include "framework/core/events/Run.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class AdVurErirView;

class SplashPanel : public Ostra::AbstractPanel {
public:
    static constexpr const char* kAdInterface = "SplashVurErir";

    int32_t closeTimer() const { return m_CloseTimer; }
    int32_t closeDuration() const { return m_CloseDuration; }
    AdVurErirView* adView() const { return m_AdView.get(); }

    void OnCloseTick(int count);
    void OnClickClose();
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnClose() override;

private:
    void ShowCount(const std::string& text);

    Hostrun::Handle<Hostrun::Button> m_BtnClose;
    Hostrun::Handle<Hostrun::UiText> m_TxtClose;
    Hostrun::Handle<AdVurErirView> m_AdView;
    std::string m_BtnClosePath, m_TxtClosePath, m_AdViewPath;
    int32_t m_CloseTimer = -1;
    int32_t m_CloseDuration = 3;
    Ostra::Run<> m_Listener;
};

}  // namespace Tambro::Game
