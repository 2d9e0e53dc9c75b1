#include "lists/ListTypes.h"

#include "lists/ListViews.h"
#include "lists/LoopScrollRect.h"
#include "lists/ScrollRectHelpers.h"
#include "scene/Registry.h"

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
