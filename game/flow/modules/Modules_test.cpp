// The game's modules on a real start: the colour lists outlive the loader
// that read them, a missing colour asset is reported, and the back key that
// no panel takes is sent and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/modules/ColorModule.h"
#include "framework/data/resources/IRes.h"
#include "framework/data/resources/ResMgr.h"
#include "game/flow/testing/GameBootFixture.h"

namespace Tambro::Game {
namespace {

using Testing::GameBootFixture;

Hostrun::Color Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255, static_cast<float>((rgb >> 8) & 0xFF) / 255,
            static_cast<float>(rgb & 0xFF) / 255, 1};
}

class ModulesTest : public GameBootFixture {
protected:
    ~ModulesTest() override {
        Hostrun::BuiltIns::SetFolder("");
        ColorModule::S().Reload();
    }
};

TEST_F(ModulesTest, TheColourListsAreCopiesThatOutliveTheirLoader) {
    ASSERT_TRUE(BootToHome());
    ColorModule& colours = ColorModule::S();
    colours.Reload();
    Frames(3);  // the resource manager lets go of what no loader holds
    EXPECT_FALSE(Ostra::ResMgr::S()->GetRes<Ostra::IRes>(ColorModule::kColorConfig));
    EXPECT_FALSE(Ostra::ResMgr::S()->GetRes<Ostra::IRes>(ColorModule::kCustomColorConfig));
    ASSERT_TRUE(colours.colorConfig());
    EXPECT_EQ(colours.colorConfig()->colors.size(), 5u);
    EXPECT_EQ(colours.GetColor(0), Hex(0xE5483B));
    EXPECT_EQ(colours.GetStarColor(1), Hex(0xFFCB3D));
    EXPECT_EQ(colours.GetBtnBuyColor(1), Hex(0x8A8F99)) << "the buy buttons read BtnColor";
    EXPECT_EQ(colours.GetTrashColor(9), Hostrun::Color{}) << "past the end";
}

TEST_F(ModulesTest, AMissingColourAssetIsReportedAndLeavesItsListAbsent) {
    ColorModule& colours = ColorModule::S();  // made, when first asked, from the package
    // The shipped resources without the plain colour list.
    const std::filesystem::path resources = std::filesystem::path(folder.path()) / "resources";
    std::filesystem::copy(TAMBRO_TEST_RESOURCES, resources, std::filesystem::copy_options::recursive);
    std::filesystem::remove(resources / "Config/ColorConfig.config");
    Hostrun::BuiltIns::SetFolder(resources.string());
    colours.Reload();
    // The resource layer's own line, then the module's.
    const std::vector<std::string> errors = log.Texts(Hostrun::LogKind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Not Find Color Config.");
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "Not Find Color Config."), 1);
    EXPECT_FALSE(colours.colorConfig());
    EXPECT_EQ(colours.GetColor(0.5f), Hostrun::Color{});
    ASSERT_TRUE(colours.customColorConfig());
    EXPECT_EQ(colours.GetStarColor(1), Hex(0xFFCB3D));
}

TEST_F(ModulesTest, TheBackKeyThatNoPanelTakesIsSentAndChangesNothing) {
    ASSERT_TRUE(BootToHome());
    int sent = 0;
    Ostra::OnEvent listener([&](int32_t, std::span<const Hostrun::Boxed>) { ++sent; });
    Ostra::EventSystem::S().Register(Ostra::EngineEventID::BackKeyDown, listener);
    world.input().Press(Hostrun::KeyCode::Escape);
    world.Step(kFrame);
    world.input().Release(Hostrun::KeyCode::Escape);
    Frames(60);
    Ostra::EventSystem::S().UnRegister(Ostra::EngineEventID::BackKeyDown, listener);
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(AtHome());
    EXPECT_TRUE(IsOpen(UIID::HomePanel));
    EXPECT_TRUE(IsOpen(UIID::WorldUIPanel));
    EXPECT_FALSE(world.quitRequested());
}

}  // namespace
}  // namespace Tambro::Game
