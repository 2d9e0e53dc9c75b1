#pragma once
// A lookup in the scenes kept for the rest of the frame: many elements ask the
// same question every frame (which camera is the main one), and the answer
// only changes between frames as far as they care. It is asked again in a new
// frame, in another world, or once what it found is gone or no longer passes
// `still`. Main thread only.
#include <cstdint>

#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace Ostra {

template <class T>
class FrameCache {
public:
    template <class Find, class Still>
    T* Get(Find&& find, Still&& still) {
        Hostrun::World* world = Hostrun::World::Current();
        if (!world) return nullptr;
        const bool fresh = world == m_World && world->frameCount() == m_Frame && world->inFrame() == m_InFrame;
        T* found = m_Found.get();
        if (!fresh || (m_Found.get_unchecked() && !found) || (found && !still(*found))) {
            m_World = world;
            m_Frame = world->frameCount();
            m_InFrame = world->inFrame();
            m_Found = find();
        }
        return m_Found.get();
    }

private:
    Hostrun::World* m_World = nullptr;
    uint64_t m_Frame = 0;
    bool m_InFrame = false;
    Hostrun::Handle<T> m_Found;
};

}  // namespace Ostra
