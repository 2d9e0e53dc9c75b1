/*
 * Takes one URL through the load states: LoadAsync marks the resource as loading and posts it to
 * the registry's queue, whose coroutine sends the request and hands the finished one to
 * TakeResult. The two kinds differ in what they keep: an image becomes an asset destroyed on
 * release, a text a plain string. Objects come from a pool, so OnCacheReset must clear what
 * belonged to the last name.
 */
#include "framework/data/net/NetRes.h"

#include <algorithm>

#include "platform/assets/Asset.h"
#include "framework/core/files/FilePath.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/ResMgr.h"
#include "framework/data/net/WWWDownloader.h"

namespace Ostra {

namespace {

// 32-bit FNV-1a: stable across runs and builds.
int32_t StringHash(std::string_view s) {
    // Unsigned arithmetic wraps modulo 2^32, as the hash needs. The signed result can be negative,
    // so a cache name may have a minus sign after "Photo_".
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return static_cast<int32_t>(h);
}

}  // namespace

NetRes::~NetRes() = default;

void NetRes::Init(const std::string& name, std::string_view prefix) {
    SetName(name);
    if (name.size() > prefix.size()) SetUrl(std::string_view(name).substr(prefix.size()));
}

void NetRes::SetUrl(std::string_view url) {
    if (url.empty()) return;
    m_Url = url;
    m_HashCode = "Photo_" + std::to_string(StringHash(m_Url));
}

void NetRes::LoadAsync() {
    if (CheckLoadAble() && !name().empty()) DoLoadWork();
}

void NetRes::DoLoadWork() {
    resState(eResState::kLoading);
    OnDownLoadResult(true);
}

std::string NetRes::localResPath() const {
    return FilePath::persistentDataPath4Photo() + m_HashCode;
}

void NetRes::OnDownLoadResult(bool result) {
    if (!result) {
        OnResLoadFaild();
    } else if (refCount() <= 0) {
        // Back to waiting, so that a later LoadAsync passes its check and can start over.
        resState(eResState::kWaiting);
    } else if (ResMgr* mgr = ResMgr::S()) {
        mgr->PostIEnumeratorTask(this);
    } else {
        OnResLoadFaild();
    }
}

// Each way out settles the state first and then calls finishCallback once.
Hostrun::Routine NetRes::StartIEnumeratorTask(std::function<void()> finishCallback) {
    if (refCount() <= 0) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    if (!WWWDownloader::IsWebUrl(m_Url)) {
        Log::e("Res:{0}, WWW Errors:{1}", m_Url, "only http and https addresses are fetched");
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    m_WWW = Hostrun::UrlRequest::Get(m_Url);
    Hostrun::UrlRequest* www = m_WWW.get();
    co_await Hostrun::WaitUntil([www] { return www->isDone(); });
    // Taken out of m_WWW, the request is freed on each exit below, and progress reads 0 from here
    // on.
    std::unique_ptr<Hostrun::UrlRequest> done = std::move(m_WWW);
    if (!done->error().empty()) {
        Log::e("Res:{0}, WWW Errors:{1}", m_Url, done->error());
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    if (refCount() <= 0) {
        // Nobody holds it any more: the result is not kept.
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    // The result is stored before the state turns ready, so whoever reacts to that state finds it
    // in place.
    TakeResult(*done);
    done.reset();
    resState(eResState::kReady);
    finishCallback();
}

void NetRes::OnCacheReset() {
    AbstractRes::OnCacheReset();
    // A recycled object must not fetch its previous address for a name
    // without one.
    m_Url.clear();
    m_HashCode.clear();
    m_WWW.reset();
}

float NetRes::CalculateProgress() const {
    return m_WWW ? std::max(m_WWW->progress(), 0.f) : 0.f;
}

std::unique_ptr<IRes> NetImageRes::Allocate(const std::string& name) {
    std::unique_ptr<NetImageRes> res = ObjectPool<NetImageRes>::S().Allocate();
    if (res) res->Init(name, PREFIX_KEY);
    return res;
}

void NetImageRes::TakeResult(Hostrun::UrlRequest& request) {
    asset(request.image());
}

void NetImageRes::OnReleaseRes() {
    if (Hostrun::Asset* texture = asset()) Hostrun::Assets::Destroy(texture);
    asset(nullptr);
}

std::unique_ptr<IRes> NetTextRes::Allocate(const std::string& name) {
    std::unique_ptr<NetTextRes> res = ObjectPool<NetTextRes>::S().Allocate();
    if (res) res->Init(name, PREFIX_KEY);
    return res;
}

void NetTextRes::OnCacheReset() {
    NetRes::OnCacheReset();
    m_RawAsset.reset();
}

void NetTextRes::TakeResult(Hostrun::UrlRequest& request) {
    m_RawAsset = std::string(request.text());
}

}  // namespace Ostra
