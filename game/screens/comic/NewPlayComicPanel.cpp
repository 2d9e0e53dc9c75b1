/*
 * Plays the comic's frames one after another and then leads to the home scene. Opening hooks each
 * caption to its frame's animation events, and the end of the show animation starts frame 0. From
 * there PlayFrame chains itself: each finished "start" animation calls it with the next index
 * until no frame is left. It then holds for a while and hides the panel, whose closing changes the
 * scene.
 */
#include "game/screens/comic/NewPlayComicPanel.h"

#include <string>

#include "framework/core/time/CustomExtensionsTime.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "game/screens/common/ScreenParts.h"
#include "platform/anim/Skeletal.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"

namespace Tambro::Game {

namespace {
constexpr int kTrack = 0;
}

void NewPlayComicPanel::OnUIInit() {
    AbstractAnimPanel::OnUIInit();
    // The template counts from 1 and the lists from 0, so index 0 is "Frame1". An entry is added
    // even for a missing part, which keeps both lists aligned.
    for (int32_t i = 1; i <= kFrames; ++i) {
        const std::string frame = "Frames/Frame" + std::to_string(i);
        m_AnimList.emplace_back(ScreenParts::Part<Hostrun::SkeletalAnimator>(scenit(), frame));
        m_TextList.emplace_back(ScreenParts::Part<Hostrun::UiText>(scenit(), frame + "/Caption"));
    }
}

void NewPlayComicPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    AbstractAnimPanel::OnPanelOpen(args);
    for (size_t i = 0; i < m_AnimList.size(); ++i) {
        Hostrun::SkeletalAnimator* frame = m_AnimList[i].get();
        if (!frame) continue;
        // Any event of the skeleton brings up the caption; its name is not checked. Hooked on
        // opening, before PlayFrame starts an animation, so no event is missed.
        frame->onEvent.Add([caption = m_TextList[i]](Hostrun::SkeletalEntry&, const Hostrun::SkeletalEvent&) {
            if (Hostrun::UiText* text = caption.get()) Hostrun::Tweens::Fade(*text, 1, kCaptionFade);
        });
    }
}

void NewPlayComicPanel::OnPanelShowComplete() {
    AbstractAnimPanel::OnPanelShowComplete();
    PlayFrame(0);
}

void NewPlayComicPanel::PlayFrame(int32_t index) {
    m_Playing = index;
    if (index >= kFrames) {
        Ostra::CustomExtensions::CallWithDelay(this, Hostrun::Guarded(this, &AbstractAnimPanel::HideSelfWithAnim), kHold);
        return;
    }
    Hostrun::SkeletalAnimator* frame =
        static_cast<size_t>(index) < m_AnimList.size() ? m_AnimList[static_cast<size_t>(index)].get() : nullptr;
    Hostrun::SkeletalEntry* start = frame ? frame->SetAnimation(kTrack, "start", false) : nullptr;
    // A frame that cannot play is skipped at once, as no completion would ever come to move the
    // comic on.
    if (!start) {
        PlayFrame(index + 1);
        return;
    }
    Hostrun::Tweens::Fade(*frame, 1, kFrameFade);
    if (auto* picture = frame->scenit()->GetBehaviour<Hostrun::Image>()) Hostrun::Tweens::Fade(*picture, 1, kFrameFade);
    // Hooked to the entry of "start" and not to the animator, so the looping "idle" that follows
    // does not advance the comic again.
    start->onComplete.Add(Hostrun::Guarded(this, [index, animator = Hostrun::Handle<Hostrun::SkeletalAnimator>(frame)](
                                                     NewPlayComicPanel& panel, Hostrun::SkeletalEntry&) {
        if (Hostrun::SkeletalAnimator* played = animator.get()) played->SetAnimation(kTrack, "idle", true);
        panel.PlayFrame(index + 1);
    }));
}

void NewPlayComicPanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    CloseSelfPanel();
    SceneLogicMgr::S()->ChangeScene(SceneEnum::Home);
}

}  // namespace Tambro::Game
