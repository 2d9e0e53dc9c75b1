#pragma once
// What the framework's UI helpers need of the panel root: the camera that
// draws the UI and the root canvas. The panel manager installs where they come
// from once it has its root; until then, and in scenes without panels, they
// are looked up in the loaded scenes: the first root canvas on an active
// scenit, and the camera it is drawn through (none for a canvas over the
// screen). Main thread only.
#include <functional>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace Ostra {

struct UIRootRefs {
    Hostrun::Camera* uiCamera = nullptr;
    Hostrun::Canvas* rootCanvas = nullptr;
};

class UIRootSeam {
public:
    UIRootSeam() = delete;
    using Source = std::function<UIRootRefs()>;

    // An empty source goes back to the lookup in the scenes.
    static void Install(Source source);
    static UIRootRefs Get();
    static Hostrun::Camera* uiCamera() { return Get().uiCamera; }
    static Hostrun::Canvas* rootCanvas() { return Get().rootCanvas; }

private:
    static inline Source s_Source;
};

}  // namespace Ostra
