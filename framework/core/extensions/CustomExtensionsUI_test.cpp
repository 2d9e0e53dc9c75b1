#include "framework/core/extensions/CustomExtensionsUI.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/render/RenderTexture.h"
#include "platform/testing/RenderTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/scene/World.h"

namespace Ostra {
namespace {

namespace CE = CustomExtensions;
using Hostrun::ApproxEqual;
using Hostrun::Camera;
using Hostrun::Scenit;
using Hostrun::Vec3;

// A perspective scene camera looking down +z from (0, 0, -10), and an
// orthographic UI camera 500 units away whose view is 20 high. The screen is
// square, so both views are as wide as they are high.
class UIExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Hostrun::Screen::SetSize(1000, 1000);
        Scenit* s = Scenit::Create("SceneCamera");
        s->SetPosition({0, 0, -10});
        scene = s->AddBehaviour<Camera>();
        scene->fieldOfView = 90;  // half height = distance
        Scenit* u = Scenit::Create("UICamera");
        u->SetPosition({500, 0, 0});
        ui = u->AddBehaviour<Camera>();
        ui->orthographic = true;
        ui->orthographicSize = 10;
        // The target sits under a parent that is itself off the z = 0 plane.
        Scenit* parent = Scenit::Create("Panel");
        parent->SetPosition({500, 0, 40});
        target = Scenit::Create("Label", parent);
    }

    Hostrun::World world;
    Camera* scene = nullptr;
    Camera* ui = nullptr;
    Scenit* target = nullptr;
};

TEST_F(UIExtensionsTest, PointsCrossBetweenTheCamerasThroughTheViewport) {
    // 5 to the right at 10 in front of the scene camera is three quarters
    // across its view: 5 right of the UI camera's centre.
    CE::ScenePosition2UIPosition(scene, ui, {5, -5, 0}, target);
    EXPECT_TRUE(ApproxEqual(target->position(), {505, -5, 40})) << target->position().x;
    EXPECT_EQ(target->localPosition().z, 0);

    // The screen's centre, 30 in front: the UI camera's centre.
    CE::ScreenPosition2UIPosition(scene, ui, {500, 750, 30}, target);
    EXPECT_TRUE(ApproxEqual(target->position(), {500, 5, 40}));
    EXPECT_EQ(target->localPosition().z, 0);

    // And back: the UI point's viewport read at the UI point's own depth, z 0.
    Vec3 back = CE::UIPosToScenePos(scene, ui, {505, -5, 10});
    EXPECT_TRUE(ApproxEqual(back, {5, -5, 0})) << back.x << " " << back.y;
}

TEST_F(UIExtensionsTest, AMissingCameraIsTheCallersFaultAndAMissingTargetIsIgnored) {
    EXPECT_THROW(CE::ScenePosition2UIPosition(nullptr, ui, {}, target), std::invalid_argument);
    EXPECT_THROW(CE::ScreenPosition2UIPosition(scene, nullptr, {}, target), std::invalid_argument);
    EXPECT_THROW(CE::UIPosToScenePos(scene, nullptr, {}), std::invalid_argument);
    EXPECT_NO_THROW(CE::ScenePosition2UIPosition(scene, ui, {1, 1, 0}, nullptr));
}

TEST_F(UIExtensionsTest, TheActiveToggleIsTheFirstThatIsOn) {
    auto* group = Scenit::Create("Group")->AddBehaviour<Hostrun::ToggleGroup>();
    group->allowSwitchOff = true;
    Hostrun::Toggle* toggles[3];
    for (auto*& t : toggles) {
        t = Scenit::Create("Toggle", group->scenit())->AddBehaviour<Hostrun::Toggle>();
        t->SetGroup(group);
    }
    EXPECT_EQ(CE::GetActive(group), nullptr);
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(CE::GetActive(group), toggles[2]);
    toggles[1]->SetIsOn(true);  // the group switches the other one off
    EXPECT_EQ(CE::GetActive(group), toggles[1]);
    EXPECT_EQ(CE::GetActive(nullptr), nullptr);
}

// A 64 x 64 render texture of a camera that sees a red square half its
// view's height on blue.
TEST(TextureExtensionsTest, ARenderTextureBecomesATextureOfThatSizeAndStaysActive) {
    Hostrun::World world;
    auto* rt = Hostrun::RenderTexture::GetTemporary(64, 64);
    Scenit* cam = Scenit::Create("Camera");
    cam->SetPosition({0, 0, -10});
    auto* camera = cam->AddBehaviour<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 1;
    camera->backgroundColor = {0, 0, 1, 1};
    camera->SetTargetTexture(rt);
    auto* red = Hostrun::Testing::SolidPicture(16, 16, {255, 0, 0, 255});
    Scenit::Create("Square")->AddBehaviour<Hostrun::SpriteRenderer>()->SetSprite(Hostrun::Testing::SpriteOf(red, 16));
    world.Step(0.02);

    auto pixel = [](const Hostrun::ImageAsset& image, int x, int yFromTop) {
        const size_t i = (size_t(yFromTop) * size_t(image.width()) + size_t(x)) * 4;
        return Hostrun::Color32{image.pixels()[i], image.pixels()[i + 1], image.pixels()[i + 2], image.pixels()[i + 3]};
    };
    const Hostrun::Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kNone{0, 0, 0, 0};
    struct Case {
        int size;
        std::vector<std::tuple<int, int, Hostrun::Color32>> spots;  // x, y from the top
    };
    const Case cases[] = {
        {64, {{32, 32, kRed}, {0, 0, kBlue}, {63, 63, kBlue}, {16, 47, kRed}, {15, 48, kBlue}}},
        {96, {{32, 64, kRed}, {0, 32, kBlue}, {63, 95, kBlue}, {64, 95, kNone}, {0, 31, kNone}}},
        {32, {{31, 0, kRed}, {16, 15, kRed}, {15, 15, kBlue}, {16, 16, kBlue}, {0, 31, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Hostrun::RenderTexture::SetActive(nullptr);
        Hostrun::ImageAsset* texture = CE::toTexture2D(rt, c.size);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), c.size);
        EXPECT_EQ(texture->height(), c.size);
        for (auto [x, y, color] : c.spots) EXPECT_EQ(pixel(*texture, x, y), color) << x << ", " << y;
        EXPECT_EQ(Hostrun::RenderTexture::active(), rt);
    }
    EXPECT_EQ(CE::toTexture2D(nullptr), nullptr);
}

}  // namespace
}  // namespace Ostra
