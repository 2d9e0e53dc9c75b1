/*
 * Turns the panel name and child path of a guide table entry into a live scene node. SetParam
 * stores the two texts, and FindNode passes them to the static lookup, which goes from name to
 * table row, from row to open panel and from panel to node. A broken link in that chain gives
 * null.
 */
#include "framework/guide/params/UINodeFinder.h"

#include "framework/core/log/Log.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "framework/ui/panels/UIData.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {

void UINodeFinder::SetParam(const ParamArray* pv) {
    if (NoParams(pv)) {
        Log::w("UINodeFinder Init With Invalid Param.");
        return;
    }
    const std::string* panel = ParamText(pv, 0);
    m_TargetPanel = panel ? *panel : std::string();
    // With one value the node path stays as it was; on a new finder it is empty, which means the
    // panel's root.
    if (pv->size() > 1) {
        const std::string* node = ParamText(pv, 1);
        m_TargetUINode = node ? *node : std::string();
    }
}

Hostrun::Scenit* UINodeFinder::FindNode(bool /*search*/) {
    m_Result = FindTransformInPanel(m_TargetPanel, m_TargetUINode);
    return m_Result.get();
}

Hostrun::Scenit* UINodeFinder::FindTransformInPanel(const std::string& targetPanelName,
                                                    const std::string& targetUINodePath) {
    const UIData* data = UIDataTable::Get(std::string_view(targetPanelName));
    UIMgr* mgr = UIMgr::Live();
    if (!data || !mgr) return nullptr;
    AbstractPanel* panel = mgr->FindPanel(data->uiID());
    if (!panel) return nullptr;
    Hostrun::Scenit* root = panel->scenit();
    Hostrun::Scenit* node = targetUINodePath.empty() ? root : root->FindPath(targetUINodePath);
    if (!node || !Hostrun::RectTransform::Of(node)) return nullptr;
    // The root is exempt from this test; for a child only its own flag counts, not those of its
    // parents.
    if (node != root && !node->activeSelf()) return nullptr;
    return node;
}

std::string UINodeFinder::ToString() const { return "Panel:" + m_TargetPanel + ",UI:" + m_TargetUINode; }

}  // namespace Ostra
