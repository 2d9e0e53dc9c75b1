#pragma once
// The tutorial (the popup hints and the guide module) is built on this
// library, beside the screens, so the gameplay manager, the start, the table
// module and the screens reach it through this seam, which the tutorial
// installs at its start. With none installed no hint ever opens, the reset
// does nothing, the start adds no guide module and the tutorial's tables are
// read as pending ones (checked, kept nowhere).
//
// Screens ask for a hint through PopupHints:
//
//   PopupHints::TriggerTestGuide(Ostra::Run<>(Hostrun::Guarded(this, &Card::OnHintTap)),
//                                {Hostrun::Boxed(hintId), Hostrun::Boxed(targetScenit)});
//
// The callback runs on every tap while that hint is open; a member of a
// behaviour goes through Hostrun::Guarded, so that a tap after its owner has
// gone does nothing. Main thread only.
#include <memory>
#include <vector>

#include "framework/core/events/Run.h"
#include "framework/data/tables/TDTableMetaData.h"
#include "platform/scene/Boxed.h"

namespace Ostra {
class ICom;
}

namespace Tambro::Game {

class ITutorialSeam {
public:
    virtual ~ITutorialSeam() = default;
    // The hints' reset (TestGuideMgr::Init).
    virtual void InitTestGuide() = 0;
    // The hint contract (TestGuideMgr::TriggerTestGuide): [hint id, the
    // scenit of the control to copy], and the action of every tap.
    virtual void TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args) = 0;
    // The module the start's module step adds to the game manager.
    virtual std::unique_ptr<Ostra::ICom> NewGuideModule() = 0;
    // Read at start in place of the pending tables of the same names.
    virtual std::vector<Ostra::TDTableMetaData> Tables() = 0;

    // Null uninstalls.
    static void Install(ITutorialSeam* seam) { s_Installed = seam; }
    static ITutorialSeam* Installed() { return s_Installed; }

private:
    static inline ITutorialSeam* s_Installed = nullptr;
};

// What the gameplay manager and the screens call; nothing without a tutorial.
class PopupHints {
public:
    PopupHints() = delete;

    static void Init() {
        if (ITutorialSeam* t = ITutorialSeam::Installed()) t->InitTestGuide();
    }
    static void TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args) {
        if (ITutorialSeam* t = ITutorialSeam::Installed()) t->TriggerTestGuide(std::move(callback), std::move(args));
    }
};

}  // namespace Tambro::Game
