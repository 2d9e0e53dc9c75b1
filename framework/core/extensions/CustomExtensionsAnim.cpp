/*
 * Works on animation states by name. The clip functions call Play first and touch the state only
 * when it succeeds, so a name that cannot be played changes no speed or time; the event function
 * looks the clip up itself.
 */
#include "framework/core/extensions/CustomExtensionsAnim.h"

#include <string>

#include "framework/core/log/Log.h"

namespace Ostra::CustomExtensions {

void SampleAnim(Hostrun::Animator* animator, std::string_view stateName, float normalizedTime, int layer) {
    if (!animator) return;
    // Playback mode may still be on from an earlier sample.
    animator->StopPlayback();
    animator->Play(stateName, layer, normalizedTime);
    animator->StartPlayback();
}

void SampleAnim(Hostrun::ClipAnimation* anim, std::string_view stateName, float normalizedTime) {
    if (!anim || !anim->Play(stateName)) return;
    Hostrun::AnimationState* state = anim->GetState(stateName);
    state->speed = 1;
    anim->SetNormalizedTime(stateName, normalizedTime);
    state->speed = 0;
}

void PlayAnim(Hostrun::ClipAnimation* anim, std::string_view stateName) {
    if (!anim || !anim->Play(stateName)) return;
    // A state that SampleAnim left at speed 0 would otherwise stand still.
    anim->GetState(stateName)->speed = 1;
}

void AddAnimationEventAndPlay(Hostrun::ClipAnimation* anim, std::string_view clipName, std::string_view evnetFunction) {
    if (!anim) return;
    Hostrun::AnimationClip* clip = anim->GetClip(clipName);
    if (!clip) {
        Log::e("AddAnimationEventAndPlay: no clip {0}", clipName);
        return;
    }
    Hostrun::AnimationEvent e;
    e.time = clip->length;
    e.functionName = evnetFunction;
    clip->AddEvent(std::move(e));
}

}  // namespace Ostra::CustomExtensions
