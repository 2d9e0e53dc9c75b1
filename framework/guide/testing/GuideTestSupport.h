#pragma once
// Test support for the guide suites: a trigger and a command driven by the
// test, a fresh record store and guide tables written as text. Not for the
// program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "framework/guide/engine/GuideAnalytics.h"
#include "framework/guide/commands/PanelCommands.h"
#include "framework/guide/engine/GuideMgr.h"
#include "framework/data/saves/DataRecord.h"
#include "platform/scene/World.h"
#include "framework/guide/tables/TDGuide.h"
#include "framework/guide/triggers/FrameworkTriggers.h"
#include "framework/data/testing/TableTestSupport.h"

namespace Ostra::Testing {

// What the test triggers and commands did, in order.
inline std::vector<std::string>& GuideTrace() {
    static std::vector<std::string> trace;
    return trace;
}
inline std::vector<std::string> TakeGuideTrace() { return std::exchange(GuideTrace(), {}); }

// "FlagTrigger:<flag>": ready while the test holds the flag up; Raise and
// Lower report to every started trigger of that flag.
class FlagTrigger : public ITrigger {
public:
    static std::map<std::string, bool>& Flags() {
        static std::map<std::string, bool> flags;
        return flags;
    }
    static std::vector<FlagTrigger*>& Started() {
        static std::vector<FlagTrigger*> started;
        return started;
    }
    static void Set(const std::string& flag, bool up) {
        Flags()[flag] = up;
        const std::vector<FlagTrigger*> started = Started();
        for (FlagTrigger* t : started)
            if (t->m_Flag == flag && std::find(Started().begin(), Started().end(), t) != Started().end() &&
                t->m_Listener)
                t->m_Listener(up, t);
    }
    static void Raise(const std::string& flag) { Set(flag, true); }
    static void Lower(const std::string& flag) { Set(flag, false); }

    ~FlagTrigger() override { std::erase(Started(), this); }
    bool isReady() const override { return Flags()[m_Flag]; }
    void SetParam(const ParamArray* param) override {
        if (const std::string* flag = ParamText(param, 0)) m_Flag = *flag;
    }
    void Start(TriggerListener listener) override {
        m_Listener = std::move(listener);
        std::erase(Started(), this);
        Started().push_back(this);
    }
    void Stop() override {
        m_Listener = nullptr;
        std::erase(Started(), this);
    }

private:
    std::string m_Flag;
    TriggerListener m_Listener;
};

// "NoteCommand:<name>[,done]": notes "start <name>", "end <name>" (the step
// ended) and "force <name>" (interrupted); "done" completes at its start,
// Complete(name) completes a running one later.
class NoteCommand : public AbstractGuideCommand {
public:
    static std::vector<NoteCommand*>& Live() {
        static std::vector<NoteCommand*> live;
        return live;
    }
    static bool Complete(const std::string& name) {
        const std::vector<NoteCommand*> live = Live();
        for (NoteCommand* c : live)
            if (c->m_Name == name && c->isRunning()) {
                c->FinishStep();
                return true;
            }
        return false;
    }

    NoteCommand() { Live().push_back(this); }
    ~NoteCommand() override { std::erase(Live(), this); }
    void SetParam(const ParamArray* pv) override {
        if (const std::string* name = ParamText(pv, 0)) m_Name = *name;
        if (const std::string* done = ParamText(pv, 1)) m_Done = *done == "done";
    }

protected:
    void OnStart() override {
        GuideTrace().push_back("start " + m_Name);
        if (m_Done) FinishStep();
    }
    void OnFinish(bool forceClean) override { GuideTrace().push_back((forceClean ? "force " : "end ") + m_Name); }

private:
    std::string m_Name;
    bool m_Done = false;
};

// Guide tables as text, the record store and the manager, for any fixture.
struct GuideHelpers {
    static constexpr std::string_view kGuideHeader =
        "Id\tTrigger\tCommonParam\tRequireGuideId\tJumpTrigger\n"
        "int\tstring\tstring\tint\tstring\n"
        "Id\tTrigger\tCommonParam\tRequireGuideId\tJumpTrigger\n";
    static constexpr std::string_view kStepHeader =
        "Id\tGuideID\tTrigger\tCommand\tCommonParam\tRequireStepId\tKeyFrame\n"
        "int\tint\tstring\tstring\tstring\tint\tbool\n"
        "Id\tGuideID\tTrigger\tCommand\tCommonParam\tRequireStepId\tKeyFrame\n";

    GuideHelpers() {
        FlagTrigger::Flags().clear();
        GuideTrace().clear();
        GuideAnalytics::Install([this](std::string_view name, const Hostrun::Boxed& label) {
            analytics.push_back(std::string(name) + " " + label.ToString());
        });
    }
    ~GuideHelpers() {
        GuideAnalytics::Install(nullptr);
        Tables("", "");
    }

    // Rows without their headers, cells separated by tabs.
    static void Tables(const std::string& guides, const std::string& steps) {
        TDGuideTable::Parse(Bytes(std::string(kGuideHeader) + guides));
        TDGuideStepTable::Parse(Bytes(std::string(kStepHeader) + steps));
    }
    // A record store read anew from the stored settings, as after a restart.
    static void NewRecord() {
        auto record = std::make_unique<DataRecord_Default>();
        record->Init();
        DataRecord::SetInstance(std::move(record));
    }
    // The manager, with the test classes and the two framework classes that
    // a game's module adds registered (once per process: the factories
    // outlive the manager).
    static GuideMgr& Mgr() {
        GuideMgr& mgr = *GuideMgr::S();
        static const bool registered = [&] {
            mgr.RegisterGuideTrigger<FlagTrigger>();
            mgr.RegisterGuideCommand<NoteCommand>();
            mgr.RegisterGuideTrigger<UINodeInvisibleTrigger>();
            mgr.RegisterGuideCommand<OpenTopPanelCommand>();
            return true;
        }();
        (void)registered;
        return mgr;
    }
    static bool Finished(int32_t guideID) { return DataRecord::S().GetBool(GuideMgr::GetGuideKey(guideID), false); }
    static int32_t KeyStep(int32_t guideID) { return DataRecord::S().GetInt(GuideMgr::GetLastKeyStepKey(guideID), 0); }
    std::vector<std::string> TakeAnalytics() { return std::exchange(analytics, {}); }

    std::vector<std::string> analytics;
};

class GuideFixture : public ::testing::Test, public GuideHelpers {
protected:
    GuideFixture() {
        MonoSingleton::isApplicationQuit(false);
        NewRecord();
    }

    DataFolder folder;
    LogRecorder log;
    Hostrun::World world;
};

}  // namespace Ostra::Testing
