#pragma once
// The platform game service of iOS (leaderboards and achievements), as an
// in-process stand-in: the local player, its authentication, the two
// screens, score and progress reports.
//
// What a caller must know: every completion waits until a test completes it
// (CompleteNext), oldest first, on the test's thread; the local player exists
// and is not authenticated until a test says otherwise. Safe from any thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/sdks/SdkJournal.h"

namespace Hostrun {

class GameServiceSdk {
  public:
    using Completion = std::function<void(bool success)>;

    static GameServiceSdk& Get();

    // The program's side -------------------------------------------------
    bool HasLocalUser() const;
    bool IsAuthenticated() const;
    // "Authenticate".
    void Authenticate(Completion done);
    // "ShowLeaderboardUI", "ShowAchievementsUI".
    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    // "ReportScore <leaderboard> <score>", "ReportProgress <id> <progress>".
    void ReportScore(int64_t score, std::string_view leaderboardId, Completion done);
    void ReportProgress(std::string_view achievementId, double progress, Completion done);

    // Scripting and records, for tests ---------------------------------------
    void Reset();
    void SetLocalUser(bool exists);
    void SetAuthenticated(bool authenticated);
    // Runs the oldest waiting completion with `success`; false when none
    // waits.
    bool CompleteNext(bool success);
    size_t waiting() const;
    const SdkJournal& journal() const { return journal_; }

  private:
    GameServiceSdk() = default;
    void Wait(Completion done);

    mutable std::mutex mutex_;
    bool localUser_ = true;
    bool authenticated_ = false;
    std::deque<Completion> waiting_;
    SdkJournal journal_;
};

}  // namespace Hostrun
