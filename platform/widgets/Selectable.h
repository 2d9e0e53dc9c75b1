#pragma once
// The base of widgets the pointer works: they react only while interactable
// and active and enabled. `targetGraphic` is the graphic that shows the
// widget (what a later renderer tints); templates name it by path.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/Object.h"

namespace Hostrun {

class Graphic;
class RectTransform;

class Selectable : public Behaviour {
public:
    bool interactable = true;
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    RectTransform* rectTransform() const;

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const CloneMap& map) override;

private:
    Handle<Graphic> targetGraphic_;
    std::string targetPath_;
};

}  // namespace Hostrun
