#include "render/Screen.h"

#include <algorithm>

#include "scene/World.h"

namespace Hostrun {

namespace {
// One per world, so that a size set by one test never reaches the next.
struct ScreenState : WorldService {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

ScreenState* State() {
    World* w = World::Current();
    return w ? &w->Service<ScreenState>() : nullptr;
}
}  // namespace

int Screen::width() {
    ScreenState* s = State();
    return s ? s->width : kDefaultWidth;
}

int Screen::height() {
    ScreenState* s = State();
    return s ? s->height : kDefaultHeight;
}

void Screen::SetSize(int width, int height) {
    if (ScreenState* s = State()) {
        s->width = std::max(1, width);
        s->height = std::max(1, height);
    }
}

}  // namespace Hostrun
