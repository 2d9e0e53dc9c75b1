/*
 * Decides from the hint table and stored counters whether a requested hint opens, and counts its
 * taps. A request that passes goes on to the panel, which reports each tap back to
 * OnClickCallback.
 */
#include "game/guide/hints/TestGuideMgr.h"

#include <optional>
#include <string>
#include <utility>

#include "framework/ui/panels/UIMgr.h"
#include "game/flow/ids/UIID.h"
#include "game/guide/hints/TDTestGuideConfig.h"
#include "platform/io/StoredSettings.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Tambro::Game {

namespace {

// The hint id of element 0: an int (a Type boxes as one), else none.
std::optional<int32_t> HintId(const std::vector<Hostrun::Boxed>& args) {
    // The caller has checked that args is not empty.
    if (const auto* id = args[0].TryGet<int32_t>()) return *id;
    if (const auto* id = args[0].TryGet<int64_t>(); id && std::in_range<int32_t>(*id))
        return static_cast<int32_t>(*id);
    return std::nullopt;
}

}  // namespace

int32_t TestGuideMgr::Counter(int32_t id) { return Hostrun::StoredSettings::GetInt(CounterKey(id), 0); }

void TestGuideMgr::Init() {
    Hostrun::StoredSettings::SetInt(CounterKey(-1), 1);
    // Counters change during the pass, so a row also sees resets made to rows before it.
    for (const auto& row : TDTestGuideConfigTable::dataList())
        if (Counter(row->finishID()) == 0) Hostrun::StoredSettings::SetInt(CounterKey(row->iD()), 0);
}

void TestGuideMgr::TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args) {
    if (args.empty()) return;
    const std::optional<int32_t> id = HintId(args);
    if (!id || Counter(*id) != 0) return;
    const TDTestGuideConfig* row = TDTestGuideConfigTable::GetData(*id);
    if (!row || Counter(row->lastID()) < 1) return;
    Ostra::UIMgr* ui = Ostra::UIMgr::S();
    if (!ui || ui->FindPanel(UIID::TestGuidePanel)) return;
    m_Callback = std::move(callback);
    ++m_CallbackSerial;
    ui->OpenTopPanel(UIID::TestGuidePanel, nullptr, std::move(args));
}

void TestGuideMgr::OnClickCallback(const TDTestGuideConfig& row) {
    // The callback may ask for the next hint, whose callback then stays.
    const uint64_t serial = m_CallbackSerial;
    // Runs a local copy, because a hint requested inside the callback replaces m_Callback.
    if (Ostra::Run<> callback = m_Callback) callback();
    // Counted after the callback, so requests made inside it still see the count before this tap.
    // With a CallbackCount of 2, the first tap gives 1 and returns early, keeping the callback for
    // the second.
    const int32_t count = Counter(row.iD()) + 1;
    Hostrun::StoredSettings::SetInt(CounterKey(row.iD()), count);
    if (count < row.callbackCount()) return;
    if (Ostra::DataAnalysisMgr* analysis = Ostra::DataAnalysisMgr::S())
        analysis->CustomEvent("test_guide", Hostrun::Boxed(std::to_string(row.iD())));
    if (m_CallbackSerial == serial) m_Callback = nullptr;
}

}  // namespace Tambro::Game
