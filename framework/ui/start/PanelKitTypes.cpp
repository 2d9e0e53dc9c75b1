/*
 * Enters the panel kit's behaviour types in the global behaviour registry, the same one that
 * UiLibrary::Start fills with the engine's, tween, list and UI kit types.
 */
#include "framework/ui/start/PanelKitTypes.h"

#include "framework/ui/menu/PopupMenus.h"
#include "framework/ui/msgbox/MsgBox.h"
#include "framework/ui/msgbox/MyMaskPanel.h"
#include "framework/ui/msgbox/Tips.h"
#include "platform/scene/Registry.h"
#include "framework/ui/toast/FloatMessage.h"
#include "framework/ui/transition/TransitionPanel.h"
#include "framework/ui/widgets/ProgressBars.h"
#include "framework/ui/widgets/TimeLabel.h"
#include "framework/ui/widgets/Widgets.h"

namespace Ostra {

void RegisterPanelKitTypes() {
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    // A new behaviour of this kit needs its own line here before a template can create it by name;
    // including its header is not enough. Widgets and helper items are listed beside the panels
    // because templates name them in the same way.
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
