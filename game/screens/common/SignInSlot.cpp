/*
 * Moves or adds the sign-in soldier to the slot list, marking the record dirty when the list had
 * to be rearranged first.
 */
#include "game/screens/common/SignInSlot.h"

#include <algorithm>

namespace Tambro::Game {

namespace {
constexpr size_t kSignInSlot = 4;
}

void ChooseSignInSolider(SolidersSaveDatas& soliders) {
    std::vector<int32_t>& slots = soliders.chooseSoliders;
    const auto at = std::find(slots.begin(), slots.end(), SolidersSaveDatas::kSignInSolider);
    if (at != slots.end() && static_cast<size_t>(at - slots.begin()) >= kSignInSlot) return;
    bool changed = false;
    if (at != slots.end()) {
        // Taken out before the size is checked, so that {0, 1000} counts as one entry and is
        // padded back to four.
        slots.erase(at);
        changed = true;
    }
    if (slots.size() < kSignInSlot) {
        slots.resize(kSignInSlot, -1);
        changed = true;
    }
    soliders.ChosseSolider(static_cast<int32_t>(kSignInSlot), SolidersSaveDatas::kSignInSolider);
    if (changed) soliders.SetDataDirty();
}

}  // namespace Tambro::Game
