#pragma once
// A streaming HTTP GET on a thread of its own (libcurl), for downloads that go
// to disk rather than into memory: the answer's head and then each piece of
// its body reach the caller's handlers as they arrive. Redirects are followed,
// http and https only; the body comes as the server sends it (no compression
// asked for, so byte positions match the file).
//
// Handlers run on the stream's thread, never on the main thread: hand what
// they learn to the main thread before it touches scene objects. A handler
// that answers false ends the stream quietly (no onEnd). Once Abort has
// returned no handler runs any more (called from a handler, it ends the
// stream once that handler returns).
//
//   HttpStream stream(url, {onHead, onBody, onEnd});
//   stream.SetRangeFrom(4999);  // "Range: bytes=4999-"
//   stream.Start();
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Hostrun {

class HttpStream {
public:
    struct Head {
        long status = 0;
        std::string reason;          // "Partial Content"; may be empty
        int64_t contentLength = -1;  // of this answer's body; -1 when not announced
        int64_t rangeStart = -1;     // first byte of the answer's Content-Range; -1 without one
    };
    struct Handlers {
        // Once, before any of the body (also for an empty body).
        std::function<bool(const Head&)> onHead;
        // Each piece, at most the buffer size.
        std::function<bool(std::string_view)> onBody;
        // Last: "" when the body arrived whole, else why it did not.
        std::function<void(const std::string& error)> onEnd;
    };

    HttpStream(std::string url, Handlers handlers);
    // Aborts and waits for the thread.
    ~HttpStream();
    HttpStream(const HttpStream&) = delete;
    HttpStream& operator=(const HttpStream&) = delete;

    // Before Start. A first byte above 0 asks for "bytes=N-".
    void SetRangeFrom(int64_t firstByte) { rangeFrom_ = firstByte; }
    // Largest piece handed to onBody; 16 KiB by default.
    void SetBufferSize(size_t bytes) { bufferSize_ = bytes; }
    // Seconds to connect; 15 by default.
    void SetConnectTimeout(double seconds) { connectTimeout_ = seconds; }

    // Starts the thread; once. Call it from the main thread.
    void Start();
    // From any thread.
    void Abort();
    // Whether the thread has ended (or will never start).
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    const std::string& url() const { return url_; }

private:
    void Run();
    bool SendHead(void* easy);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static size_t OnBody(char* data, size_t size, size_t count, void* user);

    std::string url_;
    Handlers handlers_;
    int64_t rangeFrom_ = 0;
    size_t bufferSize_ = 16 * 1024;
    double connectTimeout_ = 15;
    std::thread thread_;
    std::mutex mutex_;          // guards multi_
    std::mutex handlerMutex_;   // held while a handler runs
    void* multi_ = nullptr;     // libcurl's multi handle while the transfer runs
    std::atomic<bool> aborted_{false};
    std::atomic<bool> finished_{false};
    bool started_ = false;
    // The stream thread's own.
    void* easy_ = nullptr;  // libcurl's transfer
    bool headSent_ = false;
    bool stopped_ = false;  // a handler answered false
    std::string statusLine_;
    int64_t rangeStart_ = -1;
};

}  // namespace Hostrun
