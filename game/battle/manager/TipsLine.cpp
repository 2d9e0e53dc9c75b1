#include "manager/TipsLine.h"

#include "scene/Scenit.h"
#include "scene/World.h"

namespace Tambro::Game {

void TipsLine::OnFrame() {
    m_LiveTime -= Hostrun::Clock::DeltaTime();
    if (m_LiveTime <= 0) Hostrun::Scenit::Destroy(scenit());
}

}  // namespace Tambro::Game
