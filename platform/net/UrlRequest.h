#pragma once
// Web requests: GET of an http or https URL (over libcurl) or of a local file
// ("file://" followed by the path as it is, not percent-decoded).
//
// Everything happens on the main thread, between frames: the world's web
// service drives libcurl's multi interface once at the start of every frame,
// so progress, the done flag and the completion callback only ever change
// there (or in Abort, at the caller's word). A file:// request completes like an asynchronous asset load
// (AssetRequest::defaultDelay frames after it was sent).
//
// A request that ends badly reads done with error() telling why: the
// transfer's failure, a time-out, a response larger than the bound, or an HTTP
// status of 400 or more ("404 Not Found"; bytes() then hold the server's
// body). error() is empty on success. Destroying a running request aborts it.
//
//   auto www = UrlRequest::Get("https://example.org/a.png");
//   auto done = WaitUntil([&] { return www->isDone(); });
//   co_await done;  // named first: see Routine.h
//   if (www->error().empty()) show(www->image());
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace Hostrun {

class ImageAsset;
class SoundAsset;
class WebService;

class UrlRequest {
public:
    explicit UrlRequest(std::string url);
    ~UrlRequest();
    UrlRequest(const UrlRequest&) = delete;
    UrlRequest& operator=(const UrlRequest&) = delete;

    // A request made and sent.
    static std::unique_ptr<UrlRequest> Get(std::string url);

    // Before Send.
    void SetHeader(std::string name, std::string value);
    // Seconds to connect; 15 by default.
    void SetConnectTimeout(double seconds) { connectTimeout_ = seconds; }
    // Seconds for the whole request; 0 (the default) for no limit.
    void SetTimeout(double seconds) { timeout_ = seconds; }
    // Seconds without a byte arriving; 30 by default, 0 for no limit.
    void SetReadTimeout(double seconds) { readTimeout_ = seconds; }
    // Most bytes of body read; 64 MiB by default.
    void SetMaxBytes(size_t bytes) { maxBytes_ = bytes; }
    // Runs once at completion (not after Abort), or at once when already done.
    void SetOnCompleted(std::function<void(UrlRequest&)> callback);

    // Starts the transfer; needs a world. Sending twice does nothing.
    void Send();
    // Stops a running transfer: done, with the error "Request aborted".
    void Abort();
    // Aborts and lets go of the body.
    void Dispose();

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Body bytes received over those announced; 0 while unknown, 1 when done.
    float progress() const;
    const std::string& error() const { return error_; }
    // The HTTP status; 0 before the answer and for file://.
    long responseCode() const { return responseCode_; }
    const std::string& bytes() const { return bytes_; }
    // The body as UTF-8 text, without a leading byte order mark.
    std::string_view text() const;
    // The body decoded as a PNG image or a WAV sound: an asset of the current
    // world, made on first ask (the same one later while it lives), null when
    // the body is not one. The caller destroys it when done with it.
    ImageAsset* image();
    SoundAsset* sound();

private:
    friend class WebService;
    void Finish(std::string error);

    std::string url_;
    std::vector<std::pair<std::string, std::string>> headers_;
    double connectTimeout_ = 15;
    double timeout_ = 0;
    double readTimeout_ = 30;
    size_t maxBytes_ = size_t{64} << 20;
    std::function<void(UrlRequest&)> onCompleted_;

    WebService* service_ = nullptr;  // while sent and not finished
    void* easy_ = nullptr;           // the libcurl transfer
    void* headerList_ = nullptr;
    uint64_t fileDueFrame_ = 0;
    std::string errorBuffer_;
    std::string statusLine_;
    std::string bytes_;
    std::string error_;
    long responseCode_ = 0;
    double received_ = 0, expected_ = 0;
    double lastActivity_ = 0;  // steady clock seconds
    bool sent_ = false;
    bool done_ = false;
    bool tooLarge_ = false;
    Handle<ImageAsset> image_;
    Handle<SoundAsset> sound_;
};

}  // namespace Hostrun
