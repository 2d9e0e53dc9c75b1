/*
 * Turns event enumerators into the text sent for them, and counts player actions per type until
 * enough have gathered for a report. The counters work on two static maps keyed by type:
 * SetPlayerActionInterval has to enter a type first, after which AddPlayerActionCount adds to its
 * count and says when the interval is reached. Asking for a type not entered logs an error and
 * gives false or 0.
 */
#include "services/analytics/analysis/TovariEvtDefine.h"

#include "framework/core/log/Log.h"

namespace Ostra {

namespace {
constexpr std::string_view kSetFirst = "call TovariEvt_SetPlayerAction() to set interval first! error type: ";
}

std::string_view TovariEvtDefine::Name(GameResultType type) {
    switch (type) {
        case GameResultType::uncompleted: return "uncompleted";
        case GameResultType::fail: return "fail";
        case GameResultType::success: return "success";
    }
    // Reached by a value outside the enumeration, for example one cast from an integer.
    return {};
}

std::string_view TovariEvtDefine::Name(PageClickType type) {
    switch (type) {
        case PageClickType::to_func: return "to_func";
        case PageClickType::to_page: return "to_page";
    }
    return {};
}

void TovariEvtDefine::SetPlayerActionInterval(const std::string& type, int32_t interval, bool cleanCount) {
    auto it = m_PlayerActionEvtIntervals.find(type);
    if (it == m_PlayerActionEvtIntervals.end()) {
        m_PlayerActionEvtIntervals.emplace(type, interval);
        m_PlayerActionCounts[type] = 0;
        return;
    }
    Log::w("same type has been set already, will update the interval: " + type);
    it->second = interval;
    if (cleanCount) m_PlayerActionCounts[type] = 0;
}

bool TovariEvtDefine::AddPlayerActionCount(const std::string& type, int32_t count) {
    auto interval = m_PlayerActionEvtIntervals.find(type);
    if (interval == m_PlayerActionEvtIntervals.end()) {
        Log::e(std::string(kSetFirst) + type);
        return false;
    }
    int32_t& now = m_PlayerActionCounts[type];
    now += count;
    if (now < interval->second) return false;
    // The surplus is dropped, not carried over: with interval 3 and count 2, adding 5 makes 7,
    // reports once and starts again at 0.
    now = 0;
    return true;
}

int32_t TovariEvtDefine::GetActionIntervalFromType(const std::string& type) {
    auto it = m_PlayerActionEvtIntervals.find(type);
    if (it == m_PlayerActionEvtIntervals.end()) {
        Log::e(std::string(kSetFirst) + type);
        return 0;
    }
    return it->second;
}

void TovariEvtDefine::Reset() {
    m_PlayerActionEvtIntervals.clear();
    m_PlayerActionCounts.clear();
}

}  // namespace Ostra
