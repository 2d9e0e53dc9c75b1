/*
 * Brings the tutorial up for the running application and connects it to the rest of the game.
 * StartTutorial starts the guide library, adds the panels' behaviour types to the global registry,
 * and registers the enum members and panel methods under the full type names that guide tables
 * use. It ends by installing a stateless adapter as the seam. From then on a hint request made
 * through the seam is forwarded to the TestGuideMgr singleton, while guide modules and table
 * metadata are built afresh on each request.
 */
#include "game/guide/start/TutorialStart.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/guide/params/GuideEnums.h"
#include "framework/guide/params/MonoFuncCall.h"
#include "framework/guide/start/GuideLibrary.h"
#include "framework/guide/tables/TDGuide.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/tutorial/TutorialSeam.h"
#include "game/guide/hints/TDTestGuideConfig.h"
#include "game/guide/hints/TestGuideMgr.h"
#include "game/guide/hints/TestGuidePanel.h"
#include "game/guide/module/GuideModule.h"
#include "game/guide/panels/GuidePanels.h"
#include "platform/scene/Registry.h"

namespace Tambro::Game {

namespace {

// Holds no data of its own: hint calls go to the TestGuideMgr singleton, so one shared instance
// can serve every caller of the seam.
class Tutorial final : public ITutorialSeam {
public:
    void InitTestGuide() override { TestGuideMgr::S().Init(); }
    void TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args) override {
        // Both parameters arrive by value and are moved on, so the callback and the boxed
        // arguments are not copied a second time here.
        TestGuideMgr::S().TriggerTestGuide(std::move(callback), std::move(args));
    }
    // Each call makes a new module, and the unique_ptr hands its ownership to the caller.
    std::unique_ptr<Ostra::ICom> NewGuideModule() override { return std::make_unique<GuideModule>(); }
    std::vector<Ostra::TDTableMetaData> Tables() override {
        return {Ostra::TDGuideTable::metaData(), Ostra::TDGuideStepTable::metaData(),
                TDTestGuideConfigTable::metaData()};
    }
};

// Pairs each panel's name with its UIID cast to int32_t, the form in which Members holds values.
// The names are typed by hand, so a renamed or added UIID needs its row changed here too, or the
// registered enum will not carry it.
Ostra::GuideEnums::Members PanelIds() {
    Ostra::GuideEnums::Members m;
    for (auto [name, id] : std::initializer_list<std::pair<const char*, UIID>>{
             {"LogoPanel", UIID::LogoPanel},
             {"SplashPanel", UIID::SplashPanel},
             {"GuideWordsPanel", UIID::GuideWordsPanel},
             {"LoadingPanel", UIID::LoadingPanel},
             {"WorldUIPanel", UIID::WorldUIPanel},
             {"HomePanel", UIID::HomePanel},
             {"MainPanel", UIID::MainPanel},
             {"SettingPanel", UIID::SettingPanel},
             {"GuideButtonClickPanel", UIID::GuideButtonClickPanel},
             {"TestGuidePanel", UIID::TestGuidePanel},
             {"TestGuideAlaphPanel", UIID::TestGuideAlaphPanel},
             {"MyGuideWordsPanel", UIID::MyGuideWordsPanel},
             {"SimpleGuideHandPanel", UIID::SimpleGuideHandPanel},
             {"MyGuideUpgradeButtonPanel", UIID::MyGuideUpgradeButtonPanel},
             {"GamingPanel", UIID::GamingPanel},
             {"BarracksPanel", UIID::BarracksPanel},
             {"ResultPanel", UIID::ResultPanel},
             {"ResultEndlessPanel", UIID::ResultEndlessPanel},
             {"GetFreeCoinPanel", UIID::GetFreeCoinPanel},
             {"SoliderTipsPanel", UIID::SoliderTipsPanel},
             {"SignPanel", UIID::SignPanel},
             {"OfflinePanel", UIID::OfflinePanel},
             {"TopBasePanel", UIID::TopBasePanel},
             {"NewPlayComicPanel", UIID::NewPlayComicPanel},
             {"LevelBoxPanel", UIID::LevelBoxPanel}})
        m.emplace_back(name, static_cast<int32_t>(id));
    return m;
}

// What guide tables may name of the game: its event and panel ids, and the
// public methods of its guide panels.
void RegisterForGuideTables() {
    Ostra::GuideEnums::Register("Tambro.Game.EventID",
                                Ostra::GuideEnums::NamedMembers(EventID::OnPanelClose, EventID::OnCloseLevelBox));
    Ostra::GuideEnums::Register("Tambro.Game.UIID", PanelIds());
    using Args = std::span<const std::string>;
    // Both lambdas leave their Args unnamed and unused, so arguments passed to these methods have
    // no effect. GetTipPos hands back its result boxed, while OnClickClose returns nothing.
    Ostra::GuideCallables::Register<MyGuideWordsPanel>(
        "Tambro.Game.MyGuideWordsPanel", "GetTipPos",
        [](MyGuideWordsPanel& p, Args) { return Hostrun::Boxed::Of(p.GetTipPos()); });
    Ostra::GuideCallables::Register<MyGuideUpgradeButtonPanel>(
        "Tambro.Game.MyGuideUpgradeButtonPanel", "OnClickClose",
        [](MyGuideUpgradeButtonPanel& p, Args) { p.OnClickClose(); });
}

}  // namespace

void StartTutorial() {
    Ostra::GuideLibrary::Start();
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<TestGuidePanel>();
    r.Add<GuideWordsPanel>();
    r.Add<MyGuideWordsPanel>();
    r.Add<SimpleGuideHandPanel>();
    r.Add<MyGuideUpgradeButtonPanel>();
    r.Add<GuideWordItem>();
    RegisterForGuideTables();
    // The seam is given a bare pointer, so the object has to outlive this call. A function-local
    // static does, and it is constructed once even if StartTutorial runs again.
    static Tutorial tutorial;
    ITutorialSeam::Install(&tutorial);
}

}  // namespace Tambro::Game
