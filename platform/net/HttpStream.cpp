/*
 * Runs one HTTP transfer on a thread of its own and reports it through handlers called on that
 * thread: the head once, then the body in pieces, then the end with an error text that is empty on
 * success. Start launches the thread and Run drives libcurl until the transfer ends, a handler
 * refuses more, or Abort is called. Handlers run under handlerMutex_ and are preceded by a check
 * of aborted_, so once Abort returns to another thread none is running and none will start. A
 * second mutex guards the libcurl handle that Abort wakes.
 */
#include "platform/net/HttpStream.h"

#include <curl/curl.h>

#include <cmath>
#include <stdexcept>

#include "platform/text/Text.h"

namespace Hostrun {

namespace {

// libcurl's global set-up is not thread-safe; Start runs on the main thread.
void InitCurl() {
    static std::once_flag once;
    // If the set-up throws, call_once does not count it as done, and the next stream tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl did not start");
    });
}

// The stream whose Run is on this thread. Abort uses it to recognise a call from inside a handler,
// where handlerMutex_ is already held.
thread_local HttpStream* t_Running = nullptr;

std::string_view TrimLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

// "bytes 4999-11999/12000" gives 4999; -1 for anything else.
int64_t RangeStart(std::string_view value) {
    value = Text::Trim(value);
    if (!value.starts_with("bytes ")) return -1;
    value.remove_prefix(6);
    int64_t start = -1;
    if (!Text::TryParseInt64(value.substr(0, value.find('-')), start)) return -1;
    return start;
}

}  // namespace

HttpStream::HttpStream(std::string url, Handlers handlers) : url_(std::move(url)), handlers_(std::move(handlers)) {}

HttpStream::~HttpStream() {
    Abort();
    // A thread cannot join itself, so a stream must not be destroyed from its own handlers.
    if (thread_.joinable()) thread_.join();
}

void HttpStream::Start() {
    if (started_) return;
    started_ = true;
    // Aborted before it began: the stream counts as finished with no thread and no handler call.
    if (aborted_) {
        finished_ = true;
        return;
    }
    InitCurl();
    thread_ = std::thread([this] { Run(); });
}

void HttpStream::Abort() {
    // The flag is set before the wake-up, so the loop in Run finds it when the poll returns.
    aborted_ = true;
    {
        std::lock_guard lock(mutex_);
        if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    // Waits for a handler running on the stream's thread to return.
    if (t_Running != this) std::lock_guard wait(handlerMutex_);
}

void HttpStream::Run() {
    t_Running = this;
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    easy_ = easy;
    std::string error;
    if (!easy || !multi) {
        error = "libcurl could not make a transfer";
    } else {
        std::string errorBuffer(CURL_ERROR_SIZE, '\0');
        // An open range: 4999 gives "4999-", from that byte to the end.
        const std::string range = std::to_string(rangeFrom_) + "-";
        curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer.data());
        // Keeps libcurl from using signals for its timeouts, which is unsuitable off the main
        // thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are limited as well, so an answer cannot lead the transfer to another scheme
        // such as file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(bufferSize_));
        // Rounded up, because 0.0004 s would otherwise become 0 ms, which libcurl reads as its
        // default timeout.
        if (connectTimeout_ > 0)
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(connectTimeout_ * 1000)));
        if (rangeFrom_ > 0) curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        {
            std::lock_guard lock(mutex_);
            multi_ = multi;
        }
        CURLcode result = CURLE_OK;
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
        } else {
            int running = 1;
            while (running > 0 && !aborted_) {
                if (curl_multi_perform(multi, &running) != CURLM_OK) break;
                // Abort wakes the wait early.
                if (running > 0 && !aborted_) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
            }
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) result = msg->data.result;
            curl_multi_remove_handle(multi, easy);
        }
        {
            std::lock_guard lock(mutex_);
            // Cleared under the lock before the handle is freed below, so Abort cannot wake a
            // handle that is gone.
            multi_ = nullptr;
        }
        // The head normally goes out with the first piece of body, and here none came. After an
        // abort SendHead calls no handler and only marks the stream stopped.
        if (result == CURLE_OK && !headSent_) SendHead(easy);  // an empty body
        if (result != CURLE_OK) {
            error = errorBuffer.c_str();
            if (error.empty()) error = curl_easy_strerror(result);
        }
    }
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    // A handler that refused more has ended the stream itself and gets no onEnd, so the write
    // error that its refusal causes in libcurl is not reported.
    if (!stopped_) {
        std::lock_guard lock(handlerMutex_);
        if (!aborted_ && handlers_.onEnd) handlers_.onEnd(error);
    }
    t_Running = nullptr;
    // Set last, with release order, so a thread that reads it with acquire order also sees what
    // Run wrote before.
    finished_.store(true, std::memory_order_release);
}

bool HttpStream::SendHead(void* easy) {
    headSent_ = true;
    Head head;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &head.status);
    // Stays -1 when the length is unknown. For a partial answer it is the length of the part:
    // bytes 4999-11999 give 7001.
    curl_off_t length = -1;
    curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    head.contentLength = length;
    // "HTTP/1.1 206 Partial Content": the reason is what follows the code.
    std::string_view line = statusLine_;
    // In the example the spaces are at 8 and 12, so the reason starts at 13. "HTTP/2 200" has no
    // second space and leaves the reason empty.
    size_t code = line.find(' ');
    size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    if (reason != std::string_view::npos) head.reason = line.substr(reason + 1);
    head.rangeStart = rangeStart_;
    std::lock_guard lock(handlerMutex_);
    if (aborted_ || (handlers_.onHead && !handlers_.onHead(head))) stopped_ = true;
    return !stopped_;
}

size_t HttpStream::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& s = *static_cast<HttpStream*>(user);
    std::string_view line = TrimLine(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
        // A new answer (after a redirect): what the last one said goes.
        s.statusLine_ = line;
        // Without this, a redirect's Content-Range would be taken for that of the final answer.
        s.rangeStart_ = -1;
    } else if (line.size() > 14 && Text::AsciiToLower(std::string(line.substr(0, 14))) == "content-range:") {
        s.rangeStart_ = RangeStart(line.substr(14));
    }
    return size * count;
}

size_t HttpStream::OnBody(char* data, size_t size, size_t count, void* user) {
    auto& s = *static_cast<HttpStream*>(user);
    const size_t n = size * count;
    if (s.aborted_ || s.stopped_) return 0;  // libcurl stops the transfer
    // Sending the head this late means that redirects are done and it describes the final answer.
    if (!s.headSent_ && !s.SendHead(s.easy_)) return 0;
    std::lock_guard lock(s.handlerMutex_);
    // Checked again under the lock, since Abort may have come after the first check. A missing
    // onBody accepts everything; the view points into libcurl's buffer and holds only during the
    // call.
    if (s.aborted_ || (s.handlers_.onBody && !s.handlers_.onBody(std::string_view(data, n)))) {
        s.stopped_ = true;
        return 0;
    }
    return n;
}

}  // namespace Hostrun
