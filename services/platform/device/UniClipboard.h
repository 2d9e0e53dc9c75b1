#pragma once
// Copy and paste of text. UniClipboard is the entry point; it makes the
// Android clipboard (the plugin "jp.ne.donuts.uniclipboard.Clipboard" over
// the Java bridge) on first use. Java failures reach the caller as the
// bridge's JavaException. Main thread only (the copy shows a toast).
#include <memory>
#include <string>
#include <string_view>

#include "platform/java/Java.h"

namespace Ostra {

class IClipBoard {
public:
    virtual ~IClipBoard() = default;
    virtual void SetText(const std::string& str) = 0;
    // Copies and shows `msg` as the toast.
    virtual void SetText(const std::string& str, const std::string& msg) = 0;
    virtual std::string GetText() = 0;
};

class AndroidClipBoard : public IClipBoard {
public:
    static constexpr std::string_view kPluginClassName = "jp.ne.donuts.uniclipboard.Clipboard";
    static constexpr std::string_view kCopiedToast = "已复制";

    AndroidClipBoard();
    // The toast "已复制", then the plugin's setText.
    void SetText(const std::string& str) override;
    void SetText(const std::string& str, const std::string& msg) override;
    std::string GetText() override;

private:
    Hostrun::JavaClass cb;
};

// The development platform's: logs "Copied: " + the text and keeps it in
// the process's copy buffer (no toast).
class EditorClipBoard : public IClipBoard {
public:
    void SetText(const std::string& str) override;
    void SetText(const std::string& str, const std::string& msg) override;
    std::string GetText() override;
};

class UniClipboard {
public:
    UniClipboard() = delete;

    static void SetText(const std::string& str);
    static void SetText(const std::string& str, const std::string& msg);
    static std::string GetText();

    // Forgets the clipboard object; the next call makes a new one.
    static void Reset();

private:
    static IClipBoard& Board();
    static inline std::unique_ptr<IClipBoard> _board;
};

}  // namespace Ostra
