#pragma once
// Small building blocks placed on templates: a toggle that switches two state
// objects, a deactivation after a delay, an invisible touch area, and an
// observer that keeps a renderer's sorting order relative to its canvas.
//
// What a caller must know: AutoDisableBehaviour counts game time from each
// enabling, and a delay of 0 or less never fires; SortingOrderObserver is told
// by its panel after every re-order of the panel's canvases.
#include <cstdint>
#include <string>

#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"
#include "platform/ui/Graphic.h"

namespace Hostrun {
class Canvas;
class Renderer;
class Toggle;
}  // namespace Hostrun

namespace Ostra {

// Fields: "toggle" (a path; its own scenit's when absent), "enableStateRoot",
// "disableStateRoot" (paths).
class ToggleExtend : public Hostrun::Behaviour {
public:
    ToggleExtend() = default;
    // A copy takes the references, not the listening.
    ToggleExtend(const ToggleExtend& other)
        : Behaviour(other),
          m_Toggle(other.m_Toggle),
          m_EnableStateRoot(other.m_EnableStateRoot),
          m_DisableStateRoot(other.m_DisableStateRoot),
          m_TogglePath(other.m_TogglePath),
          m_EnablePath(other.m_EnablePath),
          m_DisablePath(other.m_DisablePath) {}

    // The enable root is active exactly when `value`, the disable root
    // exactly when not.
    void OnToggleValueChange(bool value);

    void OnCreated() override;
    void OnDestroyed() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Handle<Hostrun::Toggle> m_Toggle;
    Hostrun::Handle<Hostrun::Scenit> m_EnableStateRoot, m_DisableStateRoot;

private:
    Hostrun::ListenerToken m_Token = 0;
    std::string m_TogglePath, m_EnablePath, m_DisablePath;
};

// Fields: "delayTime" (seconds, -1 by default).
class AutoDisableBehaviour : public Hostrun::Behaviour {
public:
    AutoDisableBehaviour() = default;
    AutoDisableBehaviour(const AutoDisableBehaviour& other) : Behaviour(other), m_DelayTime(other.m_DelayTime) {}

    float delayTime() const { return m_DelayTime; }
    void delayTime(float seconds) { m_DelayTime = seconds; }
    // The pending timer entry, 0 when none.
    int32_t timeItemID() const { return m_TimeItemID; }

    void OnEnabled() override;
    void OnDisabled() override;
    void Read(const nlohmann::json& fields) override;

private:
    float m_DelayTime = -1;
    int32_t m_TimeItemID = 0;
};

// Draws nothing but is hit by pointers over its rectangle. Each rebuild of
// its (empty) mesh puts its scenit on the hidden UI layer.
class RaycastArea : public Hostrun::Graphic {
protected:
    void OnPopulateMesh(Hostrun::VertexHelper& vh) override;
};

// Fields: "targetCanvas" (a path to a Canvas), "orderOffset", "renderer"
// (a path to a Renderer).
class SortingOrderObserver : public Hostrun::Behaviour, public ISortingOrderObserver {
public:
    // The renderer's order = the canvas's + the offset, when both are set.
    void OnSortingOrderUpdate() override;

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Handle<Hostrun::Canvas> m_TargetCanvas;
    int32_t m_OrderOffset = 0;
    Hostrun::Handle<Hostrun::Renderer> m_Renderer;

private:
    std::string m_CanvasPath, m_RendererPath;
};

}  // namespace Ostra
