/*
 * Plays a panel's opening and hiding through animated elements that are addressed by name. At
 * creation it ties its four hooks to the events of the root's element and puts the switched-on
 * elements under the panel into a hidden start; each open then shows the element named as the
 * panel. The element's events come back through the hooks, which log and run a one-shot listener.
 * Sub-elements go through one shared routine that remembers a completion callback per name and
 * direction. Destruction unties the hooks again.
 */
#include "framework/ui/pages/AbstractAnimPanel.h"

#include <vector>

#include "platform/anim/AnimatedElement.h"
#include "framework/core/log/Log.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

namespace {
// Elements under `top` that are switched on, `top` included. Children of a
// panel being activated do not count as active yet while the panel's own
// creation hook runs, so their own switches decide.
std::vector<Hostrun::AnimatedElement*> ElementsUnder(Hostrun::Scenit* top) {
    std::vector<Hostrun::AnimatedElement*> out;
    for (Hostrun::AnimatedElement* e : top->GetBehavioursInChildren<Hostrun::AnimatedElement>(true)) {
        bool on = e->enabled();
        // The climb stops before `top`, whose own switch is never asked. For top/A/B with A
        // switched off, an element on B is left out even if B itself is on.
        for (Hostrun::Scenit* s = e->scenit(); on && s != top; s = s->parent()) on = s->activeSelf();
        if (on) out.push_back(e);
    }
    return out;
}

const std::string& Category() {
    static const std::string category(Hostrun::kDefaultElementCategory);
    return category;
}
}  // namespace

void AbstractAnimPanel::HideSelfWithAnim() { Hostrun::AnimatedElements::HideByName(uiName(), Category(), false); }

void AbstractAnimPanel::ShowSubElements(const std::string& elementName, Run<> callOnComplete) {
    PlaySubElements(elementName, std::move(callOnComplete), true);
}

void AbstractAnimPanel::HideSubElements(const std::string& elementName, Run<> callOnComplete) {
    PlaySubElements(elementName, std::move(callOnComplete), false);
}

void AbstractAnimPanel::PlaySubElements(const std::string& elementName, Run<> callOnComplete, bool show) {
    // The panel's own name is refused, since playing it would animate the whole panel rather than
    // a part of it.
    if (elementName == uiName()) return;
    auto& calls = show ? m_ShowSubElementCalls : m_HideSubElementCalls;
    for (Hostrun::AnimatedElement* e : ElementsUnder(scenit())) {
        // An element already in the wanted state is skipped. If no element is left, nothing plays
        // and `callOnComplete` is neither stored nor run.
        if (e->scenit() == scenit() || e->elementName != elementName || e->visible() == show) continue;
        auto& finished = show ? e->onShowEnd : e->onHideEnd;
        // The callback stays on the event after it has run, so the map keeps it to have something
        // to remove at the next play. This happens even when no new callback is given.
        if (auto it = calls.find(elementName); it != calls.end()) {
            finished.Remove(it->second);
            calls.erase(it);
        }
        if (callOnComplete) {
            calls.emplace(elementName, callOnComplete);
            finished.Add(callOnComplete);
        }
        if (show)
            Hostrun::AnimatedElements::ShowByName(elementName, Category());
        else
            Hostrun::AnimatedElements::HideByName(elementName, Category());
    }
}

void AbstractAnimPanel::QuendaEvtIntegration(bool state) {
    auto* e = scenit()->GetBehaviour<Hostrun::AnimatedElement>();
    if (!e) return;
    // Disconnecting builds these hooks anew, so it relies on two Runs of the same object and
    // method comparing equal. The order must match `events` below, index by index.
    const Run<> hooks[] = {Run<>(this, &AbstractAnimPanel::OnPanelShowBegin),
                           Run<>(this, &AbstractAnimPanel::OnPanelShowComplete),
                           Run<>(this, &AbstractAnimPanel::OnPanelHideBegin),
                           Run<>(this, &AbstractAnimPanel::OnPanelHideComplete)};
    Hostrun::MulticastDelegate<>* events[] = {&e->onShowStart, &e->onShowEnd, &e->onHideStart, &e->onHideEnd};
    for (size_t i = 0; i < 4; ++i) {
        if (state)
            events[i]->Add(hooks[i]);
        else
            events[i]->Remove(hooks[i]);
    }
}

void AbstractAnimPanel::Notify(const char* what, Run<>& oneShot) {
    Log::i(uiName() + what);
    // The slot is emptied before the call, so a listener may set its successor from inside and it
    // will be kept for the next time.
    if (Run<> call = std::exchange(oneShot, nullptr)) call();
}

// A subclass that overrides one of these hooks without calling the base loses both the log line
// and the one-shot listener.
void AbstractAnimPanel::OnPanelShowBegin() { Notify(" show in", m_OnShowBeginListener); }
void AbstractAnimPanel::OnPanelShowComplete() { Notify(" end in", m_OnShowCompletedListener); }
void AbstractAnimPanel::OnPanelHideBegin() { Notify(" show out", m_OnHideBeginListener); }
void AbstractAnimPanel::OnPanelHideComplete() { Notify(" end out", m_OnHideCompletedListener); }

void AbstractAnimPanel::OnUIInit() {
    QuendaEvtIntegration(true);
    for (Hostrun::AnimatedElement* e : ElementsUnder(scenit())) {
        // Both switches are set before Initialise so that it already sees them. Elements switched
        // off at this point keep their own settings.
        e->startHidden = true;
        e->animateAtStart = false;
        e->Initialise();
    }
}

void AbstractAnimPanel::OnOpen() { Hostrun::AnimatedElements::ShowByName(uiName(), Category()); }

void AbstractAnimPanel::BeforDestroy() {
    AbstractPanel::BeforDestroy();
    // The hooks are bound to this panel, so they must leave the element's events before the panel
    // is gone.
    QuendaEvtIntegration(false);
    m_ShowSubElementCalls.clear();
    m_HideSubElementCalls.clear();
}

}  // namespace Ostra
