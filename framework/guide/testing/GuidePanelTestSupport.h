#pragma once
// Test support for the guide suites that need panels: the panel fixture's
// world over the shipped resources, with the guide library started, the hand
// and mask panels registered as a game registers them, and a "Home" test
// panel (UI id 1) holding a 200 x 200 button "Btn" at the screen's centre
// and a plain child "Off" that starts switched off, and a pointer router
// that turns the test's mouse into pointer events. Not for the program.
#include <string>

#include "platform/io/StoredSettings.h"
#include "platform/pointer/PointerRouter.h"
#include "framework/guide/start/GuideLibrary.h"
#include "framework/guide/testing/GuideTestSupport.h"
#include "framework/ui/testing/PanelTestSupport.h"

namespace Ostra::Testing {

class GuidePanelFixture : public PanelFixture, public GuideHelpers {
protected:
    static constexpr int32_t kHome = 1;
    static constexpr int32_t kOther = 2;
    // The screen's centre and a point well outside the button, in pixels.
    static constexpr Hostrun::Vec2 kInside{540, 960};
    static constexpr Hostrun::Vec2 kOutside{100, 100};

    GuidePanelFixture() {
        Hostrun::StoredSettings::Reload();
        NewRecord();
        GuideLibrary::Start();
        UIDataTable::AddPanelData(EngineUI::GuideHandPanel, nullptr, "Guide/GuideHandPanel", true, 0);
        UIDataTable::AddPanelData(EngineUI::HighlightMaskPanel, nullptr, "Guide/HighlightMaskPanel", true, 0);
        Panel(kHome, "Home", true, 0, nlohmann::json::object(),
              {{{"name", "Btn"},
                {"behaviours",
                 {{{"type", "RectTransform"}, {"sizeDelta", {200, 200}}}, {{"type", "Image"}}, {{"type", "Button"}}}}},
               {{"name", "Off"}, {"active", false}, {"behaviours", {{{"type", "RectTransform"}}}}}});
        Panel(kOther, "Other");
        Hostrun::Scenit::Create("Router")->AddBehaviour<Hostrun::PointerRouter>();
    }

    AbstractPanel* Open(int32_t uiID) {
        mgr().OpenPanel(uiID);
        Frame();
        return mgr().FindPanel(uiID);
    }
    Hostrun::Scenit* HomeChild(const std::string& path) {
        AbstractPanel* home = mgr().FindPanel(kHome);
        return home ? home->scenit()->FindPath(path) : nullptr;
    }
    // A press at `down` in one frame, a release at `up` in the next.
    void Tap(Hostrun::Vec2 down, Hostrun::Vec2 up) {
        world.input().MouseDown(down);
        Frame();
        world.input().MouseMove(up);
        world.input().MouseUp(up);
        Frame();
    }
};

}  // namespace Ostra::Testing
