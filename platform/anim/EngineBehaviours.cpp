/*
 * Fills the global Registry<Behaviour> with the engine's behaviour types, one Add per type; a new
 * engine behaviour needs its own line here before a template can name it, as the tests do with
 * "type": "ClipAnimation".
 */
#include "platform/anim/EngineBehaviours.h"

#include "platform/anim/AnimatedElement.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/anim/Skeletal.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Physics.h"
#include "platform/scene/Registry.h"

namespace Hostrun {

void RegisterEngineBehaviours() {
    auto& r = Registry<Behaviour>::Global();
    r.Add<AudioSource>();
    r.Add<ParticleSystem>();
    r.Add<SkeletalAnimator>();
    r.Add<AnimatedElement>();
    r.Add<MeshFilter>();
    r.Add<ClipAnimation>();
    r.Add<Animator>();
    r.Add<BoxCollider>();
}

}  // namespace Hostrun
