// What the UI library's start installs below it.
#include "framework/ui/start/UiLibrary.h"

#include <gtest/gtest.h>

#include "framework/data/i18n/AutoTranslation.h"
#include "framework/ui/lists/LoopScrollRect.h"
#include "framework/ui/root/UIPoolStrategy.h"
#include "framework/ui/seams/UIRootSeam.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "platform/ui/UiText.h"

using namespace Ostra;

namespace {

// Counts its translations instead of reading the language table.
class CountingTranslation : public AutoTranslation {
public:
    int count = 0;
    // Skips the base class's translation, so the counts do not depend on any language data.
    void Translate() override { ++count; }
};

// The fixture's constructor runs UiLibrary::Start, so the hooks under test are in place before
// each test body.
class UiLibraryTest : public Testing::PanelFixture {};

// Places one label in an open panel, one under the root's inactive part and one outside the root,
// so the counts tell the walk's effect apart from the translation on creation.
TEST_F(UiLibraryTest, ReTranslatingWalksThePanelManagersUIRootOnly) {
    Testing::PanelFixture::Panel(1, "Labelled");
    mgr().OpenPanel(1);
    Frame();
    Hostrun::Scenit* inPanel = Hostrun::Scenit::Create("Label", mgr().FindPanel(1)->scenit());
    Hostrun::Scenit* parked = Hostrun::Scenit::Create("Parked", mgr().uiRoot()->hideRoot());
    Hostrun::Scenit* outside = Hostrun::Scenit::Create("Outside");
    std::vector<CountingTranslation*> t;
    // The order of this list fixes the indices below: 0 is in the panel, 1 parked, 2 outside.
    for (Hostrun::Scenit* s : {inPanel, parked, outside}) t.push_back(s->AddBehaviour<CountingTranslation>());
    AutoTranslation::ReTranslationAll();
    EXPECT_EQ(t[0]->count, 2) << "created, then re-translated";
    EXPECT_EQ(t[1]->count, 1) << "inactive under the root: re-translated only";
    EXPECT_EQ(t[2]->count, 1) << "outside the UI root: only its own creation";
}

TEST_F(UiLibraryTest, TheUiKitAndTheLoopingViewUseThePanelRoot) {
    // A canvas outside the panel root, which a search of the scenes could pick up; the seam must
    // still answer with the manager's canvas.
    Hostrun::Canvas* decoy = Hostrun::Scenit::Create("Decoy")->AddBehaviour<Hostrun::Canvas>();
    Frame();
    EXPECT_EQ(UIRootSeam::rootCanvas(), mgr().uiRoot()->rootCanvas());
    EXPECT_NE(UIRootSeam::rootCanvas(), decoy);
    EXPECT_EQ(UIRootSeam::uiCamera(), mgr().uiRoot()->uiCamera());
    // Compares addresses, since the view has to share the one strategy object.
    EXPECT_EQ(LoopScrollRect::cellPoolStrategy(), &UIPoolStrategy::S());
}

}  // namespace
