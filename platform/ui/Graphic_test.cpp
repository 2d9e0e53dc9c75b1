// Graphics and canvases: image fills, the mesh-effect hook and its vertex
// helper, and canvas scaling and sorting.
#include "platform/ui/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/UiTestSupport.h"

using namespace Hostrun;
using Hostrun::Testing::UiWorld;

namespace {

// Sums half the absolute cross product of each triangle's edges, so the winding does not matter.
// Overlapping triangles count twice, which would show up as too large an area.
float MeshArea(const UiMesh& m) {
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[size_t(m.indices[i])].position, b = m.vertices[size_t(m.indices[i + 1])].position,
             c = m.vertices[size_t(m.indices[i + 2])].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

class GraphicTest : public ::testing::Test {
protected:
    // The world is a member, so each test gets a fresh one with a single root canvas.
    void SetUp() override { canvas = ui.AddCanvas("canvas"); }
    UiWorld ui;
    Canvas* canvas = nullptr;
};

// The rectangle is 200 by 100, so a full image covers 20000 and each share is measured against
// that.
TEST_F(GraphicTest, AFilledImageCoversItsShareOfTheRectangle) {
    Image* image = UiWorld::AddRect("bar", canvas->scenit(), {200, 100})->scenit()->AddBehaviour<Image>();
    image->SetType(Image::Type::Filled);
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        float amount;
    };
    // The origin picks a side, corner or edge midpoint depending on the method. For the full turn,
    // origin 2 starts at the top, and three quarters of it cover three quadrants of 5000 each,
    // 15000 in all.
    const Case cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, 0.3f},
        {"vertical from the top", Image::FillMethod::Vertical, 1, 0.6f},
        {"a quarter turn about a corner", Image::FillMethod::Radial90, 0, 0.5f},
        {"half of a half turn", Image::FillMethod::Radial180, 0, 0.25f},
        {"three quarters of a full turn", Image::FillMethod::Radial360, 2, 0.75f},
        {"nothing", Image::FillMethod::Radial360, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        const UiMesh& mesh = image->mesh();
        if (c.method == Image::FillMethod::Horizontal || c.method == Image::FillMethod::Vertical ||
            c.method == Image::FillMethod::Radial360) {
            // A straight cut, and a turn about the centre, cover the share exactly.
            EXPECT_NEAR(MeshArea(mesh), 20000 * c.amount, 1);
        } else {
            // About a corner, a share of the angle is not the same share of the area. A 45 degree
            // line from the bottom-left corner meets the top edge 100 along, which splits the
            // rectangle into 5000 and 15000, so the test asks just for something between empty and
            // full.
            EXPECT_GT(MeshArea(mesh), 0);
            EXPECT_LT(MeshArea(mesh), 20000);
        }
    }
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.25f);
    // From the right: the quarter at the right edge.
    EXPECT_FLOAT_EQ(image->mesh().vertices[0].position.x, 50);
    // The cut is 200 * 0.75 = 150, which moves the left edge from -100 to 50. The texture
    // coordinate moves by the same share, from 0 to 0.75, so the picture is uncovered rather than
    // squeezed.
    EXPECT_FLOAT_EQ(image->mesh().vertices[0].uv0.x, 0.75f);
    image->SetFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1) << "clamped";
}

// Doubles every quad a little to the right, as a shadow would.
struct Shadow : MeshEffect {
    int calls = 0;
    void ModifyMesh(VertexHelper& vh) override {
        ++calls;
        std::vector<UiVertex> stream;
        // The stream writes out one vertex per index, so the image's four vertices arrive as six.
        vh.GetUIVertexStream(stream);
        std::vector<UiVertex> shadowed;
        // Each vertex is taken by value, which leaves `stream` unchanged for the unshadowed copy
        // appended below.
        for (UiVertex v : stream) {
            v.position = v.position + Vec3{4, -4, 0};
            v.color = {0, 0, 0, 128};
            shadowed.push_back(v);
        }
        // The shadow's triangles come first, so the image is drawn over them.
        shadowed.insert(shadowed.end(), stream.begin(), stream.end());
        vh.Clear();
        vh.AddUIVertexTriangleStream(shadowed);
    }
};

TEST_F(GraphicTest, MeshEffectsRewriteTheMeshThroughTheVertexHelper) {
    Scenit* s = UiWorld::AddRect("icon", canvas->scenit(), {10, 10})->scenit();
    Image* image = s->AddBehaviour<Image>();
    image->SetColor({1, 0, 0, 1});
    EXPECT_EQ(image->mesh().vertices.size(), 4u);
    Shadow* shadow = s->AddBehaviour<Shadow>();
    // Enabling an effect marks the graphic through MeshEffect::OnEnabled, so this call builds the
    // mesh again instead of returning the four vertices from before.
    const UiMesh& mesh = image->mesh();
    ASSERT_EQ(mesh.vertices.size(), 12u) << "two triangles, twice, as a stream";
    // Vertices 0 to 5 are the shadow and 6 to 11 the image in its own colour.
    EXPECT_EQ(mesh.vertices[0].color, (Color32{0, 0, 0, 128}));
    EXPECT_EQ(mesh.vertices[6].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(mesh.indices.size(), 12u);
    // Built once until something changes.
    image->mesh();
    EXPECT_EQ(shadow->calls, 1);
    image->SetColor({0, 1, 0, 1});
    image->mesh();
    EXPECT_EQ(shadow->calls, 2);
    // Disabling marks the mesh as well, and mesh() then skips the effect, so the plain quad is
    // back.
    shadow->SetEnabled(false);
    EXPECT_EQ(image->mesh().vertices.size(), 4u);
}

TEST_F(GraphicTest, VertexHelperQuadsAndStreams) {
    VertexHelper vh;
    UiVertex q[4] = {{{0, 0, 0}}, {{0, 1, 0}}, {{1, 1, 0}}, {{1, 0, 0}}};
    vh.AddUIVertexQuad(q);
    EXPECT_EQ(vh.currentVertCount(), 4);
    EXPECT_EQ(vh.indices(), (std::vector<int>{0, 1, 2, 2, 3, 0}));
    std::vector<UiVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 6u);
    // The fifth stream entry follows the fifth index, which is 3: the bottom-right corner.
    EXPECT_EQ(stream[4].position, (Vec3{1, 0, 0}));
    // The fifth vertex gets index 4, and the extra triangle takes the indices from six to nine.
    vh.AddVert({5, 5, 0}, {}, {});
    vh.AddTriangle(0, 2, 4);
    EXPECT_EQ(vh.currentIndexCount(), 9);
    // This is a copy, so the change reaches the helper only through SetUIVertex.
    UiVertex v = vh.vertex(4);
    v.uv1 = {1, 1};
    vh.SetUIVertex(v, 4);
    EXPECT_EQ(vh.vertex(4).uv1, (Vec2{1, 1}));
}

TEST_F(GraphicTest, TheScalerMatchesWidthOrHeightOfItsReference) {
    auto* scaler = canvas->scenit()->AddBehaviour<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {750, 1334};
    struct Case {
        const char* name;
        int width, height;
        float match;
        float factor;
    };
    // The third case has a width ratio of 1500 / 750 = 2 and a height ratio of 1334 / 1334 = 1.
    // Half way on a log scale is sqrt(2 * 1), about 1.414, where a plain average would give 1.5.
    const Case cases[] = {
        {"width on the default screen", 1080, 1920, 0, 1080.f / 750},
        {"height on the default screen", 1080, 1920, 1, 1920.f / 1334},
        {"half way, on a log scale", 1500, 1334, 0.5f, std::sqrt(2.f)},
        {"landscape, by height", 1334, 750, 1, 750.f / 1334},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        // The root canvas covers the screen in its own units.
        Rect r = canvas->rectTransform()->rect();
        // In the first case the factor is 1.44, so the rectangle is 750 by about 1333.3 units and
        // multiplies back to 1080 by 1920.
        EXPECT_NEAR(r.width * c.factor, float(c.width), 1e-2f);
        EXPECT_NEAR(r.height * c.factor, float(c.height), 1e-2f);
        std::array<Vec3, 4> corners = canvas->rectTransform()->WorldCorners();
        EXPECT_TRUE(ApproxEqual(corners[2], {float(c.width), float(c.height), 0}, 1e-2f));
    }
    // A new screen size is taken at the next frame.
    Screen::SetSize(1080, 1920);
    // The match is still 1 from the last case, so the height decides the factor. No forced update
    // is made here: the start of the frame has to pick up the size.
    ui.Frame();
    EXPECT_NEAR(canvas->scaleFactor(), 1920.f / 1334, 1e-4f);
}

TEST_F(GraphicTest, NestedCanvasesSortWithTheirRootUnlessTheyOverride) {
    canvas->SetSortingOrder(7);
    Scenit* inner = UiWorld::AddRect("inner", canvas->scenit(), {10, 10})->scenit();
    Canvas* nested = inner->AddBehaviour<Canvas>();
    // This order has no effect until overrideSorting is set; before that the root's 7 counts.
    nested->SetSortingOrder(100);
    Image* image = UiWorld::AddRect("img", inner, {5, 5})->scenit()->AddBehaviour<Image>();
    EXPECT_EQ(image->canvas(), nested);
    EXPECT_EQ(nested->parentCanvas(), canvas);
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->renderOrder(), 7);
    nested->overrideSorting = true;
    EXPECT_EQ(nested->renderOrder(), 100);
}

TEST_F(GraphicTest, ACanvasThroughACameraFillsItsView) {
    Scenit* cam = Scenit::Create("camera");
    cam->SetLocalPosition({0, 0, -10});
    Camera* camera = cam->AddBehaviour<Camera>();
    camera->orthographic = true;
    // Half the view's height. On a 1080 by 1920 screen, half the width is 9.6 * 1080 / 1920 = 5.4.
    camera->orthographicSize = 9.6f;
    canvas->renderMode = RenderMode::Camera;
    canvas->SetWorldCamera(camera);
    canvas->planeDistance = 50;
    Canvas::ForceUpdateCanvases();
    std::array<Vec3, 4> c = canvas->rectTransform()->WorldCorners();
    // The camera stands at z -10 and the plane lies 50 in front of it, hence 40.
    EXPECT_TRUE(ApproxEqual(c[0], {-5.4f, -9.6f, 40}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(c[2], {5.4f, 9.6f, 40}, 1e-3f));
    EXPECT_EQ(canvas->eventCamera(), camera);
    // So a screen point lands where the camera sees it.
    Vec2 local;
    // The screen's top-right pixel maps to half the canvas's size, since local points are measured
    // from its centre.
    ASSERT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(*canvas->rectTransform(), {1080, 1920}, camera, local));
    EXPECT_TRUE(ApproxEqual(local, {540, 960}, 1e-2f));
}

}  // namespace
