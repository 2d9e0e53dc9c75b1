/*
 * Copies and reads text through one interchangeable clipboard object. The static calls of
 * UniClipboard go through Board, which makes the Android clipboard when none is held, and that one
 * forwards to a Java class. The editor variant keeps its text in a process-wide buffer behind a
 * mutex.
 */
#include "services/platform/device/UniClipboard.h"

#include <mutex>

#include "framework/core/log/Log.h"
#include "framework/ui/toast/FloatMessage.h"

namespace Ostra {

AndroidClipBoard::AndroidClipBoard() : cb(kPluginClassName) {}

void AndroidClipBoard::SetText(const std::string& str) { SetText(str, std::string(kCopiedToast)); }

void AndroidClipBoard::SetText(const std::string& str, const std::string& msg) {
    FloatMessage::S().ShowMsg(msg);
    cb.CallStatic("setText", str);
}

std::string AndroidClipBoard::GetText() { return cb.CallStatic<std::string>("getText"); }

namespace {
struct CopyBuffer {
    std::mutex mutex;
    std::string text;
};
// Built on the first call and shared by every EditorClipBoard, so text copied through one instance
// can be read through another.
CopyBuffer& Buffer() {
    static CopyBuffer buffer;
    return buffer;
}
}  // namespace

void EditorClipBoard::SetText(const std::string& str) {
    Log::i("Copied: " + str);
    std::lock_guard lock(Buffer().mutex);
    Buffer().text = str;
}

void EditorClipBoard::SetText(const std::string& str, const std::string& /*msg*/) { SetText(str); }

std::string EditorClipBoard::GetText() {
    std::lock_guard lock(Buffer().mutex);
    // The returned copy is made before the lock is released.
    return Buffer().text;
}

IClipBoard& UniClipboard::Board() {
    // Tested on each call, so use after Reset simply builds a new object.
    if (!_board) _board = std::make_unique<AndroidClipBoard>();
    return *_board;
}

void UniClipboard::SetText(const std::string& str) { Board().SetText(str); }
void UniClipboard::SetText(const std::string& str, const std::string& msg) { Board().SetText(str, msg); }
std::string UniClipboard::GetText() { return Board().GetText(); }
void UniClipboard::Reset() { _board.reset(); }

}  // namespace Ostra
