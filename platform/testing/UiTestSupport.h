#pragma once
// Test support for the UI tests: a world with a screen of a chosen size,
// builders of canvases and rectangles, the test font, and a scripted pointer
// that goes through the world's input like the window's events do.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/device/Screen.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Hostrun::Testing {

// The font the build copies into the package, adopted by the current world.
inline Font* TestFont() {
#ifdef HOSTRUN_TEST_FONT
    std::ifstream in(HOSTRUN_TEST_FONT, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    auto font = Font::FromBytes(bytes.str(), &error);
    if (!font) throw std::runtime_error(std::string("test font ") + HOSTRUN_TEST_FONT + ": " + error);
    return static_cast<Font*>(Assets::Adopt(std::move(font)));
#else
    throw std::runtime_error("no test font");
#endif
}

class UiWorld {
public:
    explicit UiWorld(int width = 1080, int height = 1920) { Screen::SetSize(width, height); }

    // A root canvas over the screen with a raycaster.
    Canvas* AddCanvas(const char* name, int sortingOrder = 0) {
        Scenit* s = Scenit::Create(name);
        s->AddBehaviour<RectTransform>();
        Canvas* c = s->AddBehaviour<Canvas>();
        c->SetSortingOrder(sortingOrder);
        s->AddBehaviour<GraphicRaycaster>();
        return c;
    }
    // A rectangle of `size` centred `at` from its parent's centre.
    static RectTransform* AddRect(const char* name, Scenit* parent, Vec2 size, Vec2 at = {}) {
        Scenit* s = Scenit::Create(name, parent);
        RectTransform* r = s->AddBehaviour<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        return r;
    }
    PointerRouter* AddRouter() {
        if (!router_) router_ = Scenit::Create("PointerRouter")->AddBehaviour<PointerRouter>();
        return router_;
    }

    // One frame of 1/60 s.
    void Frame() { world.Step(1.0 / 60); }
    // A tap: press and release over `at`, each shown in its own frame.
    void Tap(Vec2 at) {
        world.input().MouseDown(at);
        Frame();
        world.input().MouseUp(at);
        Frame();
    }

    World world;

private:
    PointerRouter* router_ = nullptr;
};

}  // namespace Hostrun::Testing
