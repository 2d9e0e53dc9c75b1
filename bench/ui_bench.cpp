// The UI model under a canvas of 2,000 elements: one layout pass over it, and
// one pointer raycast over it (what a held pointer costs every frame); and the
// text generator on a 200-character text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/layout/LayoutGroups.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextGenerator.h"

namespace {

using namespace Hostrun;

RectTransform* Rect(const char* name, Scenit* parent, Vec2 size) {
    RectTransform* r = Scenit::Create(name, parent)->AddBehaviour<RectTransform>();
    r->SetSizeDelta(size);
    return r;
}

// A column of 200 rows, each a row of 9 images: 2,000 elements, every one a
// graphic that takes the pointer.
struct BigCanvas {
    World world;
    Canvas* canvas = nullptr;
    RectTransform* column = nullptr;
    BigCanvas() {
        Scenit* c = Scenit::Create("canvas");
        c->AddBehaviour<RectTransform>();
        canvas = c->AddBehaviour<Canvas>();
        c->AddBehaviour<GraphicRaycaster>();
        column = Rect("column", c, {1000, 1800});
        column->scenit()->AddBehaviour<Image>();
        auto* v = column->scenit()->AddBehaviour<VerticalLayoutGroup>();
        v->spacing = 1;
        v->childForceExpandWidth = true;
        v->childForceExpandHeight = true;
        for (int row = 0; row < 200; ++row) {
            RectTransform* r = Rect("row", column->scenit(), {1000, 8});
            auto* h = r->scenit()->AddBehaviour<HorizontalLayoutGroup>();
            h->spacing = 2;
            h->childForceExpandWidth = true;
            h->childForceExpandHeight = true;
            for (int i = 0; i < 9; ++i) Rect("cell", r->scenit(), {10, 10})->scenit()->AddBehaviour<Image>();
            // The 200th row has one cell less: 1 + 200 + 1,799 = 2,000.
            if (row == 199) Scenit::DestroyImmediate(r->scenit()->child(8));
        }
        world.Step(1.0 / 60);
    }
};

void LayoutPass(benchmark::State& state) {
    BigCanvas ui;
    for (auto _ : state) {
        // Every group lays out its children again.
        Layout::Rebuild(*ui.column);
    }
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LayoutPass)->Unit(benchmark::kMicrosecond);

void PointerRaycast(benchmark::State& state) {
    BigCanvas ui;
    PointerRouter* router = Scenit::Create("router")->AddBehaviour<PointerRouter>();
    PointerEventData data;
    data.position = {540, 960};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        router->RaycastAll(data, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(PointerRaycast)->Unit(benchmark::kMicrosecond);

// A whole frame with the pointer held down over the canvas.
void FrameWithHeldPointer(benchmark::State& state) {
    BigCanvas ui;
    Scenit::Create("router")->AddBehaviour<PointerRouter>();
    ui.world.input().MouseDown({540, 960});
    for (auto _ : state) ui.world.Step(1.0 / 60);
}
BENCHMARK(FrameWithHeldPointer)->Unit(benchmark::kMicrosecond);

void TextGenerator200(benchmark::State& state) {
    World world;
    std::ifstream in(HOSTRUN_BENCH_FONT, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Font* font = static_cast<Font*>(Assets::Adopt(Font::FromBytes(bytes.str())));
    std::string text;
    const char* words[] = {"Tap ", "a ", "soldier ", "card ", "to ", "deploy ", "your ", "army, ", "then ", "win! "};
    for (int i = 0; text.size() < 200; ++i) text += words[i % 10];
    text.resize(200);
    TextGenerationSettings s;
    s.font = font;
    s.fontSize = 28;
    s.generationExtents = {600, 400};
    Hostrun::TextGenerator gen;
    for (auto _ : state) {
        gen.Invalidate();
        gen.Populate(text, s);
        benchmark::DoNotOptimize(gen.verts().data());
    }
    state.counters["vertices"] = static_cast<double>(gen.vertexCount());
}
BENCHMARK(TextGenerator200)->Unit(benchmark::kMicrosecond);

}  // namespace
