/*
 * Finds the graphic a widget shows itself with once the widget is created, and turns a left click
 * on a button into its onClick signal if the button is interactable at that moment.
 */
#include "platform/widgets/Selectable.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/Button.h"

namespace Hostrun {

RectTransform* Selectable::rectTransform() const { return RectTransform::Of(scenit()); }

void Selectable::OnCreated() {
    Fields::ResolveInto(targetGraphic_, scenit(), targetPath_);
    // Reached with an empty handle when the path gave nothing; a Graphic on the widget's own
    // scenit then serves.
    if (!targetGraphic_ && scenit()) targetGraphic_ = scenit()->GetBehaviour<Graphic>();
}

void Selectable::Read(const nlohmann::json& j) {
    Fields::Read(j, "interactable", interactable);
    Fields::Read(j, "targetGraphic", targetPath_);
}

void Selectable::RemapReferences(const CloneMap& map) { RemapHandle(targetGraphic_, map); }

// Button ------------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (IsInteractable()) onClick();
}

}  // namespace Hostrun
