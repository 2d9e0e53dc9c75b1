/*
 * Keeps pooled UI items out of the UI camera's view while they wait, by switching layers as the
 * pool creates its container, allocates and recycles.
 */
#include "framework/ui/root/UIPoolStrategy.h"

#include "framework/ui/root/LayerDefine.h"
#include "framework/ui/root/UITools.h"

namespace Ostra {

void UIPoolStrategy::ProcessContainer(Hostrun::Scenit* container) {
    UITools::SetScenitLayer(container, LayerDefine::LAYER_HIDE_UI);
}

void UIPoolStrategy::OnAllocate(Hostrun::Scenit* item) { UITools::SetScenitLayer(item, LayerDefine::LAYER_UI); }

void UIPoolStrategy::OnRecycle(Hostrun::Scenit* item) { UITools::SetScenitLayer(item, LayerDefine::LAYER_HIDE_UI); }

}  // namespace Ostra
