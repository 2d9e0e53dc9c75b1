/*
 * Helpers that let the battle screens go on when something is absent: a missing part, picture,
 * world or manager becomes a null result or a skipped call. They keep no state of their own; the
 * pause acts on the game clock, which every user of that clock shares.
 */
#include "game/screens/battle/BattleParts.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"

namespace Tambro::Game::BattleParts {

Hostrun::Scenit* PartScenit(const Hostrun::Scenit& root, std::string_view path) {
    Hostrun::Scenit* at = root.FindPath(path);
    if (!at) Ostra::Log::e("{0}: no part at \"{1}\"", root.name(), path);
    return at;
}

void SetText(const Hostrun::Handle<Hostrun::UiText>& text, std::string_view value) {
    if (Hostrun::UiText* t = text.get()) t->SetText(value);
}

void Show(const Hostrun::Handle<Hostrun::Scenit>& part, bool on) {
    if (Hostrun::Scenit* p = part.get()) p->SetActive(on);
}

Hostrun::Sprite* Icon(std::string_view atlas, std::string_view name) {
    if (name.empty()) return nullptr;
    // A load that throws costs the screen only its picture; the exception ends here.
    try {
        return Hostrun::Sprite::LoadBuiltIn(std::string(atlas) + std::string(name));
    } catch (const std::exception& e) {
        Ostra::Log::w("No icon {0}: {1}", name, e.what());
        return nullptr;
    }
}

BattleData* RunningBattle() {
    Hostrun::World* world = Hostrun::World::Current();
    // Looked up anew on each call, as the manager goes away with its scene.
    BattleMgr* mgr = world ? world->FindBehaviour<BattleMgr>() : nullptr;
    return mgr ? mgr->data() : nullptr;
}

void PauseBattle(bool paused) {
    if (Hostrun::World::Current()) Hostrun::Clock::SetTimeScale(paused ? 0.f : 1.f);
}

int32_t Times(int32_t value, int32_t factor) {
    // The product is formed in 64 bits, before clamping: 1073741823 x 3 is 3221225469, which comes
    // back as 2147483647.
    const int64_t product = static_cast<int64_t>(value) * factor;
    return static_cast<int32_t>(std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace Tambro::Game::BattleParts
