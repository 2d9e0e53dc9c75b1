#pragma once
// The UI library's start sequence: an application calls it once before its
// first frame (it runs the data library's start first).
//
//   Ostra::UiLibrary::Start();
//
// Without it, templates cannot create the framework's panels and the UI root
// by type name, and re-translating walks every root of the world instead of
// the panel manager's UI root.
namespace Ostra {

class UiLibrary {
public:
    UiLibrary() = delete;

    // Runs DataLibrary::Start; allows the engine's UI behaviours and the
    // framework's (UIRoot, MaskPanel, ExitPanel, LuaPanel, the tween, list, UI
    // kit and panel kit types) in the behaviour registry; points
    // AutoTranslation::ReTranslationAll, the UI kit's camera and canvas lookup
    // and the looping scroll view's cell pool at the UI root.
    // Calling it again changes nothing.
    static void Start();
};

}  // namespace Ostra
