/*
 * Enters the tween and animation behaviours in the one global behaviour registry. This must happen
 * before a template naming one of them is instantiated; a further behaviour needs its own line
 * here.
 */
#include "framework/ui/tween/TweenTypes.h"

#include "platform/scene/Registry.h"
#include "framework/ui/tween/CounterAnims.h"
#include "framework/ui/tween/MotionAnims.h"
#include "framework/ui/tween/SpriteAnim.h"
#include "framework/ui/tween/TweenBehaviour.h"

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
