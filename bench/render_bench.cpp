// Drawing: one frame of 2,000 UI elements (1,500 pictures and 500 labels) and
// 500 world sprites at 1080 x 1920 through the software renderer, with the
// pictures in their own colours (0) and tinted translucent (1); the same
// frame's draw list alone; and the glyph atlas answering from its cache
// against rendering a glyph it has not seen.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"

namespace {

using namespace Hostrun;

Font* BenchFont() {
    std::ifstream in(HOSTRUN_BENCH_FONT, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return static_cast<Font*>(Assets::Adopt(Font::FromBytes(bytes.str())));
}

ImageAsset* Picture(int size, Color32 c) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A round shape with a soft edge, as game pictures have.
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float a = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 8, 0.f, 1.f);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, static_cast<uint8_t>(a * c.a)});
        }
    return static_cast<ImageAsset*>(Assets::Adopt(std::make_unique<ImageAsset>(size, size, std::move(rgba))));
}

Sprite* SpriteOf(ImageAsset* image) {
    return static_cast<Sprite*>(Assets::Adopt(std::make_unique<Sprite>(image->name(), image)));
}

// The screen tiled by 40 x 50 cells of 27 x 38 pixels; every fourth cell a
// label, the others pictures; and 500 sprites of 64 pixels (0.64 units)
// spread over the camera's view.
struct BigFrame {
    World world;
    std::unique_ptr<SceneRenderer> renderer;
    explicit BigFrame(bool tinted = false) {
        Screen::SetSize(1080, 1920);
        Font::SetDefault(BenchFont());
        Sprite* pictures[3] = {SpriteOf(Picture(64, {255, 80, 80, 255})), SpriteOf(Picture(64, {80, 200, 80, 255})),
                               SpriteOf(Picture(64, {80, 120, 255, 255}))};
        Scenit* camera = Scenit::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetLocalPosition({0, 0, -10});
        auto* cam = camera->AddBehaviour<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 9.6f;
        std::minstd_rand rng(7);
        std::uniform_real_distribution<float> x(-5.4f, 5.4f), y(-9.6f, 9.6f);
        for (int i = 0; i < 500; ++i) {
            Scenit* s = Scenit::Create("unit");
            s->SetLocalPosition({x(rng), y(rng), 0});
            if (i % 2) s->SetLocalScale({-1, 1, 1});
            auto* r = s->AddBehaviour<SpriteRenderer>();
            r->SetSprite(pictures[i % 3]);
            r->sortingOrder = i % 5;
        }
        Scenit* c = Scenit::Create("canvas");
        c->AddBehaviour<RectTransform>();
        c->AddBehaviour<Canvas>();
        for (int row = 0; row < 50; ++row)
            for (int col = 0; col < 40; ++col) {
                Scenit* cell = Scenit::Create("cell", c);
                auto* rt = cell->AddBehaviour<RectTransform>();
                rt->SetSizeDelta({27, 38});
                rt->SetAnchoredPosition({-540 + 13.5f + 27 * col, -960 + 19 + 38.4f * row});
                if ((row * 40 + col) % 4 == 0) {
                    auto* t = cell->AddBehaviour<UiText>();
                    t->SetText(std::to_string(row * 40 + col));
                    t->SetFontSize(12);
                    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
                } else {
                    auto* image = cell->AddBehaviour<Image>();
                    image->SetSprite(pictures[(row + col) % 3]);
                    if (tinted) image->SetColor({1, 0.9f, 0.8f, 0.9f});
                }
            }
        world.Step(1.0 / 60);
        renderer = SceneRenderer::Offscreen(1080, 1920);
        renderer->Render(world);  // pictures copied, glyphs rendered
    }
};

void RenderFrame(benchmark::State& state) {
    BigFrame frame(state.range(0) != 0);
    DrawStats stats;
    for (auto _ : state) stats = frame.renderer->Render(frame.world);
    state.counters["graphics"] = double(stats.graphics);
    state.counters["sprites"] = double(stats.sprites);
    state.counters["draw_calls"] = double(stats.calls);
    state.counters["triangles"] = double(stats.triangles);
}
BENCHMARK(RenderFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BuildFrameDrawList(benchmark::State& state) {
    BigFrame frame;
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(frame.world, 1080, 1920, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BuildFrameDrawList)->Unit(benchmark::kMillisecond);

void GlyphAtlasHit(benchmark::State& state) {
    World world;
    Font* font = BenchFont();
    GlyphAtlas& atlas = font->atlas();
    for (char32_t c = 32; c < 127; ++c) atlas.UvOf(c, 24);
    char32_t c = 32;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas.UvOf(c, 24));
        if (++c == 127) c = 32;
    }
    state.counters["hits"] = double(atlas.hits());
}
BENCHMARK(GlyphAtlasHit);

void GlyphAtlasMiss(benchmark::State& state) {
    World world;
    Font* font = BenchFont();
    GlyphAtlas& atlas = font->atlas();
    // Every look-up a glyph or a size not seen before (sizes step by 1/64
    // pixel), each rendered and placed.
    char32_t c = 33;
    float size = 16;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atlas.UvOf(c, size));
        if (++c == 127) {
            c = 33;
            size += 1.f / 64;
        }
    }
    state.counters["misses"] = double(atlas.misses());
    state.counters["atlas_side"] = double(atlas.width());
}
BENCHMARK(GlyphAtlasMiss);

}  // namespace
