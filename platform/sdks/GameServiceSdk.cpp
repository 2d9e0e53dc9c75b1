/*
 * Turns requests into journal lines and queues their completions until CompleteNext answers the
 * oldest. The two player flags and the queue share mutex_; the journal has a lock of its own, so
 * requests record without holding mutex_. An answer changes neither flag: a test that wants a
 * sign-in to show calls SetAuthenticated itself.
 */
#include "platform/sdks/GameServiceSdk.h"

#include "platform/text/Text.h"

namespace Hostrun {

GameServiceSdk& GameServiceSdk::Get() {
    static GameServiceSdk sdk;
    return sdk;
}

bool GameServiceSdk::HasLocalUser() const {
    std::lock_guard lock(mutex_);
    return localUser_;
}

bool GameServiceSdk::IsAuthenticated() const {
    std::lock_guard lock(mutex_);
    return authenticated_;
}

void GameServiceSdk::Wait(Completion done) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(done));
}

void GameServiceSdk::Authenticate(Completion done) {
    journal_.Record("Authenticate");
    Wait(std::move(done));
}

void GameServiceSdk::ShowLeaderboardUI() {
    journal_.Record("ShowLeaderboardUI");
}
void GameServiceSdk::ShowAchievementsUI() {
    journal_.Record("ShowAchievementsUI");
}

void GameServiceSdk::ReportScore(int64_t score, std::string_view leaderboardId, Completion done) {
    // The board comes before the score, the reverse of the parameters: 120 on "main" gives
    // "ReportScore main 120".
    journal_.Record("ReportScore " + std::string(leaderboardId) + " " + Text::ToString(score));
    Wait(std::move(done));
}

void GameServiceSdk::ReportProgress(std::string_view achievementId, double progress,
                                    Completion done) {
    journal_.Record("ReportProgress " + std::string(achievementId) + " " +
                    Text::ToString(progress));
    Wait(std::move(done));
}

// Completions still waiting are dropped without being called.
void GameServiceSdk::Reset() {
    std::lock_guard lock(mutex_);
    localUser_ = true;
    authenticated_ = false;
    waiting_.clear();
    journal_.Clear();
}

void GameServiceSdk::SetLocalUser(bool exists) {
    std::lock_guard lock(mutex_);
    localUser_ = exists;
}

void GameServiceSdk::SetAuthenticated(bool authenticated) {
    std::lock_guard lock(mutex_);
    authenticated_ = authenticated;
}

bool GameServiceSdk::CompleteNext(bool success) {
    Completion done;
    {
        // Taken out under the lock but called after its release: a completion may authenticate or
        // report again, which locks mutex_ and would otherwise deadlock.
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) return false;
        done = std::move(waiting_.front());
        waiting_.pop_front();
    }
    // An empty completion still counts as answered, so the result is true.
    if (done) done(success);
    return true;
}

size_t GameServiceSdk::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

}  // namespace Hostrun
