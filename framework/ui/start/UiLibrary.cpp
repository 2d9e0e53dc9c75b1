#include "start/UiLibrary.h"

#include "anim/EngineBehaviours.h"
#include "common/ExitPanel.h"
#include "common/LuaPanel.h"
#include "common/MaskPanel.h"
#include "i18n/AutoTranslation.h"
#include "lists/ListTypes.h"
#include "panels/UIMgr.h"
#include "root/UIRoot.h"
#include "scene/Registry.h"
#include "scene/Scenit.h"
#include "start/DataLibrary.h"
#include "tween/TweenTypes.h"
#include "ui/UiTypes.h"

namespace Ostra {

namespace {
Hostrun::Scenit* TranslationRoot() {
    UIMgr* mgr = UIMgr::S();
    UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
    return root ? root->scenit() : nullptr;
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
    AutoTranslation::SetTranslationRoot(&TranslationRoot);
}

}  // namespace Ostra
