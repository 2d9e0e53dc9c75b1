#pragma once
// The comic that ends the first-play battle: three skeletal frames play
// their "start" one after another, each fading in as it begins and looping
// "idle" once it has played; any event a frame's animation raises fades in
// that frame's caption. One second of real time after the last "start" the
// panel hides, and once hidden it closes and sends the player home.
//
// What a caller must know: frames and captions are expected transparent in
// the template. A frame that is missing, or whose data has no "start", is
// skipped, so the comic still reaches home.
//
// Template children: "Frames/Frame1".."Frame3", each a SkeletalAnimator with
// the picture's Image, and "Frames/Frame1/Caption".."Frame3/Caption".
// Main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class SkeletalAnimator;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class NewPlayComicPanel : public Ostra::AbstractAnimPanel {
public:
    static constexpr int32_t kFrames = 3;
    static constexpr float kFrameFade = 0.25f;
    static constexpr float kCaptionFade = 0.2f;
    static constexpr float kHold = 1;

    // The frame now playing its "start" (kFrames once all have).
    int32_t playing() const { return m_Playing; }

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnPanelShowComplete() override;
    void OnPanelHideComplete() override;

private:
    // Frame `index`'s fade and "start"; past the last, the hold and the hide.
    void PlayFrame(int32_t index);

    std::vector<Hostrun::Handle<Hostrun::SkeletalAnimator>> m_AnimList;
    std::vector<Hostrun::Handle<Hostrun::UiText>> m_TextList;
    int32_t m_Playing = -1;
};

}  // namespace Tambro::Game
