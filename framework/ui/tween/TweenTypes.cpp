#include "tween/TweenTypes.h"

#include "scene/Registry.h"
#include "tween/CounterAnims.h"
#include "tween/MotionAnims.h"
#include "tween/SpriteAnim.h"
#include "tween/TweenBehaviour.h"

namespace Ostra {

void RegisterTweenTypes() {
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<PositionTweenBehaviour>();
    r.Add<CircleRotateAnim>();
    r.Add<StarAnim>();
    r.Add<FlipAnim>();
    r.Add<CloudAnim>();
    r.Add<RotateForever>();
    r.Add<NumberUpdateAnim>();
    r.Add<TextCountChanger>();
    r.Add<SpriteAnim>();
}

}  // namespace Ostra
