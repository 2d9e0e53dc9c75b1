#pragma once
// Colliders of the scene model. There is no physics backend; a collider is a
// behaviour whose enabled flag a backend would honour.
#include "scene/Behaviour.h"

namespace Hostrun {

class Collider : public Behaviour {};

}  // namespace Hostrun
