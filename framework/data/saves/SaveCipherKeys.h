#pragma once
// The key and IV texts of the encrypted save files: settings of the build, the
// same pair for every saved class. A build that has its own pair sets it
// before the first load; every file is read with the pair it was written
// with. The texts are secrets: nothing logs or shows them.
#include <string>
#include <string_view>

namespace Ostra {

class SaveCipherKeys {
public:
    SaveCipherKeys() = delete;

    static const std::string& keyText();
    static const std::string& ivText();
    // Both texts need 10 or more bytes (std::invalid_argument otherwise).
    static void Set(std::string_view keyText, std::string_view ivText);
    // Back to the defaults.
    static void Reset();
};

}  // namespace Ostra
