#pragma once
// A stack of panels of which only the top one is visible: opening one hides
// those below it (they stay open), closing the top shows the one under it.
// Entries with a master open as its dependants (offset 1) and close as such.
//
// What a caller must know: the chain never sets its root panel; its owner
// does, and CloseRootPanel closes it. An entry hidden before its panel
// arrived hides that panel when it arrives; one closed before it arrived
// closes it then. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/ui/panels/UIID.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"

namespace Ostra {

class AbstractPanel;

class PanelChain {
public:
    class OpenAction : public std::enable_shared_from_this<OpenAction> {
    public:
        OpenAction(AnyUIID uiID, AbstractPanel* masterPanel);

        OpenAction& SetParam(std::vector<Hostrun::Boxed> args) {
            m_Args = std::move(args);
            return *this;
        }
        // Opens the panel the first time; makes it visible.
        void Show();
        void Hide();
        // Nothing before the panel arrived.
        void Close();
        // The open callback.
        void OnPanelOpen(AbstractPanel* panel);

        AbstractPanel* panel() const;
        int32_t uiID() const { return m_UIID; }
        bool visibleFlag() const { return m_VisibleFlag; }

    private:
        Hostrun::Handle<AbstractPanel> m_Panel;
        Hostrun::Handle<AbstractPanel> m_MasterPanel;
        int32_t m_UIID;
        bool m_VisibleFlag = true;
        std::vector<Hostrun::Boxed> m_Args;
        bool m_Requested = false;
        // Closed before its panel arrived.
        bool m_Closed = false;
    };

    void Open(AnyUIID uiID, AbstractPanel* masterPanel = nullptr, std::vector<Hostrun::Boxed> args = {});
    void CloseTopPanel();
    void CloseRootPanel();

    AbstractPanel* rootPanel() const;
    void rootPanel(AbstractPanel* panel);
    int32_t panelCount() const { return m_Stack ? static_cast<int32_t>(m_Stack->size()) : 0; }
    const OpenAction* entry(size_t i) const { return (*m_Stack)[i].get(); }

private:
    std::optional<std::vector<std::shared_ptr<OpenAction>>> m_Stack;
    Hostrun::Handle<AbstractPanel> m_RootPanel;
};

}  // namespace Ostra
