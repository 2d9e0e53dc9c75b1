// Sprite sets by atlas name: one loader per name until released, nothing for
// a missing set or a resource of another kind.
#include "game/flow/behaviours/SpriteLoadMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/BuiltIns.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "framework/data/resources/SpritesData.h"
#include "platform/ui/Image.h"
#include "game/flow/testing/GameBootFixture.h"

namespace Tambro::Game {
namespace {

// Runs the sprite manager against asset files written into the fixture's own folder, one for each
// case that the tests need.
class SpriteLoadMgrTest : public Testing::GameBootFixture {
protected:
    // Writes a sprite set with the single sprite "coin" and a config of another type. Nothing is
    // written for the third name, which stands for the missing set. The path member is ready here
    // because members are initialised before the constructor's body runs.
    SpriteLoadMgrTest() {
        std::filesystem::create_directories(resources / "UI/Atlas");
        std::ofstream(resources / "UI/Atlas/Icons.config")
            << R"({"type": "SpritesData", "atlasName": "icons", "sprites": [{"name": "coin", "rect": [0, 0, 8, 8]}]})";
        std::ofstream(resources / "UI/Atlas/Plain.config") << R"({"type": "ColorConfig", "colors": []})";
        Hostrun::BuiltIns::SetFolder(resources.string());
    }
    ~SpriteLoadMgrTest() override {
        // The manager is a singleton that outlives the fixture, so all three names are released
        // whichever of them a test used; releasing an unused or already released name is allowed.
        for (const char* name : {kIcons, kPlain, kMissing}) SpriteLoadMgr::S().ReleaseSpriteAtlas(name);
        Hostrun::BuiltIns::SetFolder("");
    }
    static constexpr const char* kIcons = "Resources/UI/Atlas/Icons";
    static constexpr const char* kPlain = "Resources/UI/Atlas/Plain";
    static constexpr const char* kMissing = "Resources/UI/Atlas/Missing";
    std::filesystem::path resources = std::filesystem::path(folder.path()) / "resources";
};

TEST_F(SpriteLoadMgrTest, OneLoaderHoldsEachSetUntilItIsReleased) {
    SpriteLoadMgr& sprites = SpriteLoadMgr::S();
    Hostrun::Sprite* coin = sprites.GetSprite(kIcons, "coin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->name(), "coin");
    Ostra::ResLoader* loader = sprites.GetResLoader(kIcons);
    EXPECT_EQ(sprites.GetResLoader(kIcons), loader) << "one loader per name";
    // The set is loaded but has no sprite of this name, so the null comes from the set's own
    // lookup.
    EXPECT_FALSE(sprites.GetSprite(kIcons, "gem"));
    // Gives the resource manager frames in which it could drop an unheld resource; without them
    // the next check would prove little.
    Frames(2);
    EXPECT_TRUE(Ostra::ResMgr::S()->GetRes<Ostra::IRes>(kIcons)) << "held while the loader holds it";

    sprites.ReleaseSpriteAtlas(kIcons);
    EXPECT_EQ(sprites.dictLoaders().count(kIcons), 0u);
    // The same two frames as before, now with no loader holding the set.
    Frames(2);
    EXPECT_FALSE(Ostra::ResMgr::S()->GetRes<Ostra::IRes>(kIcons)) << "let go with its loader";
}

TEST_F(SpriteLoadMgrTest, AMissingSetOrAResourceOfAnotherKindGivesNothing) {
    SpriteLoadMgr& sprites = SpriteLoadMgr::S();
    EXPECT_FALSE(sprites.GetSpriteAtlas(kMissing));
    EXPECT_FALSE(sprites.GetSprite(kMissing, "coin"));
    // This file exists, but its type is not a sprite set, so the cast yields null and GetSprite
    // stops before searching for the name.
    EXPECT_FALSE(sprites.GetSpriteAtlas(kPlain));
    EXPECT_FALSE(sprites.GetSprite(kPlain, "coin"));
}

}  // namespace
}  // namespace Tambro::Game
