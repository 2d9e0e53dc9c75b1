#pragma once
// The highlight mask: a Top-range panel that shades what lies below it, above
// which HighlightUICommand lifts the node to be tapped. It tells the command
// its sorting order when it opens and whenever the panel base re-applies its
// canvases' orders. Open arguments: [SortingOrderListener, boxed with
// Boxed::Of]. Its look comes with its template ("Guide/HighlightMaskPanel").
#include <cstdint>
#include <span>

#include "framework/core/events/Run.h"
#include "framework/ui/pages/AbstractPanel.h"

namespace Ostra {

class HighlightMaskPanel : public AbstractPanel {
public:
    using SortingOrderListener = Run<int32_t>;

    HighlightMaskPanel() = default;
    HighlightMaskPanel(const HighlightMaskPanel& other) : AbstractPanel(other) {}

protected:
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnSortingLayerUpdate() override;

private:
    SortingOrderListener m_OnSortingLayerUpdateListener;
};

}  // namespace Ostra
