#pragma once
// Expandable button menus and a pressed look, placed on templates. A menu's
// controller button unfolds its sub-buttons (children of a container) in a
// row along a direction and folds them back; PopupAction moves independent
// parts between two positions; PopButton shrinks its object while pressed.
//
// What a caller must know: every movement is a local move (and an arrow's
// local rotation) in game time at `animSpeed` units a second, and a new
// movement of a part first stops every running tween of that part. Sub-buttons
// are taken from the container's last child backwards: the last child lies
// nearest the controller.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class Image;
}  // namespace Hostrun

namespace Ostra {

enum class PopupState : int32_t { kNone = 0, kPull = 1, kPop = 2 };

namespace detail {
// The unfolding shared by both menus.
class UnfoldingMenu : public Hostrun::Behaviour {
public:
    PopupState currentState() const { return m_CurrentState; }
    int32_t buttonCount() const { return m_ButtonCount; }
    Hostrun::Scenit* contextRoot() const { return m_ContextRoot.get(); }

    // Fold and unfold; nothing without a container. `anim` is not used.
    virtual void Pull(bool anim = true);
    virtual void Pop(bool anim = true);
    // Unfolds unless unfolded, else folds.
    void OnClickSelf();

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Vec3 m_Direction{0, 1, 0};
    Hostrun::Handle<Hostrun::Scenit> m_ContextRoot;
    float m_AnimSpeed = 200;
    Hostrun::Handle<Hostrun::Button> m_ControllerButton;

protected:
    // The duration of the last move made (0 when none), or -1 without a
    // container.
    float Fold();
    float Unfold();
    // From the container's origin to the first button.
    virtual float gap() const = 0;
    // After the references are resolved, before the first fold.
    virtual void OnResolved() {}

    PopupState m_CurrentState = PopupState::kNone;
    int32_t m_ButtonCount = 0;

private:
    std::string m_ContextRootPath, m_ControllerButtonPath;
};
}  // namespace detail

// Sub-buttons labelled and wired by code; its arrow turns by 180 degrees.
// Fields: "direction", "contextRoot", "animSpeed", "controllerButton",
// "dirImage" (paths).
class PopupMenu : public detail::UnfoldingMenu {
public:
    // The text of the controller button's child named "Text".
    void controllerButtonText(std::string_view text);
    // Forgets the sub-buttons in use; their listeners and texts stay until
    // overwritten.
    void ResetSubButtons() { m_ButtonCount = 0; }
    // The next child from the last backwards gets `name` and only `listener`;
    // false when every child is in use.
    bool AddSubButton(std::string_view name, std::function<void()> listener);
    // The same without a text: the child, or null.
    Hostrun::Scenit* AddCustomSubButton(std::function<void()> listener);
    // With the arrow turned to 0 (folded) or 180 degrees (unfolded).
    void Pull(bool anim = true) override;
    void Pop(bool anim = true) override;
    void RotateDirImage(Hostrun::Vec3 angles, float duration);

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Handle<Hostrun::Image> m_DirImage;

protected:
    float gap() const override { return 5; }
    void OnResolved() override;

private:
    Hostrun::Scenit* TakeSubButton(std::function<void()> listener);
    std::string m_DirImagePath;
};

// Every child of the container is a sub-button, labelled in the template.
// Fields: "direction", "contextRoot", "animSpeed", "controllerButton".
class CustomPopopMeau : public detail::UnfoldingMenu {
protected:
    float gap() const override { return 4; }
    // Every child is in use.
    void OnResolved() override;
};

// Parts moved between a start and an end position, each at its own speed and
// with its own arrow. Made unfolded: every part starts at its start position.
// Fields: "popItems" (a list of {"startPos", "endPos", "contextRoot",
// "animSpeed", "dirImage"}, paths from this scenit), "controlButton".
class PopupAction : public Hostrun::Behaviour {
public:
    struct PopItem {
        Hostrun::Vec3 m_StartPos, m_EndPos;
        Hostrun::Handle<Hostrun::Scenit> m_ContextRoot;
        float m_AnimSpeed = 200;
        Hostrun::Handle<Hostrun::Image> m_DirImage;
        std::string m_ContextRootPath, m_DirImagePath;

        // Moves to the end (Pull) or the start (Pop); the duration used.
        float Pull();
        float Pop();
        void RotateDirImage(Hostrun::Vec3 angles, float duration);
    };

    PopupState currentState() const { return m_CurrentState; }
    // Nothing when already in that state.
    void Pull(bool anim = true);
    void Pop(bool anim = true);
    void OnClickControlButton();

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    std::vector<PopItem> m_PopItemArray;
    Hostrun::Handle<Hostrun::Button> m_ControlButton;

private:
    PopupState m_CurrentState = PopupState::kNone;
    std::string m_ControlButtonPath;
};

// Fields: "clickDownScale", "normalScale".
class PopButton : public Hostrun::Behaviour, public Hostrun::IPointerDownHandler, public Hostrun::IPointerUpHandler {
public:
    void OnPointerDown(Hostrun::PointerEventData& data) override;
    void OnPointerUp(Hostrun::PointerEventData& data) override;
    void Read(const nlohmann::json& fields) override;

    Hostrun::Vec3 m_ClickDownScale{0.95f, 0.95f, 0.95f};
    Hostrun::Vec3 m_NormalScale{1, 1, 1};
};

}  // namespace Ostra
