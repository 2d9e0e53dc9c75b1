/*
 * Moves UI elements between a shown and a hidden pose and raises events at both ends of each
 * change. Initialise records the shown pose once, and the other poses are worked out from it. Show
 * and Hide switch visible_ at once and leave the visual change to the single tween in running_, so
 * the two together tell whether a show or a hide is under way. Elements enter a list kept by the
 * world when created and leave it when destroyed, and the calls by name search that list.
 */
#include "platform/anim/AnimatedElement.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"

namespace Hostrun {

namespace {
// Holds plain pointers and owns nothing; OnDestroyed must take each element out before it goes.
struct ElementList final : WorldService {
    std::vector<AnimatedElement*> all;  // creation order
};

// Differs from the show default only in its ease.
ElementAnimation DefaultHide() {
    ElementAnimation a;
    a.ease = Ease::InBack;
    return a;
}

// A missing or non-object entry leaves the animation as it was, and so does each absent field:
// {"motion": "Move", "hidden": [0, -50, 0]} keeps the default duration of 0.3. An unknown motion
// is passed over silently, whereas an unknown ease is logged.
void ReadAnimation(const nlohmann::json& f, const char* key, ElementAnimation& a, const std::string& owner) {
    auto it = f.find(key);
    if (it == f.end() || !it->is_object()) return;
    std::string motion = it->value("motion", std::string());
    if (motion == "None") a.motion = ElementMotion::None;
    if (motion == "Scale") a.motion = ElementMotion::Scale;
    if (motion == "Move") a.motion = ElementMotion::Move;
    if (motion == "Fade") a.motion = ElementMotion::Fade;
    if (auto h = it->find("hidden"); h != it->end() && h->is_array() && h->size() == 3)
        a.hidden = {(*h)[0].get<float>(), (*h)[1].get<float>(), (*h)[2].get<float>()};
    a.hiddenAlpha = it->value("hiddenAlpha", a.hiddenAlpha);
    a.duration = it->value("duration", a.duration);
    a.delay = it->value("delay", a.delay);
    if (auto e = it->find("ease"); e != it->end() && e->is_string() && !ParseEase(e->get<std::string>(), a.ease))
        EngineLog::Write(LogKind::Error, "AnimatedElement \"" + owner + "\": unknown ease \"" + e->get<std::string>() + "\"");
}

// Matches are gathered as handles before any is called, because event listeners may create or
// destroy elements and so change the list. A handle whose element has gone is skipped, yet it
// still counts in the result, which is the number of matches found.
int ForNamed(std::string_view name, std::string_view category, void (*f)(AnimatedElement&, bool), bool flag) {
    World* w = World::Current();
    if (!w) return 0;
    std::vector<Handle<AnimatedElement>> found;
    for (AnimatedElement* e : w->Service<ElementList>().all)
        if (e->isActiveAndEnabled() && e->elementName == name && e->category == category) found.emplace_back(e);
    for (auto& h : found)
        if (AnimatedElement* e = h.get()) f(*e, flag);
    return static_cast<int>(found.size());
}
}  // namespace

AnimatedElement::AnimatedElement() : hideAnimation(DefaultHide()) {}

// Only the settings are copied. The recorded pose, the visible state, the running tween and the
// event listeners start fresh, so a copy records its own shown pose.
AnimatedElement::AnimatedElement(const AnimatedElement& o)
    : Behaviour(o),
      elementName(o.elementName),
      category(o.category),
      startHidden(o.startHidden),
      animateAtStart(o.animateAtStart),
      showAnimation(o.showAnimation),
      hideAnimation(o.hideAnimation) {}

void AnimatedElement::Initialise() {
    Scenit* s = scenit();
    if (!s) return;
    running_.Kill();
    // Recorded once only: on a later call the element may be hidden or halfway through a motion,
    // and that pose would be taken for the shown one.
    if (!initialised_) {
        shownScale_ = s->localScale();
        shownPosition_ = s->localPosition();
        if (Graphic* g = graphic()) shownAlpha_ = g->color().a;
        initialised_ = true;
    }
    visible_ = !startHidden;
    Pose(visible_);
    if (animateAtStart) {
        // Show must find the element hidden; with visible_ still true it would raise both events
        // at once and play nothing.
        visible_ = false;
        Show();
    }
}

Graphic* AnimatedElement::graphic() const { return scenit() ? scenit()->GetBehaviour<Graphic>() : nullptr; }

// Only elements that fade touch their alpha: others leave it to whoever sets it.
void AnimatedElement::SetAlpha(float alpha) {
    if (Graphic* g = fades() ? graphic() : nullptr) g->SetAlpha(alpha);
}

void AnimatedElement::Pose(bool shown) {
    Scenit* s = scenit();
    const ElementAnimation& a = shown ? showAnimation : hideAnimation;
    // All three properties go back to the shown pose first, so nothing remains of a different
    // motion, such as a scale left by the show when the hide moves.
    s->SetLocalScale(shownScale_);
    s->SetLocalPosition(shownPosition_);
    SetAlpha(shownAlpha_);
    if (shown) return;
    if (a.motion == ElementMotion::Scale) s->SetLocalScale(a.hidden);
    // The offset is added to the shown place: shown at (10, 20, 0) with hidden (0, -50, 0) gives
    // (10, -30, 0).
    if (a.motion == ElementMotion::Move) s->SetLocalPosition(shownPosition_ + a.hidden);
    if (a.motion == ElementMotion::Fade) SetAlpha(a.hiddenAlpha);
}

void AnimatedElement::PoseBeforeShow() {
    // Uses the show's own hidden values, not those of the hide, so an element may leave by sliding
    // and return by growing.
    const ElementAnimation& a = showAnimation;
    Scenit* s = scenit();
    s->SetLocalScale(a.motion == ElementMotion::Scale ? a.hidden : shownScale_);
    s->SetLocalPosition(a.motion == ElementMotion::Move ? shownPosition_ + a.hidden : shownPosition_);
    SetAlpha(a.motion == ElementMotion::Fade ? a.hiddenAlpha : shownAlpha_);
}

Tween AnimatedElement::Animate(const ElementAnimation& a, bool show) {
    Scenit* s = scenit();
    Tween t;
    switch (a.motion) {
        case ElementMotion::Scale: t = Tweens::Scale(s, show ? shownScale_ : a.hidden, a.duration); break;
        case ElementMotion::Move:
            t = Tweens::LocalMove(s, show ? shownPosition_ : shownPosition_ + a.hidden, a.duration);
            break;
        case ElementMotion::Fade:
            // A fade without a graphic falls through to the tween below, which changes nothing but
            // still runs for the delay and duration, so the end event comes on time.
            if (Graphic* g = graphic()) {
                t = Tweens::Fade(*g, show ? shownAlpha_ : a.hiddenAlpha, a.duration);
                break;
            }
            [[fallthrough]];
        case ElementMotion::None: t = Tweens::To([] { return 0.f; }, [](float) {}, 1, a.duration); break;
    }
    // Its own target: killing the scenit's other tweens leaves it be.
    return t.SetTarget(this).SetEase(a.ease).SetDelay(a.delay).SetUpdate(UpdateClock::Real);
}

void AnimatedElement::Show() {
    if (!initialised_) Initialise();
    // Must be read before the kill and before visible_ changes, since both wipe out the evidence
    // of a running hide.
    bool hiding = running_.IsActive() && !visible_;
    running_.Kill();
    bool already = visible_ && !hiding;
    visible_ = true;
    onShowStart();
    if (already) {
        onShowEnd();
        return;
    }
    // From hidden: the show starts from its own hidden pose.
    if (!hiding) PoseBeforeShow();
    running_ = Animate(showAnimation, true).OnComplete(Guarded(this, [](AnimatedElement& e) { e.onShowEnd(); }));
}

void AnimatedElement::Hide(bool instant) {
    if (!initialised_) Initialise();
    bool showing = running_.IsActive() && visible_;
    running_.Kill();
    bool already = !visible_ && !showing;
    visible_ = false;
    onHideStart();
    // A second Hide during a running hide also lands here, as visible_ is already false: the
    // element goes straight to its hidden pose and the end event is raised at once.
    if (already || instant) {
        Pose(false);
        onHideEnd();
        return;
    }
    running_ = Animate(hideAnimation, false).OnComplete(Guarded(this, [](AnimatedElement& e) { e.onHideEnd(); }));
}

void AnimatedElement::OnCreated() {
    if (World* w = World::Current()) w->Service<ElementList>().all.push_back(this);
}

void AnimatedElement::OnFirstRun() {
    // Skipped if someone has initialised the element already; running it again would kill a show
    // under way and go back to startHidden.
    if (!initialised_) Initialise();
}

void AnimatedElement::OnDestroyed() {
    // The tween's target is this element, so it must not outlive it.
    running_.Kill();
    if (World* w = World::Current()) std::erase(w->Service<ElementList>().all, this);
}

void AnimatedElement::Read(const nlohmann::json& f) {
    // The name is read first because ReadAnimation puts it in its error message.
    elementName = f.value("elementName", elementName);
    category = f.value("category", category);
    startHidden = f.value("startHidden", startHidden);
    animateAtStart = f.value("animateAtStart", animateAtStart);
    ReadAnimation(f, "show", showAnimation, elementName);
    ReadAnimation(f, "hide", hideAnimation, elementName);
}

int AnimatedElements::ShowByName(std::string_view name, std::string_view category) {
    return ForNamed(name, category, [](AnimatedElement& e, bool) { e.Show(); }, false);
}

int AnimatedElements::HideByName(std::string_view name, std::string_view category, bool instant) {
    // The lambda can't capture, being passed as a plain function pointer, so instant travels
    // through the flag argument.
    return ForNamed(name, category, [](AnimatedElement& e, bool i) { e.Hide(i); }, instant);
}

}  // namespace Hostrun
