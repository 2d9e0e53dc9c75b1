#pragma once
// A toggle: a click flips it on or off and tells its listeners. Toggles of
// one group are on one at a time; a group that does not allow switching off
// keeps the last one on when it is clicked again. `graphic` (the check mark)
// is enabled exactly while it is on.
#include <vector>

#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Signal.h"
#include "platform/widgets/Selectable.h"

namespace Hostrun {

class Toggle;

class ToggleGroup : public Behaviour {
public:
    ToggleGroup() = default;
    // A copy starts without members: its toggles join it when enabled.
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;
    // The toggles of the group that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    bool AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }
    void SetAllTogglesOff(bool sendCallback = true);
    void Read(const nlohmann::json& fields) override;

private:
    friend class Toggle;
    void Join(Toggle* t);
    void Leave(Toggle* t);
    void TurnedOn(Toggle* t, bool sendCallback);
    std::vector<Handle<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& data) override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowState();
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
    std::string groupPath_, graphicPath_;
};

}  // namespace Hostrun
