#pragma once
// Floating toasts: a short line of text over every other panel that slides
// from a start to an end position in `animTime` seconds and then fades out in
// as many more. FloatMessage::ShowMsg is the entry point; it opens the toast
// panel (EngineUI::FloatMessagePanel) when none is open, and the panel closes
// itself on the first frame it has nothing left to show.
//
// What a caller must know:
// - Everything runs in real time: toasts move, fade and close at time scale 0.
// - Two toasts start at least `sendOffsetTime` (0.1 s) of real time apart,
//   strictly more. One asked for sooner waits on a stack: waiting toasts
//   start newest first, at most one a frame; a toast asked for once the
//   spacing has passed starts at once, even when others wait.
// - The item pool holds five items; a toast that finds none free is dropped.
//
// Panel template fields: "prefab" (the item template, a path), "root" (where
// items move, a path), "startPos", "endPos", "animTime", "sendOffsetTime".
// Item template: a FloatMessageItem ("text", a path to its UiText), a
// background Image and the UiText. Main thread only.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "framework/core/pools/ScenitPool.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class UiText;
}

namespace Ostra {

// One waiting toast.
struct FloatMsg {
    std::string m_Message;
    const std::string& message() const { return m_Message; }
    void message(std::string text) { m_Message = std::move(text); }
};

class FloatMessageItem : public Hostrun::Behaviour {
public:
    // The size is not used; the panel sizes the item itself.
    void SetFloatMsg(const FloatMsg* record, Hostrun::Vec2 size);

    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Handle<Hostrun::UiText> m_Text;

private:
    std::string m_TextPath;
};

class FloatMessagePanel : public AbstractPanel {
public:
    static constexpr const char* kPoolName = "FloatMessagePool";
    static constexpr int32_t kPoolInitCount = 5;

    FloatMessagePanel() = default;
    // A copy takes the template's settings, nothing of the panel's life.
    FloatMessagePanel(const FloatMessagePanel& other);

    // Nothing for a missing text.
    void ShowMsg(const std::optional<std::string>& text);
    void PlayFloatMessage(const std::string& text);
    // The positions are not used.
    void PlayFloatMessage(const std::string& text, Hostrun::Vec3 from, Hostrun::Vec3 to);
    // The show step; `check` applies the spacing.
    void ShowMsg(FloatMsg record, bool check = true);
    // More than `sendOffsetTime` of real time since the last toast started.
    bool CheckIsShowAble() const;
    // Makes the waiting stack and the item pool, once.
    void InitFloatMessage();

    int32_t sortIndex() const override;
    int32_t animItemCount() const { return m_AnimItemCount; }
    size_t waitingCount() const { return m_MsgList.size(); }
    bool isOpen() const { return m_IsOpen; }

    void OnFrame() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

    Hostrun::Handle<Hostrun::Scenit> m_Prefab;
    Hostrun::Handle<Hostrun::Scenit> m_Root;
    Hostrun::Vec3 m_StartPos, m_EndPos;
    float m_AnimTime = 1;
    float m_SendOffsetTime = 0.1f;

protected:
    void OnUIInit() override;
    void OnOpen() override { m_IsOpen = true; }
    void OnClose() override { m_IsOpen = false; }
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void BeforDestroy() override;

private:
    void Finish(Hostrun::Scenit* item);

    std::vector<FloatMsg> m_MsgList;
    std::unique_ptr<ScenitPool> m_ScenitPool;
    // Real time of the last start; none yet at first.
    double m_LastSendTime = -std::numeric_limits<double>::infinity();
    int32_t m_AnimItemCount = 0;
    bool m_IsOpen = false;
    bool m_IsInit = false;
    Hostrun::Color m_InitColor = Hostrun::Color::White();
    std::string m_PrefabPath, m_RootPath;
};

// The entry point; holds no state.
class FloatMessage : public TSingleton<FloatMessage> {
public:
    // A missing text still opens the panel when none is open (which then
    // closes itself again).
    void ShowMsg(const std::optional<std::string>& text);
    // The same on EngineUI::LightMessagePanel.
    void ShowLightMsg(const std::optional<std::string>& text);

private:
    static void Show(int32_t uiID, const std::optional<std::string>& text);
};

}  // namespace Ostra
