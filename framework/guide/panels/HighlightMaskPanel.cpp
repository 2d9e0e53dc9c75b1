/*
 * Keeps the listener passed at opening and calls it with the current sorting order, then and at
 * each order update.
 */
#include "framework/guide/panels/HighlightMaskPanel.h"

namespace Ostra {

void HighlightMaskPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    // Opening without arguments keeps the earlier listener; an argument of another type clears it.
    if (!args.empty()) {
        const SortingOrderListener* listener = args[0].TryGet<SortingOrderListener>();
        m_OnSortingLayerUpdateListener = listener ? *listener : SortingOrderListener();
    }
    OnSortingLayerUpdate();
}

void HighlightMaskPanel::OnSortingLayerUpdate() {
    if (m_OnSortingLayerUpdateListener) m_OnSortingLayerUpdateListener(sortingOrder());
}

}  // namespace Ostra
