#pragma once
// The framework's triggers, named in trigger cells by class name:
//   EmptyTrigger                         always ready; reports at its start
//   EventTrigger:<enum type>,<member>    ready once that event key was sent
//                                        after a start; stays ready for life
//   TopPanelTrigger:<panel short name>   the topmost open panel, leaving out
//                                        the guide hand and highlight mask, is
//                                        that panel (re-read at every panel
//                                        update)
//   UINodeVisibleTrigger:#<finder>       the finder finds its node
//   UINodeInvisibleTrigger:#<finder>     the finder finds nothing
// (the node triggers report at their start and after every panel update).
// Without a finder both node triggers are never ready. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/guide/engine/GuideInterfaces.h"
#include "platform/scene/Boxed.h"

namespace Ostra {

class EmptyTrigger : public ITrigger {
public:
    bool isReady() const override { return true; }
    void SetParam(const ParamArray* /*param*/) override {}
    void Start(TriggerListener listener) override;
    void Stop() override {}
};

class EventTrigger : public ITrigger {
public:
    ~EventTrigger() override;
    bool isReady() const override { return m_IsReady; }
    // A type or member that does not resolve is logged; the trigger then
    // listens on key -1 and is never ready.
    void SetParam(const ParamArray* param) override;
    void Start(TriggerListener listener) override;
    void Stop() override;
    int32_t eventID() const { return m_EventID; }

private:
    void OnEventSent(int32_t key, std::span<const Hostrun::Boxed> args);

    std::string m_TypeName;
    std::string m_EnumName;
    bool m_IsReady = false;
    int32_t m_EventID = -1;
    TriggerListener m_Listener;
    bool m_Registered = false;
};

// Base of the triggers that re-read their state at every panel update.
class PanelUpdateTrigger : public ITrigger {
public:
    ~PanelUpdateTrigger() override;
    void Start(TriggerListener listener) override;
    void Stop() override;

protected:
    // Whether Start reports at once.
    virtual bool ReportsAtStart() const { return true; }

private:
    void OnPanelUpdate(int32_t key, std::span<const Hostrun::Boxed> args);

    TriggerListener m_Listener;
    bool m_Registered = false;
};

class TopPanelTrigger : public PanelUpdateTrigger {
public:
    bool isReady() const override;
    // A name the panel registry lacks gives -1: never ready.
    void SetParam(const ParamArray* param) override;
    // The first start of any instance fills the shared ignore list.
    void Start(TriggerListener listener) override;
    int32_t uiID() const { return m_UIID; }
    static const std::vector<int32_t>& blackList() { return m_BlackList; }

protected:
    bool ReportsAtStart() const override { return false; }

private:
    static inline std::vector<int32_t> m_BlackList;
    int32_t m_UIID = -1;
};

// Base of the two node triggers: parameter 1 is a node finder.
class UINodeTrigger : public PanelUpdateTrigger {
public:
    void SetParam(const ParamArray* param) override;

protected:
    // With a finder: whether it finds its node now.
    bool Finds() const;
    std::shared_ptr<IUINodeFinder> m_Finder;
};

class UINodeVisibleTrigger : public UINodeTrigger {
public:
    bool isReady() const override { return m_Finder && Finds(); }
};

class UINodeInvisibleTrigger : public UINodeTrigger {
public:
    bool isReady() const override { return m_Finder && !Finds(); }
};

}  // namespace Ostra
