#pragma once
// Test support for the panel tests: a world whose built-in resources are a
// copy of the shipped ones (the UI root, the framework's panels), test
// panels written as templates and registered by the test, and a trace of the
// hooks the test panels ran. Not for the program itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/app/MonoSingleton.h"
#include "platform/assets/BuiltIns.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "framework/ui/pages/AbstractAnimPanel.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "framework/ui/panels/PanelInfo.h"
#include "framework/ui/panels/UIData.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/root/UIRoot.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "framework/ui/start/UiLibrary.h"
#include "platform/testing/AssetTestSupport.h"
#include "framework/core/testing/TestSupport.h"

namespace Ostra::Testing {

// "<tag>:<hook>" of every hook a test panel or page ran, in order.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}
inline std::vector<std::string> TakeTrace() { return std::exchange(Trace(), {}); }

// Actions run at a hook, by "<tag>:<hook>".
inline std::map<std::string, std::function<void(AbstractPage&)>>& Actions() {
    static std::map<std::string, std::function<void(AbstractPage&)>> actions;
    return actions;
}

// Notes its hooks and runs the scripted actions. The hook names are the
// overridden ones; OnPanelOpen notes its arguments' texts.
template <class Base>
class Noting : public Base {
public:
    std::string tag;
    std::vector<std::string> args;

    void Read(const nlohmann::json& fields) override {
        Base::Read(fields);
        Hostrun::Fields::Read(fields, "tag", tag);
    }

protected:
    void Note(const std::string& hook) {
        Trace().push_back(tag + ":" + hook);
        if (auto it = Actions().find(tag + ":" + hook); it != Actions().end()) {
            auto action = it->second;  // an action may replace itself
            action(*this);
        }
    }
    void BeforDestroy() override {
        Note("BeforDestroy");
        Base::BeforDestroy();
    }
    void OnUIInit() override {
        Note("OnUIInit");
        Base::OnUIInit();
    }
    void OnOpen() override {
        Note("OnOpen");
        Base::OnOpen();
    }
    void OnClose() override {
        Note("OnClose");
        Base::OnClose();
    }
    void OnSortingLayerUpdate() override { Note("OnSortingLayerUpdate"); }
    void OnParamUpdate() override { Note("OnParamUpdate"); }
};

class TestPage : public Noting<AbstractPage> {};

class TestPanel : public Noting<AbstractPanel> {
public:
    BackKeyCodeResult backKey = BackKeyCodeResult::NONE;
    int32_t fixedSortIndex = -1;

    int32_t sortIndex() const override { return fixedSortIndex; }
    BackKeyCodeResult OnBackKeyDown() override {
        Note("OnBackKeyDown");
        return backKey;
    }
    void Read(const nlohmann::json& fields) override {
        Noting::Read(fields);
        Hostrun::Fields::ReadEnum(fields, "backKey", backKey,
                                  {{"NONE", BackKeyCodeResult::NONE},
                                   {"BLOCK", BackKeyCodeResult::BLOCK},
                                   {"PROCESS", BackKeyCodeResult::PROCESS},
                                   {"PROCESS_AND_BLOCK", BackKeyCodeResult::PROCESS_AND_BLOCK}});
        Hostrun::Fields::Read(fields, "sortIndex", fixedSortIndex);
    }

protected:
    void OnBecomeHide() override { Note("OnBecomeHide"); }
    void OnBecomeVisible() override { Note("OnBecomeVisible"); }
#pragma GCC diagnostic push
// GCC 12 takes "x" + std::string for an overlapping copy: a false -Wrestrict
// of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"
    void OnPanelOpen(std::span<const Hostrun::Boxed> a) override {
        args.clear();
        std::string joined;
        for (const Hostrun::Boxed& b : a) {
            args.push_back(b.ToString());
            joined += (joined.empty() ? "" : ",") + b.ToString();
        }
        Note("OnPanelOpen(" + joined + ")");
    }
#pragma GCC diagnostic pop
};

class TestAnimPanel : public Noting<AbstractAnimPanel> {
protected:
    void OnPanelShowComplete() override {
        Note("OnPanelShowComplete");
        AbstractAnimPanel::OnPanelShowComplete();
    }
    void OnPanelHideComplete() override {
        Note("OnPanelHideComplete");
        AbstractAnimPanel::OnPanelHideComplete();
    }
};

class PanelFixture : public ::testing::Test {
protected:
    PanelFixture() {
        std::filesystem::copy(TAMBRO_TEST_RESOURCES, resources.path(), std::filesystem::copy_options::recursive);
        Hostrun::BuiltIns::SetFolder(resources.path());
        Hostrun::Paths::SetPersistentData(data.path());
        Hostrun::Paths::SetPackageFile(data.path() + "/no-package.zip");
        FilePath::ForgetCachedPaths();
        MonoSingleton::isApplicationQuit(false);
        UiLibrary::Start();
        auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
        r.Add<TestPanel>();
        r.Add<TestPage>();
        r.Add<TestAnimPanel>();
        UIDataTable::Reset();
        PanelData::PREFIX_PATH = "Resources/UI/Panels/{0}";
        PageData::PREFIX_PATH = "Resources/UI/Panels/{0}";
        Trace().clear();
        Actions().clear();
    }
    ~PanelFixture() override {
        Actions().clear();
        UIDataTable::Reset();
        PanelData::PREFIX_PATH.clear();
        PageData::PREFIX_PATH.clear();
        Hostrun::BuiltIns::SetFolder("");
        Hostrun::Paths::SetPackageFile("");  // later tests must not open this test's missing archive
    }

    // A template for "Resources/UI/Panels/Test/<name>": a stretched panel of
    // `type` with its own canvas, tagged with its name. `fields` add to the
    // panel behaviour's; `children` are scenit objects.
    static nlohmann::json PanelTemplate(const std::string& name, nlohmann::json fields = nlohmann::json::object(),
                                        nlohmann::json children = nlohmann::json::array(),
                                        const std::string& type = "TestPanel", bool canvas = true) {
        fields["type"] = type;
        if (!fields.contains("tag")) fields["tag"] = name;
        nlohmann::json behaviours = nlohmann::json::array();
        behaviours.push_back({{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                              {"sizeDelta", {0, 0}}});
        if (canvas) {
            behaviours.push_back({{"type", "Canvas"}});
            behaviours.push_back({{"type", "GraphicRaycaster"}});
        }
        behaviours.push_back(fields);
        return {{"name", name}, {"behaviours", behaviours}, {"children", children}};
    }
    void WriteJson(const std::string& name, const nlohmann::json& root) {
        resources.Write("UI/Panels/Test/" + name + ".template", root.dump(2));
    }
    void WriteTemplate(const std::string& name, nlohmann::json fields = nlohmann::json::object(),
                       nlohmann::json children = nlohmann::json::array(), const std::string& type = "TestPanel",
                       bool canvas = true) {
        WriteJson(name, PanelTemplate(name, std::move(fields), std::move(children), type, canvas));
    }
    // Writes the template and registers it in path mode.
    void Panel(int32_t uiID, const std::string& name, bool singleton = true, int32_t cacheCount = 0,
               nlohmann::json fields = nlohmann::json::object(), nlohmann::json children = nlohmann::json::array()) {
        WriteTemplate(name, std::move(fields), std::move(children));
        UIDataTable::AddPanelData(uiID, nullptr, "Test/" + name, singleton, cacheCount);
    }
    // The shipped mask, registered as the game does it (in path mode here).
    void RegisterMask() {
        UIDataTable::AddPanelData(EngineUI::MaskPanel, nullptr, "Common/MaskPanel", true, 1);
    }

    UIMgr& mgr() { return *UIMgr::S(); }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60);
    }
    template <class T = TestPanel>
    T* Find(AnyUIID uiID) {
        return dynamic_cast<T*>(mgr().FindPanel(uiID));
    }
    // Panel ids of the open records in list order (bottom to top after a pass).
    std::vector<int32_t> Order() {
        std::vector<int32_t> out;
        for (const PanelInfo* info : mgr().activePanelInfos()) out.push_back(info->uiID());
        return out;
    }
    int32_t SortIndexOf(AnyUIID uiID) {
        int32_t index = -2;
        for (const PanelInfo* info : mgr().activePanelInfos())
            if (info->uiID() == uiID) index = info->sortIndex();
        return index;
    }
    // Errors and exceptions logged.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& e : log.entries())
            if (e.kind == Hostrun::LogKind::Error || e.kind == Hostrun::LogKind::Exception) out.push_back(e.text);
        return out;
    }

    Hostrun::Testing::TempFolder resources;
    Hostrun::Testing::TempFolder data;
    LogSink log;
    Hostrun::World world;
};

}  // namespace Ostra::Testing
