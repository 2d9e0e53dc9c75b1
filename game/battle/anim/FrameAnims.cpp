/*
 * Advances a sprite index by game time and shows that sprite on the target found on the same
 * scenit at creation. While playing, a frame either adds to the timer or makes one change. A play
 * without looping ends through a shared finish step, which clears the play flag.
 */
#include "game/battle/anim/FrameAnims.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Tambro::Game {

template <class Target>
void FrameAnim<Target>::Show(int index) {
    Target* img = _mImg.get();
    // Also covers index 0 of an empty list: the picture then stays as it is.
    if (!img || index < 0 || index >= static_cast<int>(mSprites.size())) return;
    img->SetSprite(mSprites[static_cast<size_t>(index)].get());
}

template <class Target>
void FrameAnim<Target>::ResetAndStop() {
    Show(0);
    _mFrameIndex = 0;
    _mStartPlay = false;
}

template <class Target>
void FrameAnim<Target>::OnCreated() {
    _mImg = scenit()->template GetBehaviour<Target>();
}

template <class Target>
void FrameAnim<Target>::OnFirstRun() {
    if (mAutoPlay) _mStartPlay = true;
}

template <class Target>
void FrameAnim<Target>::Finish(bool reversed) {
    _mTimer = 0;
    _mStartPlay = false;
    // Called last, so a Play made inside the callback is not switched off again.
    if (cbOnSinglePlayFinished) cbOnSinglePlayFinished(reversed);
}

template <class Target>
void FrameAnim<Target>::OnFrame() {
    const int count = static_cast<int>(mSprites.size());
    if (!_mStartPlay || count == 0) return;
    if (!(_mTimer > 1 / mFrameRate)) {
        _mTimer += Hostrun::World::Current()->deltaTime();
        return;
    }
    _mFrameIndex += mReverse ? -1 : 1;
    if (mLoop) {
        // The % operator keeps the sign, so -1 must be lifted first: with three sprites -1 becomes
        // 2, and 3 becomes 0.
        if (_mFrameIndex < 0) _mFrameIndex += count;
        _mFrameIndex %= count;
    } else if (mReverse && _mFrameIndex < 0) {
        return Finish(true);
    } else if (!mReverse && _mFrameIndex >= count) {
        return Finish(false);
    }
    Show(_mFrameIndex);
    _mTimer = 0;
}

template <class Target>
void FrameAnim<Target>::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "frameRate", mFrameRate);
    Hostrun::Fields::Read(j, "autoPlay", mAutoPlay);
    Hostrun::Fields::Read(j, "loop", mLoop);
    Hostrun::Fields::Read(j, "reverse", mReverse);
    auto it = j.find("sprites");
    if (it == j.end()) return;
    if (!it->is_array()) throw std::runtime_error("\"sprites\": expected a list of sprite paths");
    mSprites.clear();
    for (const auto& path : *it) {
        if (!path.is_string()) throw std::runtime_error("\"sprites\": expected a list of sprite paths");
        mSprites.emplace_back(Hostrun::Sprite::LoadBuiltIn(path.get<std::string>()));
    }
}

// The bodies are in this file, so a further target type needs its own line here.
template class FrameAnim<Hostrun::Image>;
template class FrameAnim<Hostrun::SpriteRenderer>;

}  // namespace Tambro::Game
