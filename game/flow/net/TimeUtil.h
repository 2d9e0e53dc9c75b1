#pragma once
// A clock the player cannot set back: the date and time of a public time
// server over the daytime protocol (TCP port 13), as date-time ticks taken as
// the server writes them, with no change of time zone (the usual servers
// write UTC). The reply must be the usual one: a line break, a five-digit day
// number and a space, then "yy-MM-dd HH:mm:ss". What a caller must know: the
// exchange blocks the calling thread, the main thread in this game, for up to
// the connect plus the read time-out.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/flow/net/TcpReply.h"

namespace Tambro::Game {

class TimeUtil {
public:
    TimeUtil() = delete;

    // The time server: a setting. Main thread only.
    static const TcpReplyRequest& server();
    static void SetServer(TcpReplyRequest server);
    // Back to the public server and the default time-outs.
    static void ResetServer();

    // The network time in ticks; throws on any failure: TcpReplyError when
    // the exchange fails, std::runtime_error for a reply of another form.
    static int64_t CurNetTimeTick();
    // CurNetTimeTick, or -1 after one log line when it failed for any reason.
    static int64_t CurTimeTick();
    // The same from `server`; any thread may ask (for a read off the main
    // thread, take server() there first).
    static int64_t CurTimeTick(const TcpReplyRequest& server);
    // The ticks of a whole reply: its 17 characters from index 7 (counted in
    // UTF-16 units) read exactly as "yy-MM-dd HH:mm:ss", years 00 to 49 in
    // this century and 50 to 99 in the last. A reply shorter than 24
    // characters, or other text there, throws std::runtime_error "QVD:
    // response:" + reply + "," + the cause's message, with the cause nested.
    static int64_t ParseReply(std::string_view reply);

    // "mm:ss", or "hh:mm:ss" with `showHour` or from an hour on either side
    // of zero; parts keep their signs ("-01:-01").
    static std::string FormatTime(int32_t seconds, bool showHour);
};

}  // namespace Tambro::Game
