/*
 * Reads an audio file in steps: LoadAsync goes through DoLoadWork and OnDownLoadResult, which
 * queues the routine with the manager, and the routine reads the file and stores its sound.
 * DoLoadWork reports a successful download at once, as nothing has to be fetched. The routine
 * checks the reference count before and after the read, and each of its exits calls the finish
 * callback, which frees the queue's slot.
 */
#include "framework/data/resources/LocalAudioRes.h"

#include <algorithm>

#include "platform/assets/Asset.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/ResMgr.h"

namespace Ostra {

std::unique_ptr<IRes> LocalAudioRes::Allocate(const std::string& name) {
    std::unique_ptr<LocalAudioRes> res = ObjectPool<LocalAudioRes>::S().Allocate();
    if (!res) return nullptr;
    res->SetName(name);
    if (name.size() > PREFIX_KEY.size())
        res->SetUrl(std::string_view(name).substr(PREFIX_KEY.size()));
    return res;
}

void LocalAudioRes::SetUrl(std::string_view url) {
    if (!url.empty()) m_Url = url;
}

void LocalAudioRes::LoadAsync() {
    // Only from kWaiting: a second loader must not start a second read.
    if (CheckLoadAble()) DoLoadWork();
}

void LocalAudioRes::DoLoadWork() {
    resState(eResState::kLoading);
    OnDownLoadResult(true);
}

void LocalAudioRes::OnDownLoadResult(bool result) {
    if (!result) {
        OnResLoadFaild();
    } else if (refCount() > 0) {
        if (ResMgr* mgr = ResMgr::S()) mgr->PostIEnumeratorTask(this);
    } else {
        // Nobody holds the resource, so it goes back to waiting, from where a later LoadAsync can
        // start again.
        resState(eResState::kWaiting);
    }
}

Hostrun::Routine LocalAudioRes::StartIEnumeratorTask(std::function<void()> finishCallback) {
    if (refCount() <= 0) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    m_WWW = Hostrun::UrlRequest::Get("file://" + m_Url);
    Hostrun::UrlRequest* www = m_WWW.get();
    // Named: GCC 12 destroys a lambda temporary inside co_await twice.
    auto read = Hostrun::WaitUntil([www] { return www->isDone(); });
    co_await read;
    // Moved out of the member before the outcome is looked at, so CalculateProgress no longer sees
    // the request and each exit below destroys it.
    std::unique_ptr<Hostrun::UrlRequest> done = std::move(m_WWW);
    if (!done->error().empty()) {
        Log::e("Res:{0}, WWW Errors:{1}", done->url(), done->error());
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    // The references may have gone during the read; the sound is then not taken.
    if (refCount() <= 0) {
        OnResLoadFaild();
        finishCallback();
        co_return;
    }
    asset(done->sound());
    done.reset();
    resState(eResState::kReady);
    finishCallback();
}

void LocalAudioRes::OnReleaseRes() {
    if (Hostrun::Asset* clip = asset()) Hostrun::Assets::Destroy(clip);
    asset(nullptr);
}

void LocalAudioRes::OnCacheReset() {
    AbstractRes::OnCacheReset();
    m_Url.clear();
    m_WWW.reset();
}

float LocalAudioRes::CalculateProgress() const {
    return m_WWW ? std::max(m_WWW->progress(), 0.f) : 0.f;
}

}  // namespace Ostra
