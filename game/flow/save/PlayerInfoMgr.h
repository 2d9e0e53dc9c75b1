#pragma once
// The handler of the player's save record: loads GameData once when it is
// made (fresh when there is no file, or when the file cannot be read or its
// record does not finish loading; such a file is kept aside as ".corrupt")
// and then writes it when dirty: every 180 s of real time, on pause and on
// quit, and whenever the gameplay manager saves. Made by the gameplay
// manager at the start of play, after the tables are loaded; a world with
// its timer must exist. Main thread only.
#include "framework/core/events/EventSystem.h"
#include "game/flow/save/GameData.h"
#include "game/flow/save/IRecordGameplay.h"
#include "framework/data/saves/DataClassHandler.h"
#include "framework/data/saves/DataDirtyHandler.h"

namespace Tambro::Game {

class PlayerInfoMgr : public Ostra::DataClassHandler<GameData> {
public:
    // Loads the record and turns auto-save on.
    PlayerInfoMgr();

    // The one dirty flag of the whole record.
    static inline Ostra::DataDirtyRecorder dataDirtyRecorder;
    // A private event bus that nothing uses.
    static Ostra::EventSystem& itemEventSystem();

    // What the record calls back into; null when nothing is installed.
    static IRecordGameplay* gameplay() { return s_Gameplay; }
    // The gameplay manager installs itself before it makes the handler;
    // null uninstalls.
    static void SetGameplay(IRecordGameplay* gameplay) { s_Gameplay = gameplay; }

private:
    static inline IRecordGameplay* s_Gameplay = nullptr;
};

}  // namespace Tambro::Game
