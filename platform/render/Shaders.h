#pragma once
// The engine's shaders: the renderer's draw modes under fixed names, the
// built-in shaders that a lookup by name finds. They are always supported.
//
//   "Hostrun/Sprite"        world sprites and particles (the default there)
//   "Hostrun/UI"            canvas graphics (the default there)
//   "Hostrun/Additive"      adds its colour to what is below
//   "Hostrun/Greyscale"     the picture's luminance, then tinted
//   "Hostrun/CircleReveal"  covers the graphic's rectangle but for a circle
//                           around its centre, radius "_Radium" times the
//                           rectangle's diagonal (0.5 or more shows all of
//                           what is below, 0 or less covers it whole)
//   "Hostrun/ClipRect"      draws only inside the world rectangle "_MinX",
//                           "_MinY", "_MaxX", "_MaxY" (on a canvas over the
//                           screen, world units are pixels)
//   "Hostrun/Surface"       blended by the integers "_SrcBlend" and
//                           "_DstBlend" (0 zero, 1 one, 5 source alpha, 10
//                           one minus source alpha): (1, 0) replaces, (1, 1)
//                           and (5, 1) add, any other pair blends by alpha
//   "Hostrun/Cutout"        covers the graphic's rectangle but for a hole
//                           given in viewport fractions of the camera that
//                           draws it (of the screen on an overlay canvas):
//                           centre "_CenterX", "_CenterY", half extents
//                           "_Width", "_Height", the integer "_Shape" (0 no
//                           hole, 1 rectangle, 2 ellipse, 3 rectangle with
//                           round corners of radius "_Radium", as a fraction
//                           of the width, made round on the screen by
//                           "_Radio", the height over the width); with
//                           "_CheckEdge" above 0 the hole lies only inside the
//                           rectangle "_Edge" (x0, y0, x1, y1). The cover is
//                           the rectangle the graphic spans on the target.
// Every one tints by the material's "_Color" when it has one.
#include <span>
#include <string_view>

#include "platform/render/Render.h"

namespace Hostrun {

struct Shaders {
    static constexpr std::string_view kSprite = "Hostrun/Sprite";
    static constexpr std::string_view kUi = "Hostrun/UI";
    static constexpr std::string_view kAdditive = "Hostrun/Additive";
    static constexpr std::string_view kGreyscale = "Hostrun/Greyscale";
    static constexpr std::string_view kCircleReveal = "Hostrun/CircleReveal";
    static constexpr std::string_view kClipRect = "Hostrun/ClipRect";
    static constexpr std::string_view kSurface = "Hostrun/Surface";
    static constexpr std::string_view kCutout = "Hostrun/Cutout";

    // The built-in shader of that name, or null.
    static const Shader* Find(std::string_view name);
    static std::span<const Shader> All();
};

}  // namespace Hostrun
