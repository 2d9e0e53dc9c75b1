#pragma once
// Animated UI elements: a named element with a visible state and show and
// hide animations (tweens on the real clock, so they play while the game is
// paused), shown and hidden by name and category.
//
// What a caller must know:
// - Events come in pairs: show start at once, show end when the animation
//   has played (likewise hide); a show interrupts a running hide (its end
//   never comes) and the other way round. Showing an element that is already
//   shown, or hiding a hidden one, raises its two events at once.
// - The shown pose (local scale and position, and the alpha of its graphic
//   when a motion fades) is taken when the element is first initialised;
//   Initialise runs by itself before the element's first frame when nobody
//   called it.
// Main thread only.
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Delegate.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Hostrun {

class Graphic;

// Fade moves the alpha of the element's Graphic (none: it only keeps time).
enum class ElementMotion { None, Scale, Move, Fade };

struct ElementAnimation {
    ElementMotion motion = ElementMotion::Scale;
    // Scale: the hidden scale; Move: the hidden offset from the shown place.
    Vec3 hidden{0, 0, 0};
    // Fade: the alpha when hidden.
    float hiddenAlpha = 0;
    float duration = 0.3f;
    float delay = 0;
    Ease ease = Ease::OutBack;
};

inline constexpr std::string_view kDefaultElementCategory = "Uncategorized";

class AnimatedElement : public Behaviour {
public:
    AnimatedElement();
    AnimatedElement(const AnimatedElement& other);

    std::string elementName;
    std::string category{kDefaultElementCategory};
    bool startHidden = false;
    bool animateAtStart = false;
    ElementAnimation showAnimation;
    ElementAnimation hideAnimation;

    bool visible() const { return visible_; }
    bool initialised() const { return initialised_; }
    // Takes the shown pose (the first time), then shows or hides at once as
    // `startHidden` says, and plays the show when `animateAtStart`.
    void Initialise();
    void Show();
    // `instant`: to the hidden pose at once, the events still in order.
    void Hide(bool instant = false);

    MulticastDelegate<> onShowStart, onShowEnd, onHideStart, onHideEnd;

    void OnCreated() override;
    void OnFirstRun() override;
    void OnDestroyed() override;
    // Fields: "elementName", "category", "startHidden", "animateAtStart",
    // "show" and "hide" objects with "motion" ("None", "Scale", "Move",
    // "Fade"), "hidden" [x, y, z], "hiddenAlpha", "duration", "delay", "ease".
    void Read(const nlohmann::json& fields) override;

private:
    void Pose(bool shown);
    // The pose the show starts from when the element was hidden.
    void PoseBeforeShow();
    Tween Animate(const ElementAnimation& a, bool show);
    bool fades() const {
        return showAnimation.motion == ElementMotion::Fade || hideAnimation.motion == ElementMotion::Fade;
    }
    Graphic* graphic() const;
    void SetAlpha(float alpha);

    Vec3 shownScale_{1, 1, 1}, shownPosition_;
    float shownAlpha_ = 1;
    bool visible_ = true;
    bool initialised_ = false;
    Tween running_;
};

// Show and hide by name, among the active elements of the current world;
// answers how many it reached.
struct AnimatedElements {
    static int ShowByName(std::string_view name, std::string_view category = kDefaultElementCategory);
    static int HideByName(std::string_view name, std::string_view category = kDefaultElementCategory,
                          bool instant = false);
};

}  // namespace Hostrun
