/*
 * Checks that names resolve to the values the code defines, for whole panel id tables and for a
 * few members picked by hand, and that unknown names give nothing but a logged error.
 */
#include "framework/guide/params/GuideEnums.h"

#include <gtest/gtest.h>

#include "framework/core/events/EventId.h"
#include "framework/data/testing/TableTestSupport.h"
#include "framework/ui/panels/UIID.h"

namespace Ostra {
namespace {

// The panel ids a table may name are the ids the code defines: every member
// of both spaces, by its own name, and nothing that is no member.
TEST(GuideEnumsTest, PanelIdsResolveAsTheirDefinitionsNameThem) {
    for (const UIIDName& m : kEngineUINames) EXPECT_EQ(GuideEnums::Resolve("Ostra.EngineUI", m.name), m.value);
    // The "::" spelling is used on purpose here, to cover the normalising of type names.
    for (const UIIDName& m : kSDKUINames) EXPECT_EQ(GuideEnums::Resolve("Ostra::SDKUI", m.name), m.value);

    struct Row {
        const char* type;
        const char* member;
        int32_t value;
    };
    // These rows name the enumerators directly, so a wrong value in the name tables, which the
    // loops above would accept, shows up here.
    const Row rows[] = {
        {"Ostra.EngineUI", "FloatMessagePanel", static_cast<int32_t>(EngineUI::FloatMessagePanel)},
        {"Ostra.EngineUI", "RatePanel", static_cast<int32_t>(EngineUI::RatePanel)},
        {"Ostra.SDKUI", "VideoADPanel", static_cast<int32_t>(SDKUI::VideoADPanel)},
        {"Ostra.EngineEventID", "OnPanelUpdate", static_cast<int32_t>(EngineEventID::OnPanelUpdate)},
    };
    for (const Row& r : rows) EXPECT_EQ(GuideEnums::Resolve(r.type, r.member), r.value) << r.member;
    EXPECT_EQ(EnumName(EngineUI::ExitPanel), "ExitPanel");
    EXPECT_EQ(EnumName(static_cast<SDKUI>(200012)), "") << "the gap in the SDK's ids";

    // Created only now, just before the two lookups that are meant to fail.
    Testing::LogRecorder log;
    EXPECT_EQ(GuideEnums::Resolve("Ostra.SDKUI", "NoSuchPanel"), std::nullopt);
    EXPECT_EQ(GuideEnums::Resolve("Ostra.NoSuchIds", "MIN"), std::nullopt);
    // Compares the whole list, so an extra or missing error fails too.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Requested value 'NoSuchPanel' was not found in Ostra.SDKUI",
                                                      "Not Find Enum Type:Ostra.NoSuchIds"}));
}

}  // namespace
}  // namespace Ostra
