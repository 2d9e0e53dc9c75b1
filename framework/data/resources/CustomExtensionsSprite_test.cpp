/*
 * Checks the order in which FindSprite looks: a name that loads as a sprite wins, otherwise the
 * sheet is loaded and searched. The fixture registers a small resource kind for the direct case
 * and writes one real sheet and one text file for the others. The shared handler keeps its set
 * between calls, so the test reads it after them to see whether a sheet was installed, and the
 * steps depend on their order.
 */
#include "framework/data/resources/CustomExtensionsSprite.h"

#include <gtest/gtest.h>

#include "framework/data/testing/ResTestSupport.h"

namespace Ostra {
namespace {

namespace CE = CustomExtensions;

// "Spr:" names load as the one sprite below.
class SpriteRes final : public AbstractRes {
public:
    // Static, so that the test can compare the answer with it by address.
    static inline Hostrun::Sprite s_Sprite{"direct"};
    static std::unique_ptr<IRes> Allocate(const std::string& name) {
        auto res = std::make_unique<SpriteRes>();
        res->SetName(name);
        return res;
    }
    bool LoadSync() override {
        asset(&s_Sprite);
        resState(eResState::kReady);
        return true;
    }
    void LoadAsync() override { LoadSync(); }
};

class FindSpriteTest : public Testing::ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        // Registers the prefix once per process, however many tests use the fixture.
        static bool registered = false;
        if (!registered) ResFactory::RegisterResCreate("Spr:", &SpriteRes::Allocate);
        registered = true;
        builtIns.Write("Sheets/icons.config", R"({"type": "SpritesData", "atlasName": "icons",
            "sprites": [{"name": "coin", "rect": [0, 0, 16, 16]}]})");
        builtIns.Write("Sheets/notes.txt", "no sheet");
    }
};

TEST_F(FindSpriteTest, ASpriteByItsNameElseFromTheSheet) {
    ResLoader* loader = Take();
    Hostrun::Testing::LogCapture errors;  // the loader reports the names it cannot load

    EXPECT_EQ(CE::FindSprite(loader, "Resources/Sheets/icons", "Spr:coin"), &SpriteRes::s_Sprite);
    EXPECT_EQ(CE::m_GlobalSprHandler().FindSprite("coin"), nullptr);  // the sheet was not needed

    Hostrun::Sprite* coin = CE::FindSprite(loader, "Resources/Sheets/icons", "coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->rect(), (Hostrun::SpriteRect{0, 0, 16, 16}));
    EXPECT_EQ(CE::m_GlobalSprHandler().FindSprite("coin"), coin);  // the sheet is the handler's now

    // This sheet loads but has no gem, so the answer is null although the sheet is installed.
    EXPECT_EQ(CE::FindSprite(loader, "Resources/Sheets/icons", "gem"), nullptr);
    EXPECT_EQ(CE::FindSprite(loader, "Resources/Sheets/notes", "coin"), nullptr);  // not a sheet
    EXPECT_EQ(CE::m_GlobalSprHandler().FindSprite("coin"), coin);                  // left as it was
    EXPECT_EQ(CE::FindSprite(nullptr, "Resources/Sheets/icons", "coin"), nullptr);
}

}  // namespace
}  // namespace Ostra
