/*
 * Carries out social requests differently per platform. The Android adapter builds Java intents or
 * calls static methods of plugin classes, passing the current activity, and hands store links to
 * the URL opener. The iOS adapter first authenticates with the game service, and its
 * m_GameCenterState then decides whether scores, achievements and their screens are passed on.
 * Answers come back through guarded callbacks that only update that state or write the log. The
 * default adapter turns store requests into a record in SocialMgr.
 */
#include "services/platform/social/SocialAdapters.h"

#include <memory>

#include "framework/core/log/Log.h"
#include "platform/device/Device.h"
#include "platform/device/UrlOpener.h"
#include "platform/sdks/GameServiceSdk.h"
#include "platform/text/Text.h"
#include "services/analytics/config/SDKConfig.h"
#include "services/platform/social/SocialMgr.h"
#include "services/platform/social/TDSocialAdapter.h"

namespace Ostra {

using Hostrun::GameServiceSdk;
using Hostrun::JavaClass;
using Hostrun::JavaObject;

namespace {
std::string ShareText(std::string_view msg, std::string_view url) {
    return std::string(msg) + "\n" + std::string(url);
}
std::string Flag(bool value) {
    return value ? "True" : "False";
}
}  // namespace

// Android -----------------------------------------------------------------------------

const JavaObject& AndroidSocialAdapter::Activity() {
    // Fetched on first use and kept for later calls; an empty handle is fetched again next time.
    if (!m_ActivityObject) m_ActivityObject = Hostrun::CurrentJavaActivity();
    return m_ActivityObject;
}

const JavaClass& AndroidSocialAdapter::ShareClass() {
    // The optional delays making the Java class until the first share. The returned reference
    // points into this adapter, so it must not outlive it.
    if (!m_ShareClass) m_ShareClass.emplace(kShareClass);
    return *m_ShareClass;
}

const JavaClass& AndroidSocialAdapter::RecommendClass() {
    if (!m_recommendClass) m_recommendClass.emplace(kMarketClass);
    return *m_recommendClass;
}

// Builds a send intent step by step. Each Java setter returns an intent, and that result replaces
// the handle before the next call. The action and extra names are read from the Intent class's
// static fields, not spelled out here.
void AndroidSocialAdapter::ShareTextWithURL(std::string_view title, std::string_view msg,
                                            std::string_view url) {
    const JavaClass intentClass(kIntentClass);
    JavaObject intent = JavaObject::New(kIntentClass);
    intent =
        intent.Call<JavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    intent = intent.Call<JavaObject>("setType", "text/plain");
    intent = intent.Call<JavaObject>("putExtra",
                                     intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), title);
    intent = intent.Call<JavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"),
                                     ShareText(msg, url));
    // The title serves twice: as the subject extra above and as the heading of the chooser.
    const JavaObject chooser = intentClass.CallStatic<JavaObject>("createChooser", intent, title);
    Activity().Call("startActivity", chooser);
}

void AndroidSocialAdapter::ShareTextWithURLByPackage(std::string_view title, std::string_view msg,
                                                     std::string_view url,
                                                     std::string_view package) {
    // The plugin takes the activity first, then the title, the joined text and the target package.
    ShareClass().CallStatic("shareText", Activity(), title, ShareText(msg, url), package);
}

void AndroidSocialAdapter::ShareImage(std::string_view title, std::string_view path) {
    ShareClass().CallStatic("sharePicture", Activity(), title, path);
}

void AndroidSocialAdapter::RecommandApp(std::string_view AppId) {
    RecommendClass().CallStatic("openMarket", Activity(), AppId);
}

std::string AndroidSocialAdapter::GetMarketDetailPageURL() {
    return Hostrun::Text::Format(kStorePage, Hostrun::Device::applicationIdentifier());
}

void AndroidSocialAdapter::OpenMarketRatePage() {
    Hostrun::UrlOpener::Open(GetMarketDetailPageURL());
}

void AndroidSocialAdapter::OpenMarketDownloadPage(std::string_view identifyer) {
    Hostrun::UrlOpener::Open(Hostrun::Text::Format(kStorePage, identifyer));
}

// iOS ---------------------------------------------------------------------------------

GameServiceSdk::Completion IOSSocialAdapter::Completion(void (IOSSocialAdapter::*handler)(bool)) {
    // The service may answer after this adapter was replaced.
    return [this, life = std::weak_ptr<const int>(m_Life), handler](bool success) {
        if (life.lock()) (this->*handler)(success);
    };
}

bool IOSSocialAdapter::DoAdapterInit(const SDKConfig&, const SDKAdapterConfig&) {
    GameServiceSdk& service = GameServiceSdk::Get();
    if (!service.HasLocalUser()) return false;
    service.Authenticate(Completion(&IOSSocialAdapter::OnAuthenticatedEvent));
    // Covers a player who is already signed in: requests can pass at once, without waiting for the
    // callback.
    if (service.IsAuthenticated()) m_GameCenterState = true;
    return true;
}

void IOSSocialAdapter::OnAuthenticatedEvent(bool success) {
    // The state follows what the service reports now, not the success flag; the log shows both,
    // since they can differ.
    m_GameCenterState = GameServiceSdk::Get().IsAuthenticated();
    Log::i("[GameCenter]OnAuthenticatedEvent:" + Flag(success) +
           " Auth:" + Flag(m_GameCenterState));
}

void IOSSocialAdapter::OnReportScoreEvent(bool success) {
    Log::i("[GameCenter]OnReportScoreEvent:" + Flag(success));
}

void IOSSocialAdapter::OnReportAchievementsEvent(bool success) {
    Log::i("[GameCenter]OnReportAchievementsEvent:" + Flag(success));
}

void IOSSocialAdapter::ShowLeaderboardUI() {
    if (m_GameCenterState)
        GameServiceSdk::Get().ShowLeaderboardUI();
    else
        Log::i("GameCenter Not Auth Now.");
}

// Needs a signed-in player. The caller's leaderboard name is a key of the adapter table, and the
// row's param1 is the identifier sent to the service. For instance, key "world" with param1
// "board.1" reports to "board.1". An empty name, a missing row or an empty param1 is logged and
// the score is dropped.
void IOSSocialAdapter::ReportScore(std::string_view leaderboard, int64_t score) {
    if (!m_GameCenterState) return;
    if (leaderboard.empty()) {
        Log::e("Invalid Leaderboard.");
        return;
    }
    const TDSocialAdapter* row = TDSocialAdapterTable::GetData(leaderboard);
    if (!row) {
        Log::w("Not Find Leaderboard Data:" + std::string(leaderboard));
        return;
    }
    if (row->param1().empty()) {
        Log::w("Invalid GameCenter leaderboard Config");
        return;
    }
    GameServiceSdk::Get().ReportScore(score, row->param1(),
                                      Completion(&IOSSocialAdapter::OnReportScoreEvent));
}

void IOSSocialAdapter::ShowAchievmentsUI() {
    if (m_GameCenterState) GameServiceSdk::Get().ShowAchievementsUI();
}

void IOSSocialAdapter::ReportAchievementsUI(std::string_view achievementID, double progress) {
    if (m_GameCenterState)
        GameServiceSdk::Get().ReportProgress(
            achievementID, progress, Completion(&IOSSocialAdapter::OnReportAchievementsEvent));
}

std::string IOSSocialAdapter::GetMarketDetailPageURL() {
    // An iosAppID of 123 gives a link ending in "/app/id123".
    return Hostrun::Text::Format(kAppStorePage, SDKConfig::S()->iosAppID);
}

// Default -----------------------------------------------------------------------------

void DefauleSocialAdapter::OpenMarketRatePage() {
    // Calls back into the manager, whose record stores the negative mark that stops further
    // prompts.
    SocialMgr::S().RecordShowRatePanel();
}

void DefauleSocialAdapter::OpenMarketDownloadPage(std::string_view) {
    SocialMgr::S().RecordShowRatePanel();
}

}  // namespace Ostra
