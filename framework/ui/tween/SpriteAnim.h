#pragma once
// A frame-by-frame animation of a sprite renderer: the sprites load by
// resource name through the component's own loader, and a repeating game-time
// timer shows the next one every `m_Duration` seconds.
//
// What a caller must know: the frame index is not reset when the names
// change, so the first frame shown is the one after the current index (three
// fresh sprites show 1, 2, 0, 1, ...). A name that does not load leaves a
// gap: the renderer shows no sprite for that frame. The loader and the timer
// go with the object.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Ostra {

class ResLoader;

class SpriteAnim : public Hostrun::Behaviour {
public:
    SpriteAnim() = default;
    // A copy loads its own sprites and runs its own timer.
    SpriteAnim(const SpriteAnim& other);

    // Seconds a frame.
    float m_Duration = 1;

    const std::vector<std::string>& spriteNames() const { return m_SpritesNames; }
    // Loads them and starts over (see UpdateSprites).
    void spriteNames(std::vector<std::string> names);
    // The renderer it drives: the one on its own object unless set.
    Hostrun::SpriteRenderer* targetImage();
    void SetTargetImage(Hostrun::SpriteRenderer* target) { m_TargetImage = target; }

    // Lets go of the previous sprites and timer, loads the names, shows the
    // next frame at once and starts the timer. Nothing without a renderer or
    // names.
    void UpdateSprites();

    const std::vector<Hostrun::Sprite*>& sprites() const { return m_SpritesArray; }
    int32_t currentIndex() const { return m_CurrentIndex; }
    int32_t timerID() const { return m_TimerID; }

    void OnCreated() override;
    void OnDestroyed() override;
    // Fields: "spriteNames" (texts), "duration".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    void NextFrame();
    void Release();

    Hostrun::Handle<Hostrun::SpriteRenderer> m_TargetImage;
    std::vector<std::string> m_SpritesNames;
    std::vector<Hostrun::Sprite*> m_SpritesArray;
    int32_t m_TimerID = 0;
    int32_t m_CurrentIndex = 0;
    ResLoader* m_ResLoader = nullptr;
};

}  // namespace Ostra
