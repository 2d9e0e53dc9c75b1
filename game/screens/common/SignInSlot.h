#pragma once
// The day-7 soldier's deployment slot. Soldier 1000 belongs to the fifth slot
// (index 4): a slot list shorter than four is first padded with empty slots
// (-1), so that 1000 never lands in slots 1 to 4, where choosing a soldier
// for one of them would overwrite it. A list that holds 1000 in one of those
// (an older record) has it moved out the same way. Main thread only.
#include "game/flow/save/SolidersSaveDatas.h"

namespace Tambro::Game {

// Puts soldier 1000 into slot index 4 (SolidersSaveDatas::ChosseSolider),
// after the padding above; dirty when anything changed.
void ChooseSignInSolider(SolidersSaveDatas& soliders);

}  // namespace Tambro::Game
