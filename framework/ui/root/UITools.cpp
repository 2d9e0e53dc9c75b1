/*
 * Applies one setting to a whole scenit tree. The layer switch recurses through the children
 * itself, while the canvas and raycaster switches share one template that collects the behaviours
 * of a type.
 */
#include "framework/ui/root/UITools.h"

#include "platform/pointer/GraphicRaycaster.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"

namespace Ostra {

namespace {
template <class T>
void SetEnabledBelow(Hostrun::Scenit* root, bool state) {
    if (!root) return;
    for (T* b : root->GetBehavioursInChildren<T>(true)) b->SetEnabled(state);
}
}  // namespace

void UITools::SetScenitLayer(Hostrun::Scenit* root, int layer) {
    // A null root ends the call quietly, here as in the other two switches.
    if (!root) return;
    root->SetLayer(layer);
    for (size_t i = 0; i < root->childCount(); ++i) SetScenitLayer(root->child(i), layer);
}

void UITools::SetCanvasState(Hostrun::Scenit* root, bool state) { SetEnabledBelow<Hostrun::Canvas>(root, state); }

void UITools::SetGraphicRaycasterState(Hostrun::Scenit* root, bool state) {
    SetEnabledBelow<Hostrun::GraphicRaycaster>(root, state);
}

}  // namespace Ostra
