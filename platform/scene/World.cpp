/*
 * Owns the scenit trees and drives their behaviours through waking, frames, switching off and
 * destruction. Step runs one frame in a fixed order: services and first runs, frame hooks and
 * routines, then queued destruction, a postponed scene load and compaction. Since hooks may change
 * anything, destruction goes in stages: Kill runs the hooks, Sweep unlinks the trees and ends
 * their handles, and FreeDead releases the memory. Behaviours are also listed flat by index, where
 * a removal leaves a null for Compact to close.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/log/EngineLog.h"
#include "platform/io/StoredSettings.h"

namespace Hostrun {

namespace {
World* g_current = nullptr;

// A hook that throws is logged; the engine goes on with the next one.
template <class F>
void CallHook(Behaviour& b, const char* hook, F&& call) {
    // The handlers read the behaviour's name after the hook, which may have destroyed it. Callers
    // therefore hold a Busy, which keeps the memory in place.
    try {
        call();
    } catch (const std::exception& e) {
        EngineLog::Write(LogKind::Exception,
                         std::string(b.TypeName()) + "." + hook + " on \"" + b.name() + "\" threw: " + e.what());
    } catch (...) {
        EngineLog::Write(LogKind::Exception,
                         std::string(b.TypeName()) + "." + hook + " on \"" + b.name() + "\" threw an unknown exception");
    }
}

// The copy may be out of date after the first hook, so callers check parent_ again before they use
// an entry.
std::vector<Scenit*> ChildrenOf(const Scenit& s) {
    std::vector<Scenit*> out;
    out.reserve(s.childCount());
    for (auto& c : s.children()) out.push_back(c.get());
    return out;
}
}  // namespace

World::World() {
    // Thrown before g_current is touched, so the existing world stays current.
    if (g_current) throw std::logic_error("only one world may exist at a time");
    g_current = this;
    EngineLog::SetMainThread();
}

World::~World() {
    // Hooks may make new roots while the old ones die, so this repeats until none is left. The
    // index is checked again because a hook may also shorten the list.
    while (!roots_.empty()) {
        for (size_t i = roots_.size(); i-- > 0;)
            if (i < roots_.size()) Kill(roots_[i].get());
        Sweep();
    }
    FreeDead();
    // Newest first; one at a time, since a service may still ask for another.
    while (!services_.empty()) {
        // Moved out first, so that services_ no longer holds the service while its destructor
        // runs.
        std::unique_ptr<WorldService> last = std::move(services_.back().second);
        services_.pop_back();
        last.reset();
    }
    g_current = nullptr;
}

World* World::Current() { return g_current; }

// Scenits -----------------------------------------------------------------------

Scenit* World::NewScenit(std::string_view name, Scenit* parent) {
    std::unique_ptr<Scenit> s(new Scenit(this, name));
    Scenit* raw = s.get();
    if (parent) {
        s->parent_ = parent;
        // Copied without sending any hook, as a new scenit has no behaviours yet.
        s->activeInHierarchy_ = parent->activeInHierarchy_;
        // Made under a dying parent: it dies with it, never woken.
        if (parent->dying_) {
            s->dying_ = s->destroyPending_ = true;
            // A dying parent may still read active, because Kill clears that flag only after a
            // node's hooks. Copying it would let Register send OnCreated here.
            s->activeInHierarchy_ = false;
        }
        parent->children_.push_back(std::move(s));
    } else {
        AddRoot(std::move(s));
    }
    return raw;
}

void World::AddRoot(std::unique_ptr<Scenit> s) {
    s->parent_ = nullptr;
    // Detach has already given a scenit taken from a parent its scene name, so only one without a
    // name joins the active scene.
    if (s->sceneName_.empty()) s->sceneName_ = activeScene_;
    roots_.push_back(std::move(s));
}

std::unique_ptr<Scenit> World::Detach(Scenit* s) {
    auto& list = s->parent_ ? s->parent_->children_ : roots_;
    // From the back: the newest go first when whole worlds or pools are torn down.
    auto rit = std::find_if(list.rbegin(), list.rend(), [s](auto& p) { return p.get() == s; });
    if (rit == list.rend()) return nullptr;
    // A reverse iterator's base() is one past its element, hence the extra step: for the last of 3
    // entries base() is index 3, and after next it is index 2, the entry itself.
    auto it = std::next(rit).base();
    std::unique_ptr<Scenit> owned = std::move(*it);
    list.erase(it);
    // A scenit leaving its tree stays in that tree's scene, kept or not.
    if (s->parent_) {
        s->sceneName_ = s->parent_->sceneName();
        s->keep_ = s->parent_->keptAcrossLoads();
    }
    s->parent_ = nullptr;
    return owned;
}

Scenit* World::Find(std::string_view nameOrPath) const {
    // "A/b/c" looks for a root "A" and then for "b/c" below it. Roots may share a name, so a
    // failed path goes on to the next root.
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = nameOrPath.substr(0, slash);
        for (auto& r : roots_) {
            if (r->name() != first || !r->activeInHierarchy() || r->destroyPending()) continue;
            Scenit* s = r->FindPath(nameOrPath.substr(slash + 1));
            if (s && s->activeInHierarchy()) return s;
        }
        return nullptr;
    }
    const Scenit* found = nullptr;
    for (auto& r : roots_) {
        r->Walk(false, [&](const Scenit& s) {
            if (s.name() == nameOrPath && !s.destroyPending()) found = &s;
            return found == nullptr;
        });
        if (found) break;
    }
    return const_cast<Scenit*>(found);
}

// Lifecycle ---------------------------------------------------------------------
//
// Hooks may create, destroy, move, switch on or off anything, themselves
// included. So the walks below re-check their state after every hook, walk
// copies of child lists, and run under Busy so that nothing they still look at
// is freed.

void World::QueueFirstRun(Behaviour& b) {
    // The flags make repeated calls harmless: a behaviour switched off and on again is queued once
    // and has one first run.
    if (b.firstRunDone_ || b.firstRunQueued_ || b.dead_) return;
    b.firstRunSlot_ = firstRuns_.size();
    b.firstRunQueued_ = true;
    firstRuns_.push_back(&b);
}

void World::Unlist(Behaviour* b) {
    if (b->firstRunQueued_) {
        // Entries are set to null, not erased, because Step may be going through these lists by
        // index. Callers check dead_ first, so a behaviour is unlisted once and the free count
        // stays right.
        firstRuns_[b->firstRunSlot_] = nullptr;
        b->firstRunQueued_ = false;
    }
    behaviours_[b->listIndex_] = nullptr;
    ++freeBehaviourSlots_;
}

void World::Register(Behaviour* b) {
    Busy busy(*this);
    b->listIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    // On an inactive scenit the behaviour is only listed; Activate sends OnCreated later.
    if (!b->scenit_->activeInHierarchy_) return;
    b->created_ = true;
    CallHook(*b, "OnCreated", [b] { b->OnCreated(); });
    // OnCreated may have disabled or destroyed the behaviour or switched its scenit off, so all
    // three are checked again.
    if (b->enabled_ && !b->dead_ && b->scenit_->activeInHierarchy_) Enable(*b);
}

void World::Enable(Behaviour& b) {
    if (b.enabledSent_) return;
    Busy busy(*this);
    // Set before the hook, so that a behaviour disabling itself in OnEnabled still gets its
    // OnDisabled. Its first run is queued all the same and waits until it is active again.
    b.enabledSent_ = true;
    CallHook(b, "OnEnabled", [&b] { b.OnEnabled(); });
    QueueFirstRun(b);
}

void World::Disable(Behaviour& b) {
    // OnDisabled goes only to a behaviour that was sent OnEnabled, which keeps the two in pairs.
    if (!b.enabledSent_) return;
    Busy busy(*this);
    b.enabledSent_ = false;
    CallHook(b, "OnDisabled", [&b] { b.OnDisabled(); });
}

void World::Activate(Scenit& s) {
    if (s.dying_) return;
    Busy busy(*this);
    s.activeInHierarchy_ = true;
    // Behaviours added meanwhile are woken by Register; stop if a hook switched
    // the scenit off again.
    for (size_t i = 0; i < s.behaviours_.size() && s.activeInHierarchy_; ++i) {
        Behaviour& b = *s.behaviours_[i];
        if (b.dead_ || b.destroyPending_) continue;
        // OnCreated is sent once in a behaviour's life, at its first activation; later ones send
        // just OnEnabled.
        if (!b.created_) {
            b.created_ = true;
            CallHook(b, "OnCreated", [&b] { b.OnCreated(); });
        }
        if (b.enabled_ && !b.dead_ && s.activeInHierarchy_) Enable(b);
    }
    if (s.children_.empty()) return;
    // A hook may have moved a child away or activated it already, and one switched off by itself
    // keeps its whole subtree asleep.
    for (Scenit* c : ChildrenOf(s))
        if (s.activeInHierarchy_ && c->parent_ == &s && c->activeSelf_ && !c->activeInHierarchy_) Activate(*c);
}

void World::Deactivate(Scenit& s) {
    Busy busy(*this);
    // Cleared before the hooks, so isActiveAndEnabled is already false inside OnDisabled.
    s.activeInHierarchy_ = false;
    for (size_t i = 0; i < s.behaviours_.size() && !s.activeInHierarchy_; ++i) {
        Behaviour& b = *s.behaviours_[i];
        if (b.dead_) continue;
        Disable(b);
        // If the hook switched the scenit on again, its routines are left alone. Disabling a
        // behaviour through SetEnabled does not stop its routines; deactivating the scenit does.
        if (!s.activeInHierarchy_) StopRoutines(&b);
    }
    if (s.children_.empty()) return;
    for (Scenit* c : ChildrenOf(s))
        if (!s.activeInHierarchy_ && c->parent_ == &s && c->activeInHierarchy_) Deactivate(*c);
}

// Tells the scenit's own behaviours, active or not, but not those of its children.
void World::ParentChanged(Scenit& s) {
    Busy busy(*this);
    // By index: a hook may add behaviours.
    for (size_t i = 0; i < s.behaviours_.size(); ++i) {
        Behaviour& b = *s.behaviours_[i];
        if (b.dead_ || b.destroyPending_) continue;
        CallHook(b, "OnParentChanged", [&b] { b.OnParentChanged(); });
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new value is kept even when no hook can be sent yet; Register and Activate read it when
    // they wake the behaviour.
    if (!scenit_ || !created_ || !scenit_->activeInHierarchy_ || dead_ || scenit_->dying_) return;
    if (enabled)
        scenit_->world_->Enable(*this);
    else
        scenit_->world_->Disable(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && created_ && !dead_ && scenit_ && scenit_->activeInHierarchy_;
}

// Destruction -------------------------------------------------------------------

void World::MarkDestroy(Scenit& s) {
    if (s.destroyPending_) return;
    s.Walk(true, [](const Scenit& n) {
        auto& m = const_cast<Scenit&>(n);
        m.destroyPending_ = true;
        for (auto& b : m.behaviours_) b->destroyPending_ = true;
        return true;
    });
    // The whole tree is marked but only its top is queued. Hooks and removal wait for
    // DestroyPending.
    destroyQueue_.emplace_back(&s);
}

// A scenit moved out of a tree marked for destruction no longer goes with it;
// what was marked by a Destroy of its own still goes.
void World::Unmark(Scenit& s) {
    auto queued = [](const auto& queue, const Object* o) {
        return std::any_of(queue.begin(), queue.end(), [o](const auto& h) { return h.get() == o; });
    };
    // A scenit queued by itself keeps its mark, and so does everything below it, since that goes
    // with it.
    if (queued(destroyQueue_, &s)) return;
    s.destroyPending_ = false;
    for (auto& b : s.behaviours_)
        if (!b->dead_ && !queued(destroyBehaviourQueue_, b.get())) b->destroyPending_ = false;
    for (auto& c : s.children_) Unmark(*c);
}

void World::DestroyNow(Behaviour* b) {
    if (b->dead_) return;
    Busy busy(*this);
    Scenit* s = b->scenit_;
    // Set before the hooks, so a hook that destroys this behaviour again returns at once.
    b->dead_ = b->destroyPending_ = true;
    Disable(*b);
    if (b->created_) CallHook(*b, "OnDestroyed", [b] { b->OnDestroyed(); });
    StopRoutines(b);
    Unlist(b);
    // Handles find the behaviour until its last hook is done. The object itself stays in its
    // scenit until FreeDead prunes it.
    b->lifeToken()->alive.store(false, std::memory_order_release);
    pruneBehaviours_.push_back(s);
}

void World::DestroyNow(Scenit* s) {
    // Called from a hook of another dying tree, Sweep returns at once and this tree waits in
    // doomed_ for the outer call.
    Kill(s);
    Sweep();
}

// Runs the hooks of a dying tree and takes it out of every list; it leaves the
// tree in Sweep, once no hook of a dying tree is running any more.
void World::Kill(Scenit* s) {
    if (s->dying_) return;
    Busy busy(*this);
    std::vector<Scenit*> tree;
    // The whole tree is marked before the first hook runs, so a hook that destroys part of it
    // finds nothing left to do.
    s->Walk(true, [&](const Scenit& n) {
        auto& m = const_cast<Scenit&>(n);
        m.dying_ = true;
        m.destroyPending_ = true;
        tree.push_back(&m);
        return true;
    });
    doomed_.push_back(s);
    ++killing_;
    // Disable everything first, then tell each behaviour it dies. Nothing joins
    // or leaves a dying tree, and what is added to it is dead at once, so the
    // lists stay as they are.
    for (Scenit* n : tree)
        for (size_t i = 0; i < n->behaviours_.size(); ++i)
            if (Behaviour* b = n->behaviours_[i].get(); !b->dead_) Disable(*b);
    for (Scenit* n : tree) {
        for (size_t i = 0; i < n->behaviours_.size(); ++i) {
            Behaviour* b = n->behaviours_[i].get();
            if (b->dead_) continue;
            b->dead_ = true;
            b->destroyPending_ = true;
            if (b->created_) CallHook(*b, "OnDestroyed", [b] { b->OnDestroyed(); });
            StopRoutines(b);
            Unlist(b);
        }
        n->activeInHierarchy_ = false;
    }
    --killing_;
}

// Takes dead trees out of the lists that held them, with one pass over each
// list, so that destroying many siblings at once stays linear. Their handles
// read absent from here on; the memory goes once no hook runs.
void World::Sweep() {
    // While a Kill is still going through its hooks, the trees must stay linked.
    if (killing_ > 0 || doomed_.empty()) return;
    auto doomed = std::exchange(doomed_, {});
    std::vector<std::vector<std::unique_ptr<Scenit>>*> lists;
    for (Scenit* s : doomed) {
        if (s->parent_ && s->parent_->dying_) continue;  // goes with its parent
        auto* list = s->parent_ ? &s->parent_->children_ : &roots_;
        if (std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
    }
    for (auto* list : lists) {
        // Survivors keep their order: from A, B, C, D with B and D dying, the list becomes A, C
        // and then B, D, which move to the graveyard.
        auto keep = std::stable_partition(list->begin(), list->end(), [](auto& p) { return !p->dying_; });
        for (auto it = keep; it != list->end(); ++it) {
            (*it)->Walk(true, [](const Scenit& n) {
                n.lifeToken()->alive.store(false, std::memory_order_release);
                for (auto& b : n.behaviours()) b->lifeToken()->alive.store(false, std::memory_order_release);
                return true;
            });
            graveyard_.push_back(std::move(*it));
        }
        list->erase(keep, list->end());
    }
    // Under a Busy the dead stay in the graveyard, because a hook further up the stack may belong
    // to one of them.
    if (busy_ == 0) FreeDead();
}

void World::FreeDead() {
    while (!pruneBehaviours_.empty() || !graveyard_.empty()) {
        // Pruning comes before the graveyard is emptied, since these plain pointers may refer to
        // scenits lying in it. Both lists are taken out first because destructors may add to them,
        // which the outer loop picks up.
        for (Scenit* s : std::exchange(pruneBehaviours_, {}))
            std::erase_if(s->behaviours_, [](auto& b) { return b->dead_; });
        auto dead = std::exchange(graveyard_, {});
        dead.clear();
    }
}

void World::DestroyPending() {
    // Hooks may destroy more; handles skip what an earlier destruction took.
    while (!destroyBehaviourQueue_.empty() || !destroyQueue_.empty()) {
        auto behaviours = std::exchange(destroyBehaviourQueue_, {});
        for (auto& b : behaviours)
            if (Behaviour* p = b.get()) DestroyNow(p);
        auto scenits = std::exchange(destroyQueue_, {});
        // One queued scenit may lie inside another. Its handle still works until Sweep, so dying_
        // shows that it went with the first. A single Sweep then serves the whole batch.
        for (auto& sc : scenits)
            if (Scenit* p = sc.get(); p && !p->dying_) Kill(p);
        Sweep();
    }
}

void World::Compact() {
    // Waits until at least a quarter of the slots are free: with 100 entries, 24 free gives 96 <
    // 100 and returns, 25 goes on.
    if (freeBehaviourSlots_ == 0 || freeBehaviourSlots_ * 4 < behaviours_.size()) return;
    size_t j = 0;
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        // Unlist finds a behaviour by this index, so it must follow the move. j never passes the
        // entry being read, so the list can be packed in place.
        b->listIndex_ = j;
        behaviours_[j++] = b;
    }
    behaviours_.resize(j);
    freeBehaviourSlots_ = 0;
}

// Scenes ------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, std::function<void()> builder) {
    sceneBuilders_[name] = std::move(builder);
}

void World::LoadScene(const std::string& name, SceneLoadMode mode) {
    // Loading now would destroy behaviours in the middle of the frame. There is one pending slot,
    // so the last request of a frame wins.
    if (inFrame_) {
        pendingScene_ = name;
        pendingMode_ = mode;
        scenePending_ = true;
        return;
    }
    DoLoadScene(name, mode);
}

void World::DoLoadScene(const std::string& name, SceneLoadMode mode) {
    if (mode == SceneLoadMode::Single) {
        for (size_t i = roots_.size(); i-- > 0;)
            if (i < roots_.size() && !roots_[i]->keep_) Kill(roots_[i].get());
        Sweep();
        // Changed after the old roots are gone, so their last hooks still run under the old scene
        // name.
        activeScene_ = name;
    }
    auto it = sceneBuilders_.find(name);
    if (it != sceneBuilders_.end()) {
        std::string previous = activeScene_;
        // Roots made by the builder take their scene name from activeScene_, so an additive load
        // sets it for the build and then puts it back.
        activeScene_ = name;
        it->second();
        if (mode == SceneLoadMode::Additive) activeScene_ = previous;
    }
}

// Frames ------------------------------------------------------------------------

void World::Step(double unscaledGameDelta, double realDelta) {
    if (inFrame_) throw std::logic_error("World::Step inside a frame");
    Busy busy(*this);
    // Whatever escapes (a service's callback), the next frame can still run.
    struct FrameFlag {
        bool& on;
        ~FrameFlag() { on = false; }
    } frameFlag{inFrame_};
    inFrame_ = true;
    ++frameCount_;
    realDelta_ = static_cast<float>(realDelta);
    realTime_ += realDelta;
    // Game time follows timeScale_ and real time does not: a delta of 0.02 at a scale of 0.5 adds
    // 0.01 to gameTime_.
    gameDelta_ = static_cast<float>(unscaledGameDelta * timeScale_);
    gameTime_ += gameDelta_;
    input_.BeginFrame();
    // By index, as a callback may add a service and so move the list's storage.
    for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnFrameStart();

    // The size is read on every pass, so what an OnFirstRun hook creates or enables can have its
    // own first run in this frame.
    for (size_t i = 0; i < firstRuns_.size(); ++i) {
        Behaviour* b = firstRuns_[i];
        if (!b || !b->isActiveAndEnabled() || b->destroyPending_) continue;
        firstRuns_[i] = nullptr;
        b->firstRunQueued_ = false;
        b->firstRunDone_ = true;
        CallHook(*b, "OnFirstRun", [b] { b->OnFirstRun(); });
    }
    // Inactive ones wait for a later frame.
    size_t kept = 0;
    for (Behaviour* b : firstRuns_) {
        if (!b) continue;
        // Unlist uses the slot, so it is renewed as gaps close: null, B, null, D becomes B at 0
        // and D at 1.
        b->firstRunSlot_ = kept;
        firstRuns_[kept++] = b;
    }
    firstRuns_.resize(kept);

    // Taken after the first runs, so those behaviours get OnFrame in the same frame. Ones added
    // from here on wait for the next.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->firstRunDone_ && !b->destroyPending_ && b->isActiveAndEnabled())
            CallHook(*b, "OnFrame", [b] { b->OnFrame(); });
    }
    for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnFrameUpdate();
    // Routines get two turns a frame: this one between OnFrame and OnAfterFrame, the other, with
    // true, after the services' OnFrameEnd.
    RunRoutines(false);
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->firstRunDone_ && !b->destroyPending_ && b->isActiveAndEnabled())
            CallHook(*b, "OnAfterFrame", [b] { b->OnAfterFrame(); });
    }
    for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnFrameEnd();
    RunRoutines(true);
    // Runs after the frame's hooks and routines, so something marked during the frame still exists
    // until here.
    DestroyPending();
    if (scenePending_) {
        // Cleared before the load, so that a scene requested by the builder stays pending for the
        // next frame.
        scenePending_ = false;
        DoLoadScene(pendingScene_, pendingMode_);
    }
    Compact();
}

void World::Run(double fps, uint64_t frames) {
    using clock = std::chrono::steady_clock;
    // An fps of 50 gives 0.02 s per frame; zero or less means no waiting. With frames at 0 the
    // loop runs until quitting is requested.
    const auto frameTime = std::chrono::duration<double>(fps > 0 ? 1.0 / fps : 0);
    auto last = clock::now();
    for (uint64_t i = 0; (frames == 0 || i < frames) && !quitRequested_; ++i) {
        // Counted from the last actual start, so a slow frame is not followed by a burst of short
        // ones. If a frame at 50 fps takes 0.03 s, the sleep returns at once and the next delta is
        // about 0.03.
        auto next = last + std::chrono::duration_cast<clock::duration>(frameTime);
        std::this_thread::sleep_until(next);
        auto now = clock::now();
        Step(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

// Application notifications -----------------------------------------------------

template <class F>
void World::Broadcast(const char* hook, F&& call) {
    Busy busy(*this);
    // Behaviours added by a hook miss this round. Disabled ones on an active scenit are still
    // told, as enabled_ is not checked.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->destroyPending() && b->scenit()->activeInHierarchy()) CallHook(*b, hook, [&] { call(*b); });
    }
}

void World::SendPause(bool paused) {
    Broadcast("OnAppPause", [&](Behaviour& b) { b.OnAppPause(paused); });
}

void World::SendFocus(bool focused) {
    Broadcast("OnAppFocus", [&](Behaviour& b) { b.OnAppFocus(focused); });
}

void World::SendQuit() {
    if (quitSent_) return;
    // Set before the broadcast, so a hook that calls SendQuit again does not start a second round.
    quitSent_ = true;
    Broadcast("OnAppQuit", [](Behaviour& b) { b.OnAppQuit(); });
    // Saved after the hooks, so that settings they change are included.
    StoredSettings::Save();
}

}  // namespace Hostrun
