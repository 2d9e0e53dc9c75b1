#pragma once
// Loading registered scenes by name (built-ins registered with
// BuiltIns::RegisterScene, the scenes of open bundles), now or over frames.
// A name no scene is registered under is refused with the reason, where
// World::LoadScene would load an empty scene.
//
// An asynchronous load reads its scene for `delay` frames (AssetRequest's
// default delay unless SetDelay says otherwise), its progress rising to 0.9;
// then it waits at 0.9 until activation is allowed, and activates at the
// start of the next frame: the scene is built, the request reads done with
// progress 1 and its completion callback runs.
//
//   auto load = Scenes::LoadAsync("Battle", SceneLoadMode::Single);
//   load->allowSceneActivation(false);  // e.g. until a fade has ended
//   ...
//   load->allowSceneActivation(true);
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/World.h"

namespace Hostrun {

class SceneRequest {
public:
    SceneRequest(const SceneRequest&) = delete;
    SceneRequest& operator=(const SceneRequest&) = delete;

    const std::string& sceneName() const { return name_; }
    SceneLoadMode mode() const { return mode_; }
    bool isDone() const { return done_; }
    // 0 when made, up to 0.9 while reading, 0.9 while waiting for activation,
    // 1 once active.
    float progress() const;
    bool allowSceneActivation() const { return allowActivation_; }
    void allowSceneActivation(bool allow) { allowActivation_ = allow; }
    // Frames of reading (at least 1), counted from the frame it was made in.
    void SetDelay(int frames);
    // Runs once when the scene is active, or at once when already done.
    void SetOnCompleted(std::function<void(SceneRequest&)> callback);

private:
    friend class SceneRequestQueue;
    friend class Scenes;
    SceneRequest(std::string name, SceneLoadMode mode, uint64_t madeInFrame, int delay)
        : name_(std::move(name)), mode_(mode), madeInFrame_(madeInFrame), delay_(delay) {}
    bool IsRead(uint64_t frame) const { return frame >= madeInFrame_ + static_cast<uint64_t>(delay_); }

    std::string name_;
    SceneLoadMode mode_;
    uint64_t madeInFrame_;
    int delay_;
    bool allowActivation_ = true;
    bool done_ = false;
    std::function<void(SceneRequest&)> onCompleted_;
};

class Scenes {
public:
    Scenes() = delete;

    // Loads the scene as World::LoadScene does (inside a frame, at its end);
    // false with the reason in `error` when no scene has that name.
    static bool Load(const std::string& name, SceneLoadMode mode, std::string* error = nullptr);
    // Null with the reason in `error` when no scene has that name; needs a world.
    static std::shared_ptr<SceneRequest> LoadAsync(const std::string& name, SceneLoadMode mode,
                                                   std::string* error = nullptr);
};

}  // namespace Hostrun
