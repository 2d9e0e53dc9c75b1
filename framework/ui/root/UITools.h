#pragma once
// Switches applied to a whole UI subtree, inactive scenits included.
namespace Hostrun {
class Scenit;
}

namespace Ostra {

struct UITools {
    static void SetScenitLayer(Hostrun::Scenit* root, int layer);
    static void SetCanvasState(Hostrun::Scenit* root, bool state);
    static void SetGraphicRaycasterState(Hostrun::Scenit* root, bool state);
};

}  // namespace Ostra
