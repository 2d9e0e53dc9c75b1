/*
 * Adds the list behaviours one by one to the global registry where templates look up type names,
 * so a new list type needs its own line before JSON can name it.
 */
#include "framework/ui/lists/ListTypes.h"

#include "framework/ui/lists/ListViews.h"
#include "framework/ui/lists/LoopScrollRect.h"
#include "framework/ui/lists/ScrollRectHelpers.h"
#include "platform/scene/Registry.h"

namespace Ostra {

void RegisterListTypes() {
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<IUListItemView>();
    r.Add<UListItemView>();
    r.Add<UGridListView>();
    r.Add<USimpleListView>();
    r.Add<USimpleDiffSizeListView>();
    r.Add<ListView>();
    r.Add<ScrollRectAutoAdjustPosition>();
    r.Add<ScrollRectProtect>();
    r.Add<InitOnStart>();
}

}  // namespace Ostra
