// The panel manager: a round of 200 panels opened and closed (100 dialogs,
// each with the shared modal mask under it and a side panel of its own above
// it), from the cache and with every template built anew; and one re-sort
// pass over 100 open panels, with nothing moved and with every panel moved.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "framework/core/app/MonoSingleton.h"
#include "platform/assets/BuiltIns.h"
#include "platform/log/EngineLog.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "framework/ui/panels/UIData.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "framework/ui/start/UiLibrary.h"
#include "platform/testing/AssetTestSupport.h"

namespace {

using namespace Ostra;

// A dialog that lays the modal mask under itself, as the game's do.
class BenchDialog : public AbstractPanel {
protected:
    void OnPanelOpen(std::span<const Hostrun::Boxed>) override { OpenDependPanel(EngineUI::MaskPanel, -1); }
};
class BenchSide : public AbstractPanel {};

constexpr int32_t kDialogs = 100;
constexpr int32_t kFirstDialog = 1000;
constexpr int32_t kFirstSide = 2000;

std::string PanelTemplate(const char* type) {
    return std::string(R"({"behaviours": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": ")") +
           type + R"("}],
      "children": [{"name": "Body", "behaviours": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
}

// Built-in resources: the shipped UI root and mask, and the bench panels.
class Setup {
public:
    explicit Setup(int32_t cacheCount) {
        Hostrun::EngineLog::SetEcho(false);
        std::filesystem::copy(TAMBRO_BENCH_RESOURCES, folder.path(), std::filesystem::copy_options::recursive);
        folder.Write("UI/Panels/Bench/Dialog.template", PanelTemplate("BenchDialog"));
        folder.Write("UI/Panels/Bench/Side.template", PanelTemplate("BenchSide"));
        Hostrun::BuiltIns::SetFolder(folder.path());
        MonoSingleton::isApplicationQuit(false);
        UiLibrary::Start();
        Hostrun::Registry<Hostrun::Behaviour>::Global().Add<BenchDialog>();
        Hostrun::Registry<Hostrun::Behaviour>::Global().Add<BenchSide>();
        UIDataTable::Reset();
        PanelData::PREFIX_PATH = "Resources/UI/Panels/{0}";
        UIDataTable::AddPanelData(EngineUI::MaskPanel, nullptr, "Common/MaskPanel", true, 1);
        for (int32_t i = 0; i < kDialogs; ++i) {
            UIDataTable::AddPanelData(kFirstDialog + i, nullptr, "Bench/Dialog", true, cacheCount);
            UIDataTable::AddPanelData(kFirstSide + i, nullptr, "Bench/Side", true, cacheCount);
        }
    }
    ~Setup() {
        Hostrun::BuiltIns::SetFolder("");
        UIDataTable::Reset();
    }
    Hostrun::Testing::TempFolder folder;
};

void OpenAll(UIMgr& mgr) {
    for (int32_t i = 0; i < kDialogs; ++i) {
        mgr.OpenPanel(kFirstDialog + i);
        mgr.OpenDependPanel(mgr.FindPanel(kFirstDialog + i)->panelID(), kFirstSide + i);
    }
}

void OpenAndClose(benchmark::State& state, int32_t cacheCount) {
    Setup setup(cacheCount);
    Hostrun::World world;
    UIMgr& mgr = *UIMgr::S();
    for (auto _ : state) {
        OpenAll(mgr);
        world.Step(1.0 / 60);  // the pass: sort, show, open hooks, the mask
        for (int32_t i = kDialogs; i-- > 0;) mgr.ClosePanelAsUIID(kFirstDialog + i);
        world.Step(1.0 / 60);  // the pass after the closes; destroyed ones go
        if (mgr.GetPanelCount() != 0) state.SkipWithError("panels left open");
    }
    state.SetItemsProcessed(state.iterations() * (2 * kDialogs + 1));
}

void BM_OpenClose200Cached(benchmark::State& state) { OpenAndClose(state, 1); }
void BM_OpenClose200Fresh(benchmark::State& state) { OpenAndClose(state, 0); }
BENCHMARK(BM_OpenClose200Cached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenClose200Fresh)->Unit(benchmark::kMillisecond);

// 100 open panels (50 dialogs with their sides; the mask makes 101).
void ReSort(benchmark::State& state, bool move) {
    Setup setup(1);
    Hostrun::World world;
    UIMgr& mgr = *UIMgr::S();
    for (int32_t i = 0; i < kDialogs / 2; ++i) mgr.OpenPanel(kFirstDialog + i);
    for (int32_t i = 0; i < kDialogs / 2; ++i)
        mgr.OpenDependPanel(mgr.FindPanel(kFirstDialog + i)->panelID(), kFirstSide + i);
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    int32_t next = 0;
    for (auto _ : state) {
        if (move) {
            // The lowest dialog goes to the top: every panel gets a new order.
            mgr.OpenPanel(kFirstDialog + next);
            next = (next + 1) % (kDialogs / 2);
        } else {
            mgr.SetPanelSortingOrderDirty();
        }
        mgr.ReSortPanel();
    }
    state.SetItemsProcessed(state.iterations() * mgr.GetPanelCount());
}

void BM_ReSort100Unchanged(benchmark::State& state) { ReSort(state, false); }
void BM_ReSort100AllMoved(benchmark::State& state) { ReSort(state, true); }
BENCHMARK(BM_ReSort100Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReSort100AllMoved)->Unit(benchmark::kMicrosecond);

}  // namespace
