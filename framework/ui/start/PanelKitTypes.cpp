#include "start/PanelKitTypes.h"

#include "menu/PopupMenus.h"
#include "msgbox/MsgBox.h"
#include "msgbox/MyMaskPanel.h"
#include "msgbox/Tips.h"
#include "scene/Registry.h"
#include "toast/FloatMessage.h"
#include "transition/TransitionPanel.h"
#include "widgets/ProgressBars.h"
#include "widgets/TimeLabel.h"
#include "widgets/Widgets.h"

namespace Ostra {

void RegisterPanelKitTypes() {
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<FloatMessagePanel>();
    r.Add<FloatMessageItem>();
    r.Add<MsgBoxPanel>();
    r.Add<TipsBehaviour>();
    r.Add<TipsPanel>();
    r.Add<MyMaskPanel>();
    r.Add<TransitionPanel>();
    r.Add<ColorFadeTransition>();
    r.Add<PopupMenu>();
    r.Add<CustomPopopMeau>();
    r.Add<PopupAction>();
    r.Add<PopButton>();
    r.Add<TimeLabel>();
    r.Add<ToggleExtend>();
    r.Add<MultiStepProgressBar>();
    r.Add<StepProgressBar>();
    r.Add<ProgressPositionSetter>();
    r.Add<AutoDisableBehaviour>();
    r.Add<RaycastArea>();
    r.Add<SortingOrderObserver>();
}

}  // namespace Ostra
