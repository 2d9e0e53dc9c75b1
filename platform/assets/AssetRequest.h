#pragma once
// Asynchronous loads. A request completes between frames: at the start of the
// frame `delay` frames after the one it was made in (one by default), the load
// runs, the request reads done with its asset (null when nothing could be
// loaded, with the reason in error()) and its completion callback runs. Tests
// script the completing frame with SetDefaultDelay or a request's SetDelay.
//
//   auto request = BuiltIns::LoadAsync("Config/AppConfig");
//   auto loaded = WaitUntil([request] { return request->isDone(); });
//   co_await loaded;  // named first: see Routine.h
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"

namespace Hostrun {

class AssetRequest {
public:
    using Work = std::function<Asset*(std::string& error)>;
    AssetRequest(const AssetRequest&) = delete;
    AssetRequest& operator=(const AssetRequest&) = delete;

    // Queues `work` on the current world; it runs on the main thread when the
    // request completes.
    static std::shared_ptr<AssetRequest> Start(Work work);
    // Frames until requests made from now on in this world complete (at
    // least 1).
    static void SetDefaultDelay(int frames);
    static int defaultDelay();

    bool isDone() const { return done_; }
    // 0 when made, rising with the frames waited, 1 when done.
    float progress() const;
    Asset* asset() const { return asset_.get(); }
    template <class T>
    T* assetAs() const {
        return dynamic_cast<T*>(asset_.get());
    }
    const std::string& error() const { return error_; }

    // Completes `frames` (at least 1) after the frame the request was made in.
    void SetDelay(int frames);
    // Runs once at completion, or at once when already done.
    void SetOnCompleted(std::function<void(AssetRequest&)> callback);

private:
    friend class AssetRequestQueue;
    AssetRequest() = default;
    void Complete();

    Work work_;
    Handle<Asset> asset_;
    std::string error_;
    std::function<void(AssetRequest&)> onCompleted_;
    uint64_t madeInFrame_ = 0;
    int delay_ = 1;
    bool done_ = false;
};

}  // namespace Hostrun
