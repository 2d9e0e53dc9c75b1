#pragma once
// The data library's start sequence. The foundation below reaches this library
// only through hooks, and the hooks are installed here, by a call, so that
// they never depend on which object files the linker keeps.
//
// An application calls Start once before its first frame:
//
//   Ostra::DataLibrary::Start();
//   Hostrun::World world;
//   ...
//
// Without it, StartApp runs no language initialisation (it warns) and the
// duration texts show their keys.
namespace Ostra {

class DataLibrary {
public:
    DataLibrary() = delete;

    // Installs: the language manager's initialisation, which StartApp runs
    // before the start steps; the language table as the source of the
    // duration texts' words. Calling it again changes nothing.
    static void Start();
};

}  // namespace Ostra
