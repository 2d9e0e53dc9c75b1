#pragma once
// Canvases: the roots that UI graphics draw on. A root canvas (one with no
// canvas above it) takes the screen's size divided by its scale factor as its
// rectangle; over the screen (Overlay) one canvas unit is scale-factor pixels,
// through a camera it stands at `planeDistance` in front of the camera and
// fills its view. Without a camera a Camera-mode canvas is drawn as Overlay.
//
// A canvas below another draws with the root's sorting order unless it
// overrides sorting. Root canvases follow the screen at the start of every
// frame and when ForceUpdateCanvases runs.
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {

class Camera;
class RectTransform;
class Scenit;

enum class RenderMode { Overlay, Camera };

class Canvas : public Behaviour {
public:
    // The nearest canvas on the scenit or above it (the parent-canvas
    // lookup), or null.
    static Canvas* Of(const Scenit* scenit);
    // Root canvases take the screen's size, then marked layouts are rebuilt.
    static void ForceUpdateCanvases();

    RenderMode renderMode = RenderMode::Overlay;
    float planeDistance = 100;
    bool overrideSorting = false;
    bool pixelPerfect = false;

    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* camera);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    float scaleFactor() const { return scaleFactor_; }
    // For root canvases without a scaler; a scaler sets it every update.
    void SetScaleFactor(float factor) { scaleFactor_ = factor > 0 ? factor : 1; }

    Canvas* parentCanvas() const;
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    // The order it draws in among canvases: its own when it is a root or
    // overrides sorting, else that of the canvas above.
    int renderOrder() const;
    // The camera its events are seen through: the root's camera in Camera
    // mode, null over the screen.
    Camera* eventCamera() const;
    RectTransform* rectTransform() const;

    // A root canvas takes the screen's (or its camera's) size and place.
    void UpdateRootPlacement();

    void OnEnabled() override;
    void Read(const nlohmann::json& fields) override;
    void OnCreated() override;
    void RemapReferences(const CloneMap& map) override;

private:
    Handle<Camera> worldCamera_;
    std::string cameraPath_;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
};

// Sets its canvas's scale factor: a constant, or from the screen against a
// reference resolution.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class MatchMode {
        // Between width (0) and height (1) by matchWidthOrHeight, on a log scale.
        MatchWidthOrHeight,
        // The smaller of the two ratios: the reference fits on the screen.
        Expand,
        // The larger: the reference covers the screen.
        Shrink,
    };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{800, 600};
    MatchMode screenMatchMode = MatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    // The factor for a screen of `screen` pixels.
    float ComputeScaleFactor(Vec2 screen) const;

    void OnEnabled() override;
    void Read(const nlohmann::json& fields) override;
};

}  // namespace Hostrun
