/*
 * Loads registered scenes by name, either straight through the world or as a request that a queue
 * kept by the world finishes some frames later. LoadAsync stamps a request with the current frame
 * and queues it; OnFrameStart takes out the requests that are read and allowed to activate, builds
 * their scenes, then marks them done and calls back. Caller and queue share each request, so a
 * change made through the returned pointer counts at the next frame start.
 */
#include "platform/assets/SceneRequest.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/assets/AssetRequest.h"
#include "platform/log/EngineLog.h"

namespace Hostrun {

class SceneRequestQueue final : public WorldService {
public:
    void OnFrameStart() override {
        World& world = *World::Current();
        const uint64_t frame = world.frameCount();
        std::vector<std::shared_ptr<SceneRequest>> due;
        // Due requests leave pending before any scene is built, so a callback may call LoadAsync
        // and grow pending without disturbing this pass.
        std::erase_if(pending, [&](std::shared_ptr<SceneRequest>& r) {
            if (!r->IsRead(frame) || !r->allowActivation_) return false;
            due.push_back(std::move(r));
            return true;
        });
        // In the order made; requests made while building wait for their own frames.
        for (auto& r : due) {
            world.DoLoadScene(r->name_, r->mode_);
            r->done_ = true;
            // Moved out first, so it runs once and the request stops holding what it captured.
            // done_ is already true, so SetOnCompleted called from inside the callback runs its
            // argument at once.
            if (auto callback = std::move(r->onCompleted_)) {
                r->onCompleted_ = nullptr;
                try {
                    callback(*r);
                } catch (const std::exception& e) {
                    EngineLog::Write(LogKind::Exception, std::string("Scene request callback failed: ") + e.what());
                }
            }
        }
    }

    std::vector<std::shared_ptr<SceneRequest>> pending;
};

namespace {

// True means refused. Throws when there is no world, so callers can dereference World::Current()
// afterwards.
bool Refused(const std::string& name, std::string* error) {
    World* world = World::Current();
    if (!world) throw std::logic_error("scenes need a world");
    if (world->HasScene(name)) return false;
    if (error) *error = "no scene named \"" + name + "\" is registered";
    return true;
}

}  // namespace

float SceneRequest::progress() const {
    if (done_) return 1.f;
    World* world = World::Current();
    if (!world || world->frameCount() < madeInFrame_) return 0.f;
    // With delay_ 3, one frame gives 0.9 * 1/3 = 0.3; from the third frame on, min holds it at
    // 0.9.
    const double read = static_cast<double>(world->frameCount() - madeInFrame_) / delay_;
    return static_cast<float>(0.9 * std::min(read, 1.0));
}

void SceneRequest::SetDelay(int frames) {
    // Kept at 1 or more because progress() divides by it.
    delay_ = std::max(frames, 1);
}

void SceneRequest::SetOnCompleted(std::function<void(SceneRequest&)> callback) {
    if (!done_) {
        onCompleted_ = std::move(callback);
    } else if (callback) {
        callback(*this);
    }
}

bool Scenes::Load(const std::string& name, SceneLoadMode mode, std::string* error) {
    if (Refused(name, error)) return false;
    World::Current()->LoadScene(name, mode);
    return true;
}

std::shared_ptr<SceneRequest> Scenes::LoadAsync(const std::string& name, SceneLoadMode mode, std::string* error) {
    if (Refused(name, error)) return nullptr;
    World& world = *World::Current();
    std::shared_ptr<SceneRequest> r(new SceneRequest(name, mode, world.frameCount(), AssetRequest::defaultDelay()));
    world.Service<SceneRequestQueue>().pending.push_back(r);
    return r;
}

}  // namespace Hostrun
