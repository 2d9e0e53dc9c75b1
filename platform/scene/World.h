#pragma once
// The world: the loaded scenes, the frame driver and game time.
//
// One frame (Step) runs, in this order:
//   1. time advances (frame count, game and real deltas), the frame's input
//      is taken, then the world's services start the frame (asynchronous
//      loads and web requests that finished complete here, with their
//      callbacks; the UI's root canvases take the screen's size and the
//      frame's pointer events are dispatched);
//   2. first runs: OnFirstRun of every active, enabled behaviour that has not
//      had one, including behaviours added during this pass;
//   3. OnFrame of every active, enabled behaviour that existed before the pass;
//   4. the engine's animation pass (services, in the order they were made):
//      tweens, each on its own clock (the scaled game clock or the real
//      clock), particle systems, skeletal animations, clip animations (with
//      their events) and animators on the game clock, and the instance
//      pool's delayed despawns on the game clock;
//   5. routines waiting for a frame, for game or real seconds or a condition;
//   6. OnAfterFrame, as in 3, then the world's services end the frame (the UI
//      rebuilds the layouts marked during the frame);
//   7. routines waiting for the end of the frame;
//   8. destruction of what Destroy marked, then a deferred scene load.
// After the frame, outside Step, the host draws it (window/GameHost.h).
// Asynchronous scene loads (assets/SceneRequest.h) activate in step 1.
// Audio sources keep time in step 1: they advance on the real clock (times
// their pitch), and what played to its end stops there.
// Behaviours are called in creation order. Nothing else about the order between
// different behaviours is promised, and nothing may rely on it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/device/Input.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

enum class SceneLoadMode { Single, Additive };

// An engine facility beside the scenes (asset store, asynchronous requests,
// the UI's updates): one per world, made on first use, told at the start and
// near the end of every frame and destroyed with the world after its scenits.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void OnFrameStart() {}
    // Step 4 of the frame: after the per-frame calls, before the routines.
    virtual void OnFrameUpdate() {}
    virtual void OnFrameEnd() {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The one live world, or null.
    static World* Current();

    // Frame driver: the game delta is the unscaled delta times the time scale.
    void Step(double realDelta) { Step(realDelta, realDelta); }
    void Step(double unscaledGameDelta, double realDelta);
    // Steps frames from the real clock at `fps` until `frames` ran (0: until
    // quit is requested).
    void Run(double fps, uint64_t frames);

    // Time
    double time() const { return gameTime_; }
    double realTime() const { return realTime_; }
    float deltaTime() const { return gameDelta_; }
    float realDeltaTime() const { return realDelta_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFrame() const { return inFrame_; }

    // Application notifications, sent to every behaviour of an active scenit.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    // Sends quit to every behaviour, once.
    void SendQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Scenes: a builder fills a scene when it loads. Loading in Single mode
    // destroys every root not kept across loads; inside a frame the load waits
    // for the end of the frame. A name without a builder loads an empty scene
    // (Scenes::Load in assets/SceneRequest.h refuses it instead).
    void RegisterScene(const std::string& name, std::function<void()> builder);
    void LoadScene(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
    bool HasScene(const std::string& name) const { return sceneBuilders_.contains(name); }
    const std::string& activeScene() const { return activeScene_; }

    const std::vector<std::unique_ptr<Scenit>>& roots() const { return roots_; }
    // An active scenit by name anywhere, or by "root/child/..." path.
    Scenit* Find(std::string_view nameOrPath) const;
    // First behaviour of type T (or derived) on an active scenit.
    template <class T>
    T* FindBehaviour() const {
        for (Behaviour* b : behaviours_)
            if (b && !b->dead_ && !b->destroyPending_ && b->scenit_->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindBehaviours() const {
        std::vector<T*> out;
        for (Behaviour* b : behaviours_)
            if (b && !b->dead_ && !b->destroyPending_ && b->scenit_->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }

    InputState& input() { return input_; }

    // The world's service of type T (derived from WorldService), made on
    // first use.
    template <class T>
    T& Service() {
        for (auto& [type, service] : services_)
            if (*type == typeid(T)) return static_cast<T&>(*service);
        services_.emplace_back(&typeid(T), std::make_unique<T>());
        return static_cast<T&>(*services_.back().second);
    }

    size_t behaviourCount() const { return behaviours_.size() - freeBehaviourSlots_; }
    size_t routineCount() const;

private:
    friend class Scenit;
    friend class Behaviour;
    friend struct detail::WaitAwaiter;
    friend class SceneRequestQueue;  // activates scenes at the start of a frame
    // Held while engine code runs hooks: what dies meanwhile keeps its memory
    // until the outermost one ends, so no walk or hook is left on freed memory.
    struct Busy {
        World& w;
        explicit Busy(World& world) : w(world) { ++w.busy_; }
        ~Busy() {
            if (--w.busy_ == 0) w.FreeDead();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    Scenit* NewScenit(std::string_view name, Scenit* parent);
    void AddRoot(std::unique_ptr<Scenit> s);
    std::unique_ptr<Scenit> Detach(Scenit* s);
    void Register(Behaviour* b);
    void QueueFirstRun(Behaviour& b);
    void Unlist(Behaviour* b);
    void Activate(Scenit& s);
    void Deactivate(Scenit& s);
    void ParentChanged(Scenit& s);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void MarkDestroy(Scenit& s);
    void DestroyNow(Scenit* s);
    void Kill(Scenit* s);
    void Sweep();
    void FreeDead();
    void Unmark(Scenit& s);
    void DestroyNow(Behaviour* b);
    void DestroyPending();
    void DoLoadScene(const std::string& name, SceneLoadMode mode);
    template <class F>
    void Broadcast(const char* hook, F&& call);
    void Compact();

    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(Behaviour* owner);
    void Resume(detail::RoutineRecord& r);
    void Free(detail::RoutineRecord& r);
    void RunRoutines(bool endOfFrame);

    std::vector<std::unique_ptr<Scenit>> roots_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed
    size_t freeBehaviourSlots_ = 0;
    std::vector<Behaviour*> firstRuns_;
    std::vector<Handle<Scenit>> destroyQueue_;
    std::vector<Handle<Behaviour>> destroyBehaviourQueue_;
    std::vector<Scenit*> doomed_;  // killed, still in the tree
    int killing_ = 0;
    int busy_ = 0;
    std::vector<std::unique_ptr<Scenit>> graveyard_;  // out of the tree, memory not yet freed
    std::vector<Scenit*> pruneBehaviours_;            // hold destroyed behaviours not yet freed
    std::map<std::string, std::function<void()>> sceneBuilders_;
    std::string activeScene_;
    std::string pendingScene_;
    SceneLoadMode pendingMode_ = SceneLoadMode::Single;
    bool scenePending_ = false;

    std::deque<detail::RoutineRecord> records_;
    std::vector<uint32_t> freeRecords_;
    std::vector<RoutineId> liveRecords_;  // start order

    std::vector<std::pair<const std::type_info*, std::unique_ptr<WorldService>>> services_;
    InputState input_;
    double gameTime_ = 0, realTime_ = 0;
    float gameDelta_ = 0, realDelta_ = 0, timeScale_ = 1;
    uint64_t frameCount_ = 0;
    int nextInstanceId_ = 1;
    bool inFrame_ = false;
    bool quitSent_ = false;
    bool quitRequested_ = false;
};

// Game and real time of the current world, for code without a world at hand.
struct Clock {
    static double Time() { return World::Current()->time(); }
    static double RealTime() { return World::Current()->realTime(); }
    static float DeltaTime() { return World::Current()->deltaTime(); }
    static float RealDeltaTime() { return World::Current()->realDeltaTime(); }
    static float TimeScale() { return World::Current()->timeScale(); }
    static void SetTimeScale(float s) { World::Current()->SetTimeScale(s); }
    static uint64_t FrameCount() { return World::Current()->frameCount(); }
};

}  // namespace Hostrun
