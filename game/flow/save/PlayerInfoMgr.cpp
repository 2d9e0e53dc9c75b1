/*
 * Loads the save record on construction, and only then turns on the auto-save that writes it.
 */
#include "game/flow/save/PlayerInfoMgr.h"

namespace Tambro::Game {

PlayerInfoMgr::PlayerInfoMgr() {
    Load();
    EnableAutoSave();
}

Ostra::EventSystem& PlayerInfoMgr::itemEventSystem() {
    static Ostra::EventSystem bus;
    return bus;
}

}  // namespace Tambro::Game
