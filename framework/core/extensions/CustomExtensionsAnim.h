#pragma once
// The animation group of the framework's conveniences: sampling a state at a
// normalised time (an animator's or a clip animation's), playing a clip, and
// an event at a clip's end. A null animator or animation is ignored. Main
// thread only.
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"

namespace Ostra::CustomExtensions {

// Out of playback mode, plays the state at the normalised time on the layer
// (-1: the first layer that has it), then back into playback mode, so that
// the pose stays as sampled.
void SampleAnim(Hostrun::Animator* animator, std::string_view stateName, float normalizedTime, int layer = -1);
// Plays the clip, speed 1, moves it to the normalised time, then speed 0:
// the pose holds there.
void SampleAnim(Hostrun::ClipAnimation* anim, std::string_view stateName, float normalizedTime);
// Plays the clip from its beginning at speed 1.
void PlayAnim(Hostrun::ClipAnimation* anim, std::string_view stateName);
// Adds to the clip an event at its end (its length) that calls the function
// registered under `evnetFunction`; it starts no playback. A clip the
// animation does not have logs an error.
void AddAnimationEventAndPlay(Hostrun::ClipAnimation* anim, std::string_view clipName, std::string_view evnetFunction);

}  // namespace Ostra::CustomExtensions
