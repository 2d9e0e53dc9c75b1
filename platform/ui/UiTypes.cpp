#include "ui/UiTypes.h"

#include "layout/LayoutGroups.h"
#include "pointer/GraphicRaycaster.h"
#include "pointer/PointerRouter.h"
#include "render/Camera.h"
#include "scene/Registry.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Mask.h"
#include "ui/RectTransform.h"
#include "ui/UiText.h"
#include "widgets/Button.h"
#include "widgets/ScrollView.h"
#include "widgets/Slider.h"
#include "widgets/Toggle.h"

namespace Hostrun {

void RegisterUiTypes() {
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
