/*
 * Lets analytics tests watch what the hub sends without a real SDK. HubFixture puts factories for
 * RecordingAdapter into the global registry, the hub makes its adapters from them by class name,
 * and every recorded call becomes a line in one journal that Take and Count read. Registry,
 * configuration, journal and clock are shared by the whole process, so the fixture resets them
 * around each test.
 */
#pragma once
// Test support for the analytics tests: adapters that write what they
// receive into one shared journal ("<platform> <operation> <event>|<label>"),
// registered under the real adapters' class names, and a fixture with a
// world over the shipped resources, fresh stored settings, a settable wall
// clock and a hub that can be restarted as a new run would. Not for the
// program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/testing/PanelTestSupport.h"
#include "platform/io/StoredSettings.h"
#include "platform/scene/Scenit.h"
#include "platform/text/DateTime.h"
#include "services/analytics/account/AccountMgr.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/config/SDKConfig.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra::Testing {

// An inline function's static is one object for the whole program, so all test files that include
// this see the same journal.
inline std::vector<std::string>& AdapterJournal() {
    static std::vector<std::string> journal;
    return journal;
}

// Joins the pairs in the map's own order: a=1 and b=2 give "a=1,b=2", and an empty map gives an
// empty text.
inline std::string Text(const EventValueMap& map) {
    std::string out;
    for (const auto& [key, value] : map) out += (out.empty() ? "" : ",") + key + "=" + value.ToString();
    return out;
}

inline std::string Text(const EventTextMap& map) {
    std::string out;
    for (const auto& [key, value] : map) out += (out.empty() ? "" : ",") + key + "=" + value;
    return out;
}

class RecordingAdapter : public AbstractSDKAdapter, public IDataAnalysisAdapter {
public:
    // An initAnswer of false plays an SDK that could not start, as InitWithConfig returns it
    // through DoAdapterInit.
    explicit RecordingAdapter(std::string platform, bool initAnswer = true)
        : m_Platform(std::move(platform)), m_InitAnswer(initAnswer) {}

    std::string_view Platform() const override { return m_Platform; }
    void OnApplicationQuit() override { Note("OnApplicationQuit", ""); }
    void OnApplicationFocus() override { Note("OnApplicationFocus", ""); }
    void SetUserData(const EventValueMap& data) override {
        // Only the address is kept, to tell whether the same map was passed; the map may be gone
        // later, so don't read through it.
        lastUserData = &data;
        Note("SetUserData", Text(data));
    }
    void LevelBegin(std::string_view levelID) override { Note("LevelBegin", levelID); }
    // The label's kind shapes the line: a value map gives "ev|{a=1}", a null label just "ev", and
    // another value such as 5 "ev|5".
    void CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) override {
        std::string text(eventID);
        if (const auto* map = label.TryGet<EventValueMap>())
            text += "|{" + Text(*map) + "}";
        else if (!label.IsNull())
            text += "|" + label.ToString();
        Note("CustomEvent", text);
    }
    void CustomEventDic(std::string_view eventID, const EventTextMap& parameters) override {
        Note("CustomEventDic", std::string(eventID) + "|" + Text(parameters));
    }
    void CustomEventDic(std::string_view eventID, const EventValueMap& parameters) override {
        Note("CustomEventDic", std::string(eventID) + "|" + Text(parameters));
        // A copy, so a test can check the types of the values, which the journal turns into text.
        lastValues = EventValueMap(parameters);
    }

    static inline const EventValueMap* lastUserData = nullptr;
    static inline EventValueMap lastValues;

protected:
    bool DoAdapterInit(const SDKConfig&, const SDKAdapterConfig&) override { return m_InitAnswer; }

private:
    // The space before the text is written even when the text is empty, so a quit reads
    // "thinkingdata OnApplicationQuit " with a space at its end. Count compares whole lines and
    // needs it.
    void Note(std::string_view operation, std::string_view text) {
        AdapterJournal().push_back(m_Platform + " " + std::string(operation) + " " + std::string(text));
    }
    std::string m_Platform;
    bool m_InitAnswer;
};

// Not an analytics adapter.
class OtherKindAdapter : public AbstractSDKAdapter {};

class HubFixture : public PanelFixture {
public:
    static constexpr std::string_view kThinkingData = "Ostra.ThinkingDataAdapter";
    static constexpr std::string_view kAppsflyer = "Ostra.AppsflyerDataAdapter";

    HubFixture() {
        Hostrun::StoredSettings::Reload();
        SDKConfig::Reset();
        AdapterJournal().clear();
        RecordingAdapter::lastUserData = nullptr;
        SDKAdapterRegistry::Global().Register(std::string(kThinkingData),
                                              [] { return std::make_unique<RecordingAdapter>("thinkingdata"); });
        SDKAdapterRegistry::Global().Register(std::string(kAppsflyer),
                                              [] { return std::make_unique<RecordingAdapter>("appsflyer"); });
        // The clocks read the fixture's fields at every call, so SetNow works at once without
        // installing them again.
        DataAnalysisMgr::SetClock({[this] { return localNow; }, [this] { return utcNow; }});
        AccountMgr::S().Reset();
    }
    ~HubFixture() override {
        // The clock's functions hold this fixture, so they must go before it does.
        DataAnalysisMgr::SetClock({});
        SDKAdapterRegistry::Global().Unregister(kThinkingData);
        SDKAdapterRegistry::Global().Unregister(kAppsflyer);
        SDKConfig::Reset();
        AccountMgr::S().Reset();
    }

    static DataAnalysisMgr& Hub() { return *DataAnalysisMgr::S(); }
    // The two recording adapters, enabled and registered.
    static void RegisterBoth() {
        DataAnalysisConfig& section = SDKConfig::S()->dataAnalysisConfig;
        section.thinkingDataConfig.isEnable = true;
        section.appsflyerConfig.isEnable = true;
        // The entries are enabled first, because the hub registers its adapters during this call.
        Hub().InitSupplement();
    }
    // A new run: what was stored stays, the hub is made anew.
    void Restart() {
        // Saved before the reload, which would otherwise drop values not yet written. The next
        // call of Hub() then meets a hub without the old one's memory.
        Hostrun::StoredSettings::Save();
        Hostrun::Scenit::DestroyImmediate(Hub().scenit());
        Hostrun::StoredSettings::Reload();
    }
    // The journal's lines that contain `part`, and forgets the journal.
    static std::vector<std::string> Take(std::string_view part = {}) {
        // An empty part is found in every line, so the default takes them all. Lines that don't
        // match are forgotten too.
        std::vector<std::string> out;
        for (const std::string& line : AdapterJournal())
            if (line.find(part) != std::string::npos) out.push_back(line);
        AdapterJournal().clear();
        return out;
    }
    // Counts exact matches of the whole line and, unlike Take, leaves the journal as it is.
    static size_t Count(std::string_view line) {
        const auto& j = AdapterJournal();
        return static_cast<size_t>(std::count(j.begin(), j.end(), std::string(line)));
    }

    // Local and UTC wall clocks, set by the test; local is UTC here.
    static int64_t At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        return Hostrun::TicksFromParts(year, month, day, hour, minute, second);
    }
    void SetNow(int64_t ticks) { localNow = utcNow = ticks; }

    int64_t localNow = At(2024, 3, 1, 15);
    int64_t utcNow = At(2024, 3, 1, 15);
};

}  // namespace Ostra::Testing
