#pragma once
// The popup-hint tutorial that new players see. A screen asks for a hint by
// id at the moment the player should learn something, with the scenit of the
// control to point at and the action of a tap; a hint that is due opens the
// hint panel (UI id 9) over everything, with a copy of that control.
//
// Counters: one stored setting per hint, "test_guide_<id>", 0 while the hint
// is due, then the number of taps counted. Any value but 0 keeps the hint
// shut until a reset (Init) puts it back to 0, which happens to every hint
// whose "FinishID" hint still reads 0; "test_guide_-1" is set to 1 by every
// reset, so -1 as "LastID" is always met and as "FinishID" never resets.
//
// What a caller must know: hints are not queued. A request whose hint is not
// due, whose "LastID" hint has no tap yet, or that finds the panel open is
// dropped with its callback; the screen asks again at its next occasion.
// Since the panel manager makes the panel at the open, a second request in
// the same call chain already finds it open. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "framework/core/events/Run.h"
#include "platform/scene/Boxed.h"

namespace Tambro::Game {

class TDTestGuideConfig;

class TestGuideMgr : public Ostra::TSingleton<TestGuideMgr> {
public:
    enum class Type : int32_t {
        FirstTouchSolider1 = 0,
        FirstTouchSoliderCost = 1,
        FirstTouchMaxCount = 2,
        FirstTouchPower = 3,
        SecondTouchSolider1_1 = 4,
        SecondTouchSolider1_2 = 5,
        SecondTouchSolider1_3 = 6,
        FirstUseAddPower = 7,
        SecondTouchPower = 8,
        PassLevel2 = 9,
        ClickSolider1 = 10,
        ClickBarracksBcak = 11,
        ClickStartLevel = 12,
        FirstTouchSolider2 = 13,
        PassLevel4 = 14,
        ClickSolider2 = 15,
        ClickUpgrade = 16,
        SecondTouchMaxCount = 17,
        PassLevel6 = 18,
        TouchSoliderZone2 = 19,
        ClickSolider3 = 20,
        PassLevel10 = 21,
        FisrtKillAll = 22,
        PassLevel0 = 23,
        PassLevel1 = 24,
    };

    // "test_guide_<id>"
    static std::string CounterKey(int32_t id) { return "test_guide_" + std::to_string(id); }
    static int32_t Counter(int32_t id);

    // The reset: see above.
    void Init();
    // [hint id, scenit of the control]; the callback runs at every tap of the
    // hint (may be empty). The same arguments open the panel.
    void TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args);
    // One tap of the open hint (the panel's): the kept callback, then the
    // counter; at "CallbackCount" taps the "test_guide" event with the id,
    // and the callback is let go unless it asked for a hint that opened.
    void OnClickCallback(const TDTestGuideConfig& row);

    // The callback of the hint that is open, possibly empty.
    const Ostra::Run<>& callback() const { return m_Callback; }

private:
    Ostra::Run<> m_Callback;
    // Counts the callbacks kept, so that a tap lets go only its own.
    uint64_t m_CallbackSerial = 0;
};

}  // namespace Tambro::Game
