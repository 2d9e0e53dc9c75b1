#pragma once
// The guide library's start sequence: an application that uses the guide
// engine calls it once before its first frame (it runs the UI library's start
// first).
//
//   Ostra::GuideLibrary::Start();
//
// Without it, the hand and mask panel templates ("Guide/GuideHandPanel",
// "Guide/HighlightMaskPanel") cannot create their panels by type name.
namespace Ostra {

class GuideLibrary {
public:
    GuideLibrary() = delete;

    // Runs UiLibrary::Start, allows the engine's renderer types (the mask's
    // material among them) and GuideHandPanel, HighlightMaskPanel and
    // GuideHighlightMask in the behaviour registry. Calling it again changes
    // nothing.
    static void Start();
};

}  // namespace Ostra
