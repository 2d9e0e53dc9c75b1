#include "platform/net/UrlRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetDecode.h"
#include "platform/assets/AssetRequest.h"
#include "platform/log/EngineLog.h"
#include "platform/io/Files.h"
#include "platform/text/Text.h"
#include "platform/scene/World.h"

namespace Hostrun {

namespace {
constexpr std::string_view kFileScheme = "file://";

// "beep" for ".../beep.wav?v=2".
std::string NameFromUrl(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    return std::string(detail::AssetBaseName(url));
}

// Steady, so that setting the wall clock can neither trip nor stretch a read time-out.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl did not start");
    });
}
}  // namespace

// The world's transfers: libcurl's multi interface, driven once per frame.
class WebService final : public WorldService {
public:
    WebService() {
        InitCurl();
        multi_ = curl_multi_init();
        if (!multi_) throw std::runtime_error("libcurl did not start");
    }
    ~WebService() override {
        // Easy handles have to leave the multi handle before it is cleaned up. Requests still
        // running become done without their callback, and the null service_ keeps their
        // destructors from reaching back here.
        for (UrlRequest* r : live_) {
            if (r->easy_) Stop(*r);
            if (!r->done_) {
                r->done_ = true;
                r->error_ = "the world ended";
            }
            r->service_ = nullptr;
        }
        curl_multi_cleanup(multi_);
    }

    void Start(UrlRequest& r) {
        // Both links stay after completion, until the request is destroyed or the world ends, so
        // that either destructor can find the other side.
        live_.insert(&r);
        r.service_ = this;
        if (std::string_view(r.url_).starts_with(kFileScheme)) {
            // Sent at frame 10 with a delay of 2, the file is read at the first frame start that
            // counts 12 or more.
            r.fileDueFrame_ = World::Current()->frameCount() + static_cast<uint64_t>(AssetRequest::defaultDelay());
            files_.push_back(&r);
            return;
        }
        CURL* easy = curl_easy_init();
        if (!easy) {
            r.Finish("libcurl could not make a transfer");
            // The callback may not be set yet, since Get sends before it returns, so even an
            // immediate failure waits for the next OnFrameStart.
            finished_.push_back(&r);
            return;
        }
        r.easy_ = easy;
        // The read time-out counts from here, so it covers connecting as well.
        r.lastActivity_ = Now();
        r.errorBuffer_.assign(CURL_ERROR_SIZE, '\0');
        curl_slist* list = nullptr;
        for (auto& [name, value] : r.headers_) list = curl_slist_append(list, (name + ": " + value).c_str());
        r.headerList_ = list;
        // Rounds up: 0.0004 seconds becomes 1 ms, where cutting off would give 0, which libcurl
        // does not take as a short limit.
        const auto ms = [](double s) { return static_cast<long>(std::ceil(std::max(s, 0.0) * 1000)); };
        curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
        // Leads from libcurl's handle back to the request in OnFrameStart. This and the other
        // pointers into the request stay valid because it can't be copied or moved and its
        // destructor stops the transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.errorBuffer_.data());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Local files go through ReadFile alone; without these two limits a URL or a redirect
        // could have libcurl use other schemes.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
        if (r.connectTimeout_ > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms(r.connectTimeout_));
        if (r.timeout_ > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms(r.timeout_));
        // Turns down a body announced as too long; OnBody counts the bytes of one whose length is
        // not announced.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes_));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            Stop(r);
            r.Finish("libcurl could not start the transfer");
            finished_.push_back(&r);
        }
    }

    // Takes a transfer out of libcurl; the request itself stays as it is.
    void Stop(UrlRequest& r) {
        // The transfer leaves the multi handle before it is freed, and the header list goes last
        // because libcurl refers to it without copying it. A null easy_ then marks the request as
        // not running, which callers test before they call Stop.
        auto* easy = static_cast<CURL*>(r.easy_);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(static_cast<curl_slist*>(r.headerList_));
        r.easy_ = nullptr;
        r.headerList_ = nullptr;
    }

    // The request still exists, so it stays in live_; once out of files_ and finished_ it is
    // neither read nor called back by a later frame.
    void Abort(UrlRequest& r) {
        if (r.easy_) Stop(r);
        std::erase(files_, &r);
        std::erase(finished_, &r);
    }

    void Forget(UrlRequest& r) {
        Abort(r);
        live_.erase(&r);
    }

    void OnFrameStart() override {
        if (live_.empty()) return;
        const uint64_t frame = World::Current()->frameCount();
        std::erase_if(files_, [&](UrlRequest* r) {
            if (frame < r->fileDueFrame_) return false;
            ReadFile(*r);
            finished_.push_back(r);
            return true;
        });
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* own = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &own);
            auto* r = reinterpret_cast<UrlRequest*>(own);
            // Copied out first, because Conclude frees the transfer and msg does not survive that.
            const CURLcode result = msg->data.result;
            Conclude(*r, result);
            finished_.push_back(r);
        }
        // libcurl's own low-speed check averages over seconds; this is the
        // plain "nothing arrived for so long".
        const double now = Now();
        // Stop and Finish leave live_ unchanged, so the loop can go on safely past an expired
        // request; its callback waits for the loop below.
        for (UrlRequest* r : live_) {
            if (!r->easy_ || r->readTimeout_ <= 0 || now - r->lastActivity_ < r->readTimeout_) continue;
            Stop(*r);
            r->Finish("no data received for " + Text::ToString(r->readTimeout_) + " seconds");
            finished_.push_back(r);
        }
        // Callbacks last: they may destroy or start requests.
        std::vector<UrlRequest*> done = std::move(finished_);
        finished_.clear();
        for (UrlRequest* r : done) {
            // One destroyed by an earlier callback is no longer live.
            if (!live_.contains(r) || !r->done_ || !r->onCompleted_) continue;
            // Moved out before the call, because the callback may destroy the request and with it
            // the function being run. Emptying the member also keeps it to a single call.
            auto callback = std::move(r->onCompleted_);
            r->onCompleted_ = nullptr;
            try {
                callback(*r);
            } catch (const std::exception& e) {
                EngineLog::Write(LogKind::Exception, std::string("Web request callback failed: ") + e.what());
            }
        }
    }

private:
    // Reads everything it needs from the transfer before Stop frees it. tooLarge_ is tested first
    // because libcurl sees OnBody's refusal as a write error, whose text would hide the real
    // reason.
    void Conclude(UrlRequest& r, CURLcode result) {
        auto* easy = static_cast<CURL*>(r.easy_);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode_);
        std::string error;
        if (r.tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            error = "response larger than " + std::to_string(r.maxBytes_) + " bytes";
        } else if (result != CURLE_OK) {
            // The buffer holds only NULs until libcurl writes a message, so c_str gives an empty
            // text when there is none.
            error = r.errorBuffer_.c_str();
            if (error.empty()) error = curl_easy_strerror(result);
        } else if (r.responseCode_ >= 400) {
            // "HTTP/1.1 404 Not Found" gives "404 Not Found".
            std::string_view status = r.statusLine_;
            size_t space = status.find(' ');
            error = space == std::string_view::npos ? "HTTP error " + std::to_string(r.responseCode_)
                                                    : std::string(status.substr(space + 1));
        }
        Stop(r);
        r.Finish(std::move(error));
    }

    static void ReadFile(UrlRequest& r) {
        const std::string path = r.url_.substr(kFileScheme.size());
        std::optional<std::string> bytes = Files::Read(path);
        if (bytes && bytes->size() > r.maxBytes_) {
            r.Finish("file larger than " + std::to_string(r.maxBytes_) + " bytes");
        } else if (!bytes) {
            r.Finish("cannot read file " + path);
        } else {
            r.bytes_ = std::move(*bytes);
            r.received_ = r.expected_ = static_cast<double>(r.bytes_.size());
            r.Finish("");
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& r = *static_cast<UrlRequest*>(user);
        const size_t n = size * count;
        // With the bound left alone during a transfer, bytes_ never exceeds it and the subtraction
        // can't wrap. At a bound of 1000 with 900 bytes held, a piece of 101 is refused whole.
        if (n > r.maxBytes_ - r.bytes_.size()) {
            r.tooLarge_ = true;
            return 0;  // libcurl stops the transfer
        }
        r.bytes_.append(data, n);
        r.lastActivity_ = Now();
        return n;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto& r = *static_cast<UrlRequest*>(user);
        std::string_view line(data, size * count);
        r.lastActivity_ = Now();
        if (line.starts_with("HTTP/")) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
                line.remove_suffix(1);
            r.statusLine_ = line;  // the last answer wins (redirects)
        }
        return size * count;
    }

    // Leaves lastActivity_ alone: libcurl also calls this while nothing arrives, which would keep
    // the read time-out from firing. A total of 0 means the length is not known; returning 0 lets
    // the transfer go on.
    static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto& r = *static_cast<UrlRequest*>(user);
        r.expected_ = static_cast<double>(total);
        r.received_ = static_cast<double>(now);
        return 0;
    }

    CURLM* multi_ = nullptr;
    std::unordered_set<UrlRequest*> live_;  // sent and not yet destroyed
    std::vector<UrlRequest*> files_;        // file:// requests waiting for their frame
    std::vector<UrlRequest*> finished_;     // callbacks due this frame
};

UrlRequest::UrlRequest(std::string url) : url_(std::move(url)) {}

UrlRequest::~UrlRequest() {
    if (service_) service_->Forget(*this);
}

std::unique_ptr<UrlRequest> UrlRequest::Get(std::string url) {
    auto r = std::make_unique<UrlRequest>(std::move(url));
    r->Send();
    return r;
}

void UrlRequest::SetHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
}

void UrlRequest::SetOnCompleted(std::function<void(UrlRequest&)> callback) {
    if (!done_) {
        onCompleted_ = std::move(callback);
    } else if (callback) {
        callback(*this);
    }
}

void UrlRequest::Send() {
    if (sent_) return;
    World* world = World::Current();
    if (!world) throw std::logic_error("web requests need a world");
    // Set only once a world is found, so a Send that threw for want of one can be repeated.
    sent_ = true;
    world->Service<WebService>().Start(*this);
}

void UrlRequest::Abort() {
    // A request not yet sent has no service; it stays as it was and can still be sent.
    if (done_ || !service_) return;
    service_->Abort(*this);
    onCompleted_ = nullptr;
    Finish("Request aborted");
}

void UrlRequest::Dispose() {
    Abort();
    // clear() could keep the memory allocated; swapping with a temporary gives it up.
    std::string().swap(bytes_);
}

void UrlRequest::Finish(std::string error) {
    error_ = std::move(error);
    done_ = true;
}

float UrlRequest::progress() const {
    if (done_) return 1.f;
    return expected_ > 0 ? static_cast<float>(std::min(received_ / expected_, 1.0)) : 0.f;
}

// The view points into bytes_, so it is good only until Dispose or the end of the request.
std::string_view UrlRequest::text() const {
    std::string_view t = bytes_;
    if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    return t;
}

ImageAsset* UrlRequest::image() {
    // Once the asset is destroyed the handle gives null, and a later call decodes the body again
    // if it is still held. A failed decode is not remembered either, so each call repeats it.
    if (ImageAsset* a = image_.get()) return a;
    if (!done_ || bytes_.empty()) return nullptr;
    std::unique_ptr<ImageAsset> decoded = ImageAsset::DecodePng(bytes_);
    if (!decoded) return nullptr;
    decoded->SetName(NameFromUrl(url_));
    image_ = static_cast<ImageAsset*>(Assets::Adopt(std::move(decoded)));
    return image_.get();
}

SoundAsset* UrlRequest::sound() {
    if (SoundAsset* a = sound_.get()) return a;
    if (!done_ || bytes_.empty()) return nullptr;
    std::unique_ptr<SoundAsset> decoded = SoundAsset::Decode(bytes_);
    if (!decoded) return nullptr;
    decoded->SetName(NameFromUrl(url_));
    sound_ = static_cast<SoundAsset*>(Assets::Adopt(std::move(decoded)));
    return sound_.get();
}

}  // namespace Hostrun
