/*
 * Counts the marker's remaining life down by each frame's delta and destroys its scenit at zero or
 * below.
 */
#include "game/battle/manager/TipsLine.h"

#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Tambro::Game {

void TipsLine::OnFrame() {
    m_LiveTime -= Hostrun::Clock::DeltaTime();
    if (m_LiveTime <= 0) Hostrun::Scenit::Destroy(scenit());
}

}  // namespace Tambro::Game
