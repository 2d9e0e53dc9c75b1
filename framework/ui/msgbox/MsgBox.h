#pragma once
// Message boxes: a dialog with an optional title, an optional body and either
// one centred button or an OK and a Cancel button, opened in the Top range
// through a builder:
//
//   MsgBox::S().Show("Sell?", "For 100 coins", true, MsgBoxUIStyle::Default, onYes);
//   auto box = MsgBox::CreateBuilder();   // keeps its settings between shows
//   box->SetContext("Saved").SetUIStyle(MsgBoxUIStyle::S_Context_OK).Show();
//
// What a caller must know: the box is one panel (EngineUI::MsgBoxPanel, a
// singleton): showing again while it is open replaces its texts and
// listeners. The builder is read when the panel arrives, not at Show; a
// modal box leaves the panels below visible but not interactive. The pressed
// button's listener runs (guarded) before the box closes, and closing forgets
// both listeners; a listener that shows another box keeps the panel open for
// it.
//
// Panel template fields: "title", "context", "okButton", "cancelButton",
// "centerButton", "okButtonText", "cancelButtonText", "centerButtonText"
// (paths). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/app/Singleton.h"
#include "framework/core/events/Run.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class UiText;
}  // namespace Hostrun

namespace Ostra {

// What a box shows (bit flags).
enum class MsgBoxUIStyle : int32_t {
    NONE = 0,
    ShowTitle = 1,
    ShowContext = 2,
    ShowOneButton = 4,
    ShowTwoButton = 8,
    S_Title_Ok = 5,
    S_Context_OK = 6,
    S_Title_Context_OK = 7,
    S_Title_YesNo = 9,
    S_Context_YesNo = 10,
    Default = 11,
};

class MsgBoxPanel;

class MsgBox : public TSingleton<MsgBox> {
public:
    class MsgBoxBuilder : public std::enable_shared_from_this<MsgBoxBuilder> {
    public:
        explicit MsgBoxBuilder(bool autoReset = false) : m_AutoReset(autoReset) {}

        MsgBoxBuilder& SetTitle(std::string title);
        MsgBoxBuilder& SetContext(std::string context);
        MsgBoxBuilder& SetModal(bool modal);
        MsgBoxBuilder& SetOkListener(Run<> listener);
        MsgBoxBuilder& SetCancelListener(Run<> listener);
        MsgBoxBuilder& SetUIStyle(MsgBoxUIStyle style);
        MsgBoxBuilder& SetOKButtonTitle(std::string title);
        MsgBoxBuilder& SetCancelButtonTitle(std::string title);
        // Forgets everything but the style.
        void Reset();
        // Opens the box; an auto-reset builder forgets its settings once the
        // panel took them. A builder held by a shared_ptr is read when the
        // panel arrives; any other is read now.
        void Show();

        const std::string& title() const { return m_Title; }
        const std::string& context() const { return m_Context; }
        bool isModal() const { return m_IsModal; }
        MsgBoxUIStyle uiStyle() const { return m_UIStyle; }
        bool autoReset() const { return m_AutoReset; }
        bool hasOkListener() const { return static_cast<bool>(m_OkListener); }
        bool hasCancelListener() const { return static_cast<bool>(m_CancelListener); }

    private:
        // The panel's callback: fills it when it is a message box.
        void Apply(AbstractPanel* panel);

        std::string m_Title;
        std::string m_Context;
        bool m_IsModal = false;
        Run<> m_OkListener;
        Run<> m_CancelListener;
        MsgBoxUIStyle m_UIStyle = MsgBoxUIStyle::NONE;
        std::string m_OKButtonTitle;
        std::string m_CancelButtonTitle;
        bool m_AutoReset;
    };

    MsgBox() : m_TempBuilder(std::make_shared<MsgBoxBuilder>(true)) {}

    void Show(std::string title, std::string context, bool modal, MsgBoxUIStyle style = MsgBoxUIStyle::Default,
              Run<> okCallback = nullptr, Run<> cancelCallback = nullptr, std::string okTitle = {},
              std::string cancelTitle = {});
    // A builder without auto-reset.
    static std::shared_ptr<MsgBoxBuilder> CreateBuilder() { return std::make_shared<MsgBoxBuilder>(false); }
    // The singleton's own (auto-reset) builder.
    MsgBoxBuilder& tempBuilder() { return *m_TempBuilder; }

private:
    std::shared_ptr<MsgBoxBuilder> m_TempBuilder;
};

class MsgBoxPanel : public AbstractPanel {
public:
    MsgBoxPanel() = default;
    MsgBoxPanel(const MsgBoxPanel& other);

    MsgBoxUIStyle uiStyle() const { return m_UIStyle; }
    // Re-applied only when it differs from the stored style.
    void uiStyle(MsgBoxUIStyle style);
    void title(const std::string& text);
    void context(const std::string& text);
    // An empty title becomes "OK" (both the OK and the centre button).
    void okButtonTitle(const std::string& text);
    // An empty title becomes "Cancel".
    void cancelButtonTitle(const std::string& text);
    void okListener(Run<> listener) { m_OkListener = std::move(listener); }
    void cancelListener(Run<> listener) { m_CancelListener = std::move(listener); }

    // Every bit of `mask` set in the panel's style (in `value`).
    bool CheckEnable(MsgBoxUIStyle mask) const { return CheckBit(m_UIStyle, mask); }
    static bool CheckBit(MsgBoxUIStyle value, MsgBoxUIStyle mask);
    static bool CheckBit(int32_t value, int32_t mask) { return (value & mask) == mask; }

    void OnOkButtonClick();
    void OnCloseButtonClick();

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Handle<Hostrun::UiText> m_Title, m_Context;
    Hostrun::Handle<Hostrun::Button> m_OkButton, m_CancelButton, m_CenterButton;
    Hostrun::Handle<Hostrun::UiText> m_OkButtonText, m_CancelButtonText, m_CenterButtonText;

protected:
    void OnUIInit() override;
    void OnClose() override;

private:
    friend class MsgBox::MsgBoxBuilder;
    void ApplyStyle();
    void Press(Run<>& listener);

    Run<> m_OkListener, m_CancelListener;
    // Counts the builders that filled the panel, so a listener that shows the
    // next box does not close it.
    uint32_t m_Shows = 0;
    MsgBoxUIStyle m_UIStyle = MsgBoxUIStyle::NONE;
    std::string m_Paths[8];
};

}  // namespace Ostra
