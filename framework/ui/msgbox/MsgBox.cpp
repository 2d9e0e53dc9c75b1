/*
 * Opens the one message box panel and fills it from a builder. A builder collects texts, flags and
 * listeners, asks UIMgr for the panel, and copies its settings into it in the open callback. The
 * panel turns its template paths into element handles in OnUIInit, and the setters skip a handle
 * that is empty. A button press ends in Press, which runs the stored listener and then closes the
 * panel, unless m_Shows tells it that a builder has filled the panel again meanwhile.
 */
#include "framework/ui/msgbox/MsgBox.h"

#include "framework/core/app/ERunner.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Ostra {

using Builder = MsgBox::MsgBoxBuilder;

// The builder ----------------------------------------------------------------------

Builder& Builder::SetTitle(std::string title) {
    m_Title = std::move(title);
    return *this;
}
Builder& Builder::SetContext(std::string context) {
    m_Context = std::move(context);
    return *this;
}
Builder& Builder::SetModal(bool modal) {
    m_IsModal = modal;
    return *this;
}
Builder& Builder::SetOkListener(Run<> listener) {
    m_OkListener = std::move(listener);
    return *this;
}
Builder& Builder::SetCancelListener(Run<> listener) {
    m_CancelListener = std::move(listener);
    return *this;
}
Builder& Builder::SetUIStyle(MsgBoxUIStyle style) {
    m_UIStyle = style;
    return *this;
}
Builder& Builder::SetOKButtonTitle(std::string title) {
    m_OKButtonTitle = std::move(title);
    return *this;
}
Builder& Builder::SetCancelButtonTitle(std::string title) {
    m_CancelButtonTitle = std::move(title);
    return *this;
}

// The style outlives a reset, so a later Show without SetUIStyle uses the style of the box before.
void Builder::Reset() {
    m_Title.clear();
    m_Context.clear();
    m_IsModal = false;
    m_OkListener = nullptr;
    m_CancelListener = nullptr;
    m_OKButtonTitle.clear();
    m_CancelButtonTitle.clear();
}

void Builder::Show() {
    UIMgr* mgr = UIMgr::S();
    // Without a manager nothing opens, and even an auto-reset builder keeps its settings.
    if (!mgr) return;
    // The callback may come in a later frame: it keeps the builder alive, or
    // reads a copy made now when nobody shares this one.
    std::shared_ptr<Builder> self = weak_from_this().lock();
    // No shared_ptr owns this builder, so it may be gone when the callback runs. Apply will then
    // work on the copy and reset that one, which is why this builder has to be reset here.
    if (!self) {
        self = std::make_shared<Builder>(*this);
        if (m_AutoReset) Reset();
    }
    mgr->OpenTopPanel(EngineUI::MsgBoxPanel, UIMgr::OpenCallback([self](AbstractPanel* panel) { self->Apply(panel); }),
                      UIMgr::Args{});
}

void Builder::Apply(AbstractPanel* panel) {
    auto* box = dynamic_cast<MsgBoxPanel*>(panel);
    // Another kind of panel under this id takes nothing: the builder keeps its settings and is not
    // reset.
    if (!box) return;
    box->uiStyle(m_UIStyle);
    box->title(m_Title);
    box->context(m_Context);
    box->okListener(m_OkListener);
    box->cancelListener(m_CancelListener);
    box->okButtonTitle(m_OKButtonTitle);
    box->cancelButtonTitle(m_CancelButtonTitle);
    box->hideMask(m_IsModal ? PanelHideMask::UnInteractive : PanelHideMask::None);
    // Raised on every fill, also when the same panel is filled again while open; Press compares it
    // to notice a new box.
    ++box->m_Shows;
    if (m_AutoReset) Reset();
}

void MsgBox::Show(std::string title, std::string context, bool modal, MsgBoxUIStyle style, Run<> okCallback,
                  Run<> cancelCallback, std::string okTitle, std::string cancelTitle) {
    // Sets all that a box takes, so nothing from an earlier call carries over. The builder is held
    // by a shared_ptr, so Builder::Show defers reading it to the callback.
    m_TempBuilder->SetTitle(std::move(title))
        .SetContext(std::move(context))
        .SetModal(modal)
        .SetUIStyle(style)
        .SetOkListener(std::move(okCallback))
        .SetCancelListener(std::move(cancelCallback))
        .SetOKButtonTitle(std::move(okTitle))
        .SetCancelButtonTitle(std::move(cancelTitle))
        .Show();
}

// The panel ------------------------------------------------------------------------

namespace {
// The order ties three things together: kPathFields, the slots of m_Paths and the lookups in
// OnUIInit. kPathCount is 8, the size of m_Paths in the header, so a new entry needs a larger
// array there too.
enum Path { kTitle, kContext, kOk, kCancel, kCenter, kOkText, kCancelText, kCenterText, kPathCount };
constexpr const char* kPathFields[kPathCount] = {"title",        "context",         "okButton",
                                                 "cancelButton", "centerButton",    "okButtonText",
                                                 "cancelButtonText", "centerButtonText"};

void SetText(const Hostrun::Handle<Hostrun::UiText>& label, const std::string& text) {
    if (Hostrun::UiText* t = label.get()) t->SetText(text);
}
// Switches the whole object that carries the element, so its children disappear with it.
template <class T>
void Show(const Hostrun::Handle<T>& element, bool shown) {
    if (T* e = element.get()) e->scenit()->SetActive(shown);
}
}  // namespace

// Listeners, style and show count are left at their defaults: a copy starts with style NONE and
// nothing to run. The copied handles still name the source's elements until RemapReferences maps
// them.
MsgBoxPanel::MsgBoxPanel(const MsgBoxPanel& other)
    : AbstractPanel(other),
      m_Title(other.m_Title),
      m_Context(other.m_Context),
      m_OkButton(other.m_OkButton),
      m_CancelButton(other.m_CancelButton),
      m_CenterButton(other.m_CenterButton),
      m_OkButtonText(other.m_OkButtonText),
      m_CancelButtonText(other.m_CancelButtonText),
      m_CenterButtonText(other.m_CenterButtonText) {
    for (int i = 0; i < kPathCount; ++i) m_Paths[i] = other.m_Paths[i];
}

// Default is 11, that is 1 + 2 + 8. Against ShowTwoButton, 11 & 8 gives 8 and matches; against
// ShowOneButton, 11 & 4 gives 0 and does not.
bool MsgBoxPanel::CheckBit(MsgBoxUIStyle value, MsgBoxUIStyle mask) {
    return CheckBit(static_cast<int32_t>(value), static_cast<int32_t>(mask));
}

void MsgBoxPanel::uiStyle(MsgBoxUIStyle style) {
    // A new panel stores NONE, so a first show with NONE returns here and leaves the template's
    // own arrangement visible.
    if (style == m_UIStyle) return;
    m_UIStyle = style;
    ApplyStyle();
}

void MsgBoxPanel::ApplyStyle() {
    Show(m_Title, CheckEnable(MsgBoxUIStyle::ShowTitle));
    Show(m_Context, CheckEnable(MsgBoxUIStyle::ShowContext));
    // Two buttons win over one: a style with both bits, 4 + 8 = 12, shows OK and Cancel and hides
    // the centre button.
    const bool two = CheckEnable(MsgBoxUIStyle::ShowTwoButton);
    Show(m_OkButton, two);
    Show(m_CancelButton, two);
    Show(m_CenterButton, !two && CheckEnable(MsgBoxUIStyle::ShowOneButton));
}

void MsgBoxPanel::title(const std::string& text) { SetText(m_Title, text); }
void MsgBoxPanel::context(const std::string& text) { SetText(m_Context, text); }

void MsgBoxPanel::okButtonTitle(const std::string& text) {
    const std::string shown = text.empty() ? "OK" : text;
    SetText(m_OkButtonText, shown);
    SetText(m_CenterButtonText, shown);
}

void MsgBoxPanel::cancelButtonTitle(const std::string& text) { SetText(m_CancelButtonText, text.empty() ? "Cancel" : text); }

void MsgBoxPanel::OnUIInit() {
    using Hostrun::Fields::ResolveInto;
    // The handles must be resolved before the click handlers are added below, since a button that
    // is not found gets no handler.
    Hostrun::Scenit* self = scenit();
    ResolveInto(m_Title, self, m_Paths[kTitle]);
    ResolveInto(m_Context, self, m_Paths[kContext]);
    ResolveInto(m_OkButton, self, m_Paths[kOk]);
    ResolveInto(m_CancelButton, self, m_Paths[kCancel]);
    ResolveInto(m_CenterButton, self, m_Paths[kCenter]);
    ResolveInto(m_OkButtonText, self, m_Paths[kOkText]);
    ResolveInto(m_CancelButtonText, self, m_Paths[kCancelText]);
    ResolveInto(m_CenterButtonText, self, m_Paths[kCenterText]);
    using Hostrun::Guarded;
    if (Hostrun::Button* b = m_CancelButton.get()) b->onClick.Add(Guarded(this, &MsgBoxPanel::OnCloseButtonClick));
    if (Hostrun::Button* b = m_OkButton.get()) b->onClick.Add(Guarded(this, &MsgBoxPanel::OnOkButtonClick));
    // The centre button stands in for OK and shares its handler, as it shares its label in
    // okButtonTitle.
    if (Hostrun::Button* b = m_CenterButton.get()) b->onClick.Add(Guarded(this, &MsgBoxPanel::OnOkButtonClick));
}

void MsgBoxPanel::OnClose() {
    m_OkListener = nullptr;
    m_CancelListener = nullptr;
}

// With m_Shows at 1, a listener that fills this panel again raises it to 2, and the close is
// skipped. An empty listener just closes the box.
void MsgBoxPanel::Press(Run<>& listener) {
    // A copy: the listener may show another box, which replaces it.
    const Run<> run = listener;
    const uint32_t shows = m_Shows;
    Hostrun::Handle<MsgBoxPanel> self(this);
    if (run) ERunner::Run(run);
    // The listener may have destroyed the panel, so the handle is tested before the member m_Shows
    // is read.
    if (self && m_Shows == shows) CloseSelfPanel();
}

void MsgBoxPanel::OnOkButtonClick() { Press(m_OkListener); }
void MsgBoxPanel::OnCloseButtonClick() { Press(m_CancelListener); }

void MsgBoxPanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    for (int i = 0; i < kPathCount; ++i) Hostrun::Fields::Read(fields, kPathFields[i], m_Paths[i]);
}

void MsgBoxPanel::RemapReferences(const Hostrun::CloneMap& map) {
    // Two loops, because a braced list needs one element type and the text and button handles
    // differ.
    for (auto* h : {&m_Title, &m_Context, &m_OkButtonText, &m_CancelButtonText, &m_CenterButtonText})
        Hostrun::RemapHandle(*h, map);
    for (auto* h : {&m_OkButton, &m_CancelButton, &m_CenterButton}) Hostrun::RemapHandle(*h, map);
}

}  // namespace Ostra
