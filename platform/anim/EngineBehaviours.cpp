#include "anim/EngineBehaviours.h"

#include "anim/AnimatedElement.h"
#include "anim/ClipAnimation.h"
#include "anim/Skeletal.h"
#include "audio/AudioSource.h"
#include "particles/ParticleSystem.h"
#include "render/Mesh.h"
#include "scene/Physics.h"
#include "scene/Registry.h"

namespace Hostrun {

void RegisterEngineBehaviours() {
    auto& r = Registry<Behaviour>::Global();
    r.Add<AudioSource>();
    r.Add<ParticleSystem>();
    r.Add<SkeletalAnimator>();
    r.Add<AnimatedElement>();
    r.Add<MeshFilter>();
    r.Add<ClipAnimation>();
    r.Add<BoxCollider>();
}

}  // namespace Hostrun
