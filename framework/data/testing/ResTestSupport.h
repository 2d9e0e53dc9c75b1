#pragma once
// Test support for the resource tests: a world with fresh data folders, a
// scripted resource kind ("Test:" names), a fake asset table and captured log
// lines. Not for the program itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/data/resources/AbstractRes.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/assets/BuiltIns.h"
#include "framework/core/files/FilePath.h"
#include "framework/data/resources/IAssetTable.h"
#include "framework/core/app/MonoSingleton.h"
#include "platform/io/Paths.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/scene/World.h"

namespace Ostra::Testing {

// How a "Test:" resource behaves, by name.
struct TestScript {
    std::vector<std::string> depends;
    bool fail = false;
    int frames = 1;      // frames an asynchronous load takes
    bool inert = false;  // LoadAsync does not begin a load
};

class TestRes final : public AbstractRes {
  public:
    static inline std::map<std::string, TestScript> s_Script;
    // Names in the order their loads started and ended.
    static inline std::vector<std::string> s_Started;
    static inline std::vector<std::string> s_Finished;

    static void Register() {
        static bool done = false;
        if (!done) ResFactory::RegisterResCreate("Test:", &TestRes::Allocate);
        done = true;
    }
    static void Forget() {
        s_Script.clear();
        s_Started.clear();
        s_Finished.clear();
    }
    static std::unique_ptr<IRes> Allocate(const std::string& name) {
        auto res = std::make_unique<TestRes>();
        res->SetName(name);
        res->m_Script = s_Script[name];
        return res;
    }

    const std::vector<std::string>* GetDependResList() const override {
        return m_Script.depends.empty() ? nullptr : &m_Script.depends;
    }
    bool LoadSync() override {
        if (!CheckLoadAble()) return false;
        resState(eResState::kLoading);
        s_Started.push_back(name());
        return End();
    }
    void LoadAsync() override {
        if (!CheckLoadAble() || m_Script.inert) return;
        resState(eResState::kLoading);
        ResMgr::S()->PostIEnumeratorTask(this);
    }
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finish) override {
        s_Started.push_back(name());
        for (int i = 0; i < m_Script.frames; ++i) co_await Hostrun::NextFrame();
        End();
        finish();
    }

  private:
    bool End() {
        s_Finished.push_back(name());
        if (m_Script.fail) {
            OnResLoadFaild();
            return false;
        }
        resState(eResState::kReady);
        return true;
    }
    TestScript m_Script;
};

// An asset table answering from maps filled by the test.
class FakeAssetTable final : public IAssetTable {
  public:
    // Bundles in index order; assets name their bundle's index.
    std::vector<std::string> bundles;
    std::map<std::string, std::vector<std::string>> depends;
    std::map<std::string, AssetRecord> assets;

    void AddBundle(const std::string& name, std::vector<std::string> dependsOn = {}) {
        assets[Lower(name)] = AssetRecord{name, static_cast<int32_t>(bundles.size()), 0};
        bundles.push_back(name);
        depends[name] = std::move(dependsOn);
    }
    void AddAsset(const std::string& name, const std::string& bundle, int16_t type = 1) {
        int32_t index = -1;
        for (size_t i = 0; i < bundles.size(); ++i)
            if (bundles[i] == bundle) index = static_cast<int32_t>(i);
        assets[Lower(name)] = AssetRecord{name, index, type};
    }

    std::optional<AssetRecord> FindAssetData(std::string_view name) override {
        auto it = assets.find(Lower(name));
        if (it == assets.end()) return std::nullopt;
        return it->second;
    }
    std::string FindAssetBundleName(std::string_view, int32_t index) override {
        return index >= 0 && static_cast<size_t>(index) < bundles.size()
                   ? bundles[static_cast<size_t>(index)]
                   : "";
    }
    std::vector<std::string> FindAllDependenciesByUrl(std::string_view url) override {
        auto it = depends.find(std::string(url));
        return it == depends.end() ? std::vector<std::string>{} : it->second;
    }

  private:
    static std::string Lower(std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
};

// A world with a fresh persistent folder, a built-in resources folder and
// the "Test:" kind registered. Installs `table` while it lives.
class ResFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Hostrun::EngineLog::SetEcho(false);
        MonoSingleton::isApplicationQuit(false);
        Hostrun::Paths::SetPersistentData(data.path());
        Hostrun::Paths::SetPackageFile(data.path() + "/no-package.zip");
        FilePath::ForgetCachedPaths();
        Hostrun::BuiltIns::SetFolder(builtIns.path());
        TestRes::Register();
        TestRes::Forget();
        ResFactory::SetAssetTable(&table);
    }
    void TearDown() override {
        for (ResLoader* l : loaders) l->Recycle2Cache();
        loaders.clear();
        ResFactory::SetAssetTable(nullptr);
        Hostrun::BuiltIns::SetFolder("");
        Hostrun::Paths::SetPackageFile("");  // later tests must not open this test's missing archive
        TestRes::Forget();
        Hostrun::EngineLog::SetEcho(true);
    }
    ResMgr& mgr() { return *ResMgr::S(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
    }
    // A pooled loader that goes back at the end of the test unless given back.
    ResLoader* Take(IResLoaderStrategy* strategy = nullptr) {
        loaders.push_back(ResLoader::Allocate("test", strategy));
        return loaders.back();
    }
    void Give(ResLoader* loader) {
        std::erase(loaders, loader);
        loader->Recycle2Cache();
    }
    IRes* Res(const std::string& name) { return mgr().GetRes(name, false); }

    Hostrun::Testing::TempFolder data;
    Hostrun::Testing::TempFolder builtIns;
    FakeAssetTable table;
    Hostrun::World world;
    std::vector<ResLoader*> loaders;
};

}  // namespace Ostra::Testing
