#pragma once
// A button: a click over it (pressed and released there, not dragged away)
// runs its click listeners while it is interactable.
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Signal.h"
#include "platform/widgets/Selectable.h"

namespace Hostrun {

class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;
    void OnPointerClick(PointerEventData& data) override;
    // What a click does, for code that clicks it without a pointer.
    void Press();
};

}  // namespace Hostrun
