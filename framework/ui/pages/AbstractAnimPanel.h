#pragma once
// A panel whose appearance and disappearance are played by animated UI
// elements (anim/AnimatedElement.h). Its root carries an animated element
// named as the panel's short name: at creation every active element under
// the panel starts hidden, and each open shows the panel's element; the four
// hooks follow that element's events. One-shot listeners run once at their
// hook and are forgotten. Main thread only.
#include <map>
#include <string>

#include "framework/core/events/Run.h"
#include "framework/ui/pages/AbstractPanel.h"

namespace Hostrun {
class AnimatedElement;
}

namespace Ostra {

class AbstractAnimPanel : public AbstractPanel {
public:
    AbstractAnimPanel() = default;
    AbstractAnimPanel(const AbstractAnimPanel& other) : AbstractPanel(other) {}

    void SetOnShowBeginListener(Run<> l) { m_OnShowBeginListener = std::move(l); }
    void SetOnHideBeginListener(Run<> l) { m_OnHideBeginListener = std::move(l); }
    void SetOnShowCompletedListener(Run<> l) { m_OnShowCompletedListener = std::move(l); }
    void SetOnHideCompletedListener(Run<> l) { m_OnHideCompletedListener = std::move(l); }

    // Plays the hide of the panel's own element; the panel stays open until
    // it closes itself.
    void HideSelfWithAnim();
    // Shows (hides) the named sub-elements that are hidden (shown), with
    // `callOnComplete` at the end of their animation in place of the one
    // given before for that name.
    void ShowSubElements(const std::string& elementName, Run<> callOnComplete = nullptr);
    void HideSubElements(const std::string& elementName, Run<> callOnComplete = nullptr);
    // Connects the four hooks to the element on the panel's own scenit, or
    // disconnects them.
    void QuendaEvtIntegration(bool state);

protected:
    virtual void OnPanelShowBegin();
    virtual void OnPanelShowComplete();
    virtual void OnPanelHideBegin();
    virtual void OnPanelHideComplete();

    void OnUIInit() override;
    void OnOpen() override;
    void BeforDestroy() override;

private:
    void Notify(const char* what, Run<>& oneShot);
    void PlaySubElements(const std::string& elementName, Run<> callOnComplete, bool show);

    Run<> m_OnShowBeginListener, m_OnHideBeginListener, m_OnShowCompletedListener, m_OnHideCompletedListener;
    std::map<std::string, Run<>> m_ShowSubElementCalls, m_HideSubElementCalls;
};

}  // namespace Ostra
