/*
 * Holds asynchronous loads in a queue that belongs to the world and completes them at the start of
 * a frame. Start stores the work with the current frame number. OnFrameStart later takes out the
 * requests that are due and calls Complete, which runs the work, marks the request done and then
 * runs its callback.
 */
#include "platform/assets/AssetRequest.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/scene/World.h"

namespace Hostrun {

class AssetRequestQueue final : public WorldService {
public:
    void OnFrameStart() override {
        const uint64_t frame = World::Current()->frameCount();
        std::vector<std::shared_ptr<AssetRequest>> due;
        std::erase_if(pending, [&](std::shared_ptr<AssetRequest>& r) {
            // A request made in frame 5 with delay 2 waits in frame 6 and is due in frame 7. The
            // delay is read anew each frame, so SetDelay still affects a waiting request.
            if (frame < r->madeInFrame_ + static_cast<uint64_t>(r->delay_)) return false;
            due.push_back(std::move(r));
            return true;
        });
        // In the order made; requests made by callbacks wait for their own frame.
        for (auto& r : due) r->Complete();
    }

    std::vector<std::shared_ptr<AssetRequest>> pending;
    int defaultDelay = 1;
};

namespace {
World& CurrentWorld() {
    World* world = World::Current();
    if (!world) throw std::logic_error("asynchronous loads need a world");
    return *world;
}
}  // namespace

std::shared_ptr<AssetRequest> AssetRequest::Start(Work work) {
    World& world = CurrentWorld();
    auto& queue = world.Service<AssetRequestQueue>();
    std::shared_ptr<AssetRequest> r(new AssetRequest);
    r->work_ = std::move(work);
    r->madeInFrame_ = world.frameCount();
    r->delay_ = queue.defaultDelay;
    queue.pending.push_back(r);
    return r;
}

void AssetRequest::SetDefaultDelay(int frames) {
    CurrentWorld().Service<AssetRequestQueue>().defaultDelay = std::max(frames, 1);
}

int AssetRequest::defaultDelay() {
    return CurrentWorld().Service<AssetRequestQueue>().defaultDelay;
}

float AssetRequest::progress() const {
    if (done_) return 1.f;
    World* world = World::Current();
    // Also keeps the unsigned subtraction below from wrapping. One frame waited out of four reads
    // 0.25.
    if (!world || world->frameCount() < madeInFrame_) return 0.f;  // made in an earlier world
    const double waited = static_cast<double>(world->frameCount() - madeInFrame_);
    return static_cast<float>(std::min(waited / delay_, 1.0));
}

void AssetRequest::SetDelay(int frames) {
    delay_ = std::max(frames, 1);
}

void AssetRequest::SetOnCompleted(std::function<void(AssetRequest&)> callback) {
    if (!done_) {
        onCompleted_ = std::move(callback);
    } else if (callback) {
        callback(*this);
    }
}

void AssetRequest::Complete() {
    try {
        if (work_) asset_ = work_(error_);
    } catch (const std::exception& e) {
        asset_ = nullptr;
        error_ = e.what();
    }
    // Frees whatever the work captured before the callback runs.
    work_ = nullptr;
    // Set before the callback, so that it sees a finished request and a SetOnCompleted made inside
    // it runs at once.
    done_ = true;
    if (auto callback = std::move(onCompleted_)) {
        onCompleted_ = nullptr;
        try {
            callback(*this);
        } catch (const std::exception& e) {
            // Caught here so that one failing callback does not stop the other requests due in
            // this frame.
            EngineLog::Write(LogKind::Exception, std::string("Asset request callback failed: ") + e.what());
        }
    }
}

}  // namespace Hostrun
