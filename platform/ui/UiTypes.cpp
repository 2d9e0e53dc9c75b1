/*
 * Adds the camera, canvas, graphic, pointer, widget and layout behaviours to the one global
 * behaviour registry, each by its C++ type.
 */
#include "platform/ui/UiTypes.h"

#include "platform/layout/LayoutGroups.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/render/Camera.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"

namespace Hostrun {

void RegisterUiTypes() {
    // Held by reference, so the additions reach the shared registry and not a local copy. A
    // further UI behaviour needs its own line below to be registered by this function.
    auto& r = Registry<Behaviour>::Global();
    r.Add<Camera>();
    r.Add<RectTransform>();
    r.Add<Canvas>();
    r.Add<CanvasScaler>();
    r.Add<Image>();
    r.Add<RawImage>();
    r.Add<UiText>();
    r.Add<Mask>();
    r.Add<GraphicRaycaster>();
    r.Add<PointerRouter>();
    r.Add<Button>();
    r.Add<Toggle>();
    r.Add<ToggleGroup>();
    r.Add<Slider>();
    r.Add<Scrollbar>();
    r.Add<ScrollView>();
    r.Add<HorizontalLayoutGroup>();
    r.Add<VerticalLayoutGroup>();
    r.Add<GridLayoutGroup>();
    r.Add<LayoutElement>();
    r.Add<ContentSizeFitter>();
}

}  // namespace Hostrun
