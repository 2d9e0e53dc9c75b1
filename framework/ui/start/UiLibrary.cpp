/*
 * Brings up the UI layer on top of the data layer. Types are registered first, then the lower
 * modules receive hooks that lead to the panel manager's root. Two of the hooks are functions that
 * look the root up when called, so they follow whichever root the manager has at that moment.
 */
#include "framework/ui/start/UiLibrary.h"

#include "platform/anim/EngineBehaviours.h"
#include "framework/ui/common/ExitPanel.h"
#include "framework/ui/common/LuaPanel.h"
#include "framework/ui/common/MaskPanel.h"
#include "framework/data/i18n/AutoTranslation.h"
#include "framework/ui/lists/ListTypes.h"
#include "framework/ui/lists/LoopScrollRect.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/root/UIPoolStrategy.h"
#include "framework/ui/root/UIRoot.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scenit.h"
#include "framework/ui/seams/UIRootSeam.h"
#include "framework/data/start/DataLibrary.h"
#include "framework/ui/start/PanelKitTypes.h"
#include "framework/ui/start/UiKitTypes.h"
#include "framework/ui/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"

namespace Ostra {

namespace {
Hostrun::Scenit* TranslationRoot() {
    UIMgr* mgr = UIMgr::S();
    UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
    return root ? root->scenit() : nullptr;
}

// The UI kit's camera and canvas are the panel root's.
UIRootRefs PanelRootRefs() {
    UIMgr* mgr = UIMgr::S();
    UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
    // Once this source is installed, UIRootSeam no longer searches the scenes, so without a root
    // its callers get a null camera and a null canvas.
    if (!root) return {};
    return {root->uiCamera(), root->rootCanvas()};
}
}  // namespace

void UiLibrary::Start() {
    DataLibrary::Start();
    Hostrun::RegisterUiTypes();
    Hostrun::RegisterEngineBehaviours();
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<UIRoot>();
    r.Add<MaskPanel>();
    r.Add<ExitPanel>();
    r.Add<LuaPanel>();
    RegisterTweenTypes();
    RegisterListTypes();
    RegisterUiKitTypes();
    RegisterPanelKitTypes();
    // The scroll view gets a pointer to the shared strategy, not a copy.
    LoopScrollRect::SetCellPoolStrategy(&UIPoolStrategy::S());
    UIRootSeam::Install(&PanelRootRefs);
    AutoTranslation::SetTranslationRoot(&TranslationRoot);
}

}  // namespace Ostra
