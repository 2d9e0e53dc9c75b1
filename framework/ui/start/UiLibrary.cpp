#include "start/UiLibrary.h"

#include "anim/EngineBehaviours.h"
#include "common/ExitPanel.h"
#include "common/LuaPanel.h"
#include "common/MaskPanel.h"
#include "i18n/AutoTranslation.h"
#include "lists/ListTypes.h"
#include "lists/LoopScrollRect.h"
#include "panels/UIMgr.h"
#include "root/UIPoolStrategy.h"
#include "root/UIRoot.h"
#include "scene/Registry.h"
#include "scene/Scenit.h"
#include "seams/UIRootSeam.h"
#include "start/DataLibrary.h"
#include "start/PanelKitTypes.h"
#include "start/UiKitTypes.h"
#include "tween/TweenTypes.h"
#include "ui/UiTypes.h"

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
    LoopScrollRect::SetCellPoolStrategy(&UIPoolStrategy::S());
    UIRootSeam::Install(&PanelRootRefs);
    AutoTranslation::SetTranslationRoot(&TranslationRoot);
}

}  // namespace Ostra
