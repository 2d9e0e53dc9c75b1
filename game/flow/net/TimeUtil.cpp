/*
 * Turns a time server's text reply into date-time ticks. The network reply is first made valid
 * UTF-8, then a fixed window is cut out by UTF-16 position and parsed strictly. CurNetTimeTick
 * lets failures through as exceptions, while CurTimeTick turns them into a log line and -1. The
 * server setting is one unsynchronized static object, so other threads should pass their own copy
 * to the overload that takes a request.
 */
#include "game/flow/net/TimeUtil.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "framework/core/log/Log.h"
#include "platform/text/DateTime.h"
#include "platform/text/Text.h"
#include "framework/core/time/DateFormatHelper.h"

namespace Tambro::Game {

namespace {

TcpReplyRequest PublicServer() { return {.host = "time.nist.gov", .port = 13}; }

TcpReplyRequest& Server() {
    static TcpReplyRequest server = PublicServer();
    return server;
}

// The line break, five digits and a space fill indexes 0 to 6, so the date starts at 7. With its
// 17 characters the reply needs at least 7 + 17 = 24.
constexpr size_t kDateStart = 7;
constexpr size_t kDateLength = 17;

// The bytes of UTF-16 units [start, start + count) of valid UTF-8 text;
// nothing when the text has fewer units.
std::optional<std::string_view> Utf16Window(std::string_view text, size_t start, size_t count) {
    size_t unit = 0, from = std::string_view::npos;
    for (size_t i = 0;;) {
        if (unit >= start && from == std::string_view::npos) from = i;
        // Tested before the end-of-text check, so a text of exactly 24 units still yields its
        // window when i has reached the size.
        if (unit >= start + count) return text.substr(from, i - from);
        if (i == text.size()) return std::nullopt;
        const size_t length = Hostrun::Text::Utf8SequenceLength(text, i);
        unit += length == 4 ? 2 : 1;  // beyond U+FFFF: a surrogate pair
        i += length;
    }
}

int TwoDigits(std::string_view t, size_t at) {
    const char a = t[at], b = t[at + 1];
    // Signs and spaces are refused here, which a general number parser might accept: "+8" throws.
    if (a < '0' || a > '9' || b < '0' || b > '9') throw std::invalid_argument("not two digits");
    return (a - '0') * 10 + (b - '0');
}

// Exactly "yy-MM-dd HH:mm:ss".
int64_t ParseDaytimeDate(std::string_view t) {
    const std::string bad = "the text \"" + std::string(t) + "\" is not a date of the form yy-MM-dd HH:mm:ss";
    // The length is tested first, which keeps the fixed indexes here and in TwoDigits within the
    // text.
    if (t.size() != kDateLength || t[2] != '-' || t[5] != '-' || t[8] != ' ' || t[11] != ':' || t[14] != ':')
        throw std::invalid_argument(bad);
    // The invalid_argument from TwoDigits is a logic_error, so it is replaced by the message that
    // quotes the whole date text.
    try {
        const int yy = TwoDigits(t, 0);
        return Hostrun::TicksFromParts(yy < 50 ? 2000 + yy : 1900 + yy, TwoDigits(t, 3), TwoDigits(t, 6),
                                       TwoDigits(t, 9), TwoDigits(t, 12), TwoDigits(t, 15));
    } catch (const std::logic_error&) {
        throw std::invalid_argument(bad);
    }
}

}  // namespace

const TcpReplyRequest& TimeUtil::server() { return Server(); }
void TimeUtil::SetServer(TcpReplyRequest server) { Server() = std::move(server); }
void TimeUtil::ResetServer() { Server() = PublicServer(); }

int64_t TimeUtil::ParseReply(std::string_view reply) {
    // Utf16Window needs valid UTF-8, and the same converted text goes into the error message.
    const std::string text = Hostrun::Text::ToValidUtf8(reply);
    try {
        const std::optional<std::string_view> date = Utf16Window(text, kDateStart, kDateLength);
        if (!date) throw std::out_of_range("the reply is shorter than 24 characters");
        return ParseDaytimeDate(*date);
    } catch (const std::exception& cause) {
        std::throw_with_nested(std::runtime_error("QVD: response:" + text + "," + cause.what()));
    }
}

int64_t TimeUtil::CurNetTimeTick() { return ParseReply(ReadTcpReply(Server())); }

int64_t TimeUtil::CurTimeTick() { return CurTimeTick(Server()); }

int64_t TimeUtil::CurTimeTick(const TcpReplyRequest& server) {
    try {
        // Exchange errors and format errors both derive from std::exception, so one handler covers
        // them. Callers must test for -1 before calculating with the result.
        return ParseReply(ReadTcpReply(server));
    } catch (const std::exception&) {
        Ostra::Log::i("QVD:当前网络时间获取错误");
        return -1;
    }
}

std::string TimeUtil::FormatTime(int32_t seconds, bool showHour) {
    return Ostra::DateFormatHelper::FormatTime(seconds, showHour);
}

}  // namespace Tambro::Game
