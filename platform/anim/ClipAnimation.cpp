#include "platform/anim/ClipAnimation.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace Hostrun {

const AnimationClip* ClipAnimation::GetClip(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipAnimation::Play() { return Play(defaultClip_); }

bool ClipAnimation::Play(std::string_view name) {
    const AnimationClip* c = GetClip(name);
    if (!c) return false;
    playing_ = c->name;
    World* w = World::Current();
    startedAt_ = w ? w->time() : 0;
    return true;
}

bool ClipAnimation::isPlaying() const {
    const AnimationClip* c = GetClip(playing_);
    if (!c) return false;
    if (c->loop) return true;
    World* w = World::Current();
    return w && w->time() - startedAt_ < c->length;
}

bool ClipAnimation::IsPlaying(std::string_view name) const { return playing_ == name && isPlaying(); }

void ClipAnimation::OnEnabled() {
    if (playAutomatically) Play();
}

void ClipAnimation::OnDisabled() { Stop(); }

void ClipAnimation::Read(const nlohmann::json& j) {
    Fields::Read(j, "playAutomatically", playAutomatically);
    Fields::Read(j, "clip", defaultClip_);
    auto it = j.find("clips");
    if (it == j.end()) return;
    if (!it->is_array()) throw std::runtime_error("\"clips\": expected a list of clips");
    clips.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& c = (*it)[i];
        if (!c.is_object()) throw std::runtime_error("\"clips\"[" + std::to_string(i) + "]: expected an object");
        AnimationClip clip;
        try {
            Fields::Read(c, "name", clip.name);
            Fields::Read(c, "length", clip.length);
            Fields::Read(c, "loop", clip.loop);
        } catch (const std::exception& e) {
            throw std::runtime_error("\"clips\"[" + std::to_string(i) + "]: " + e.what());
        }
        clips.push_back(std::move(clip));
    }
}

}  // namespace Hostrun
