#pragma once
// Transitions: a full-screen panel that covers the switch from one panel to
// the next, loads the next panel's resources while the screen is covered,
// opens it, optionally closes the one being left, and closes itself once the
// next panel is revealed.
//
//   TransitionHelper::CreateBuilder()
//       .SetPrePanel(this).SetNextPanelUIID(UIID::Shop).SetNeedClosePrePanel(true)
//       .Open();
//
// What a caller must know: Open opens EngineUI::TransitionPanel in the Top
// range, so it covers the next panel (opened in the Auto range) until it
// closes; that UI id must be registered to a TransitionPanel template (the
// colour fade is one). Without an action the panel itself is the effect, with
// no delay. A next UI id of -1 opens nothing; one that is not registered
// leaves the transition covering the screen.
#include <memory>
#include <vector>

#include "framework/ui/panels/UIID.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"

namespace Ostra {

class AbstractPanel;
class ITransitionHandler;

// The effect of a transition; each step tells its handler when it is done.
class ITransitionAction {
public:
    virtual ~ITransitionAction() = default;
    virtual ITransitionHandler* transitionHandler() = 0;
    virtual void transitionHandler(ITransitionHandler* handler) = 0;
    // Cover-in and reveal start together, after the next panel opened.
    virtual bool transitionSameTime() const = 0;
    // Then OnTransitionPrepareFinish.
    virtual void PrepareTransition() = 0;
    // Covers the screen (the panel being left), then OnTransitionInFinish.
    virtual void TransitionIn(AbstractPanel* panel) = 0;
    // Reveals the screen (the new panel), then OnTransitionOutFinish.
    virtual void TransitionOut(AbstractPanel* panel) = 0;
    virtual void OnTransitionDestroy() = 0;
    // The next panel has been asked to open.
    virtual void OnNextPanelReady() = 0;
};

class ITransitionHandler {
public:
    virtual ~ITransitionHandler() = default;
    virtual AbstractPanel* transitionPanel() = 0;
    virtual void OnTransitionPrepareFinish() = 0;
    virtual void OnTransitionInFinish() = 0;
    virtual void OnTransitionOutFinish() = 0;
};

// How far a transition is, 0 to 1; nothing implements it yet.
class ITransitionProgress {
public:
    virtual ~ITransitionProgress() = default;
    virtual float GetTransitionProgress() = 0;
};

class TransitionHelper {
public:
    TransitionHelper() = delete;

    // A transition request, built fluently; Open hands a copy to the panel.
    class OpenParam {
    public:
        OpenParam& SetPrePanel(AbstractPanel* panel);
        OpenParam& SetNextPanelUIID(AnyUIID uiID) {
            m_NextPanelUIID = uiID;
            return *this;
        }
        OpenParam& SetNeedClosePrePanel(bool needClose) {
            m_NeedClosePrePanel = needClose;
            return *this;
        }
        OpenParam& SetOpenParam(std::vector<Hostrun::Boxed> args) {
            m_Args = std::move(args);
            return *this;
        }
        // Shared: the transition keeps the action until it ends.
        OpenParam& SetTransitionAction(std::shared_ptr<ITransitionAction> action) {
            m_Action = std::move(action);
            return *this;
        }
        void Open() const;

        AbstractPanel* prePanel() const;
        int32_t nextPanelUIID() const { return m_NextPanelUIID; }
        bool needClosePrePanel() const { return m_NeedClosePrePanel; }
        const std::vector<Hostrun::Boxed>& args() const { return m_Args; }
        const std::shared_ptr<ITransitionAction>& action() const { return m_Action; }

    private:
        Hostrun::Handle<AbstractPanel> m_PrePanel;
        int32_t m_NextPanelUIID = -1;
        bool m_NeedClosePrePanel = false;
        std::vector<Hostrun::Boxed> m_Args;
        std::shared_ptr<ITransitionAction> m_Action;
    };

    static OpenParam CreateBuilder() { return {}; }
};

}  // namespace Ostra
