#pragma once
// Sprite-sequence players: a UI image (ImageFrameAnim) or a sprite renderer
// (SpriteRenderFrameAnim) on the same scenit shows `mSprites` one after the
// other at `mFrameRate` frames a second of game time, forward or in reverse,
// once or looping.
//
// What a caller must know: a frame changes once the timer has passed a
// frame's period, and the timer starts over at each change, so a frame lasts
// at least one period plus a frame. A play that does not loop ends when it
// would step past either end: the last sprite shown stays, and
// `cbOnSinglePlayFinished` gets true for a reverse play, false otherwise.
// With `mAutoPlay` it starts at its first frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {

template <class Target>
class FrameAnim : public Hostrun::Behaviour {
public:
    std::vector<Hostrun::Handle<Hostrun::Sprite>> mSprites;
    float mFrameRate = 30;
    bool mAutoPlay = true;
    bool mLoop = false;
    bool mReverse = false;
    std::function<void(bool reversed)> cbOnSinglePlayFinished;

    void Play(bool reverse) {
        mReverse = reverse;
        _mStartPlay = true;
    }
    // The first sprite, index 0, stopped.
    void ResetAndStop();

    bool isPlaying() const { return _mStartPlay; }
    int frameIndex() const { return _mFrameIndex; }
    Target* target() const { return _mImg.get(); }

    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;
    // Fields: "sprites" (built-in sprites or images), "frameRate", "autoPlay",
    // "loop", "reverse".
    void Read(const nlohmann::json& fields) override;

private:
    void Show(int index);
    void Finish(bool reversed);

    bool _mStartPlay = false;
    int _mFrameIndex = 0;
    float _mTimer = 0;
    Hostrun::Handle<Target> _mImg;
};

using ImageFrameAnim = FrameAnim<Hostrun::Image>;
using SpriteRenderFrameAnim = FrameAnim<Hostrun::SpriteRenderer>;

extern template class FrameAnim<Hostrun::Image>;
extern template class FrameAnim<Hostrun::SpriteRenderer>;

}  // namespace Tambro::Game
