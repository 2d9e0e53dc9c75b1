#pragma once
// What the battle's screens share: their named parts read from the
// template, the soldier icons by name, the game's time scale as the battle's
// pause, and rewards multiplied without wrapping. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/log/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/TypeName.h"

namespace Hostrun {
class Sprite;
class UiText;
}

namespace Tambro::Game {
class BattleData;
}

namespace Tambro::Game::BattleParts {

// The T at `path` under `root` (the template's named child); null, logged
// as an error, when the template lacks it.
template <class T>
T* Part(const Hostrun::Scenit& root, std::string_view path) {
    Hostrun::Scenit* at = root.FindPath(path);
    T* part = at ? at->GetBehaviour<T>() : nullptr;
    if (!part) Ostra::Log::e("{0}: no {1} at \"{2}\"", root.name(), Hostrun::TypeNameOf<T>(), path);
    return part;
}
Hostrun::Scenit* PartScenit(const Hostrun::Scenit& root, std::string_view path);

// A part's text, or its scenit switched on or off; nothing for a part the
// template lacks.
void SetText(const Hostrun::Handle<Hostrun::UiText>& text, std::string_view value);
void Show(const Hostrun::Handle<Hostrun::Scenit>& part, bool on);
template <class T>
void Show(const Hostrun::Handle<T>& part, bool on) {
    if (T* p = part.get()) p->scenit()->SetActive(on);
}

// The picture `name` of the icon folder `atlas` ("Art/Battle/Icons/"), or
// null, with a warning, when there is none.
Hostrun::Sprite* Icon(std::string_view atlas, std::string_view name);

// The rules state of the battle being played, or null; never makes a
// battle manager.
BattleData* RunningBattle();

// The battle stands still at 0 and goes on at 1.
void PauseBattle(bool paused);

// value x factor, kept within the 32-bit range instead of wrapping.
int32_t Times(int32_t value, int32_t factor);

}  // namespace Tambro::Game::BattleParts
