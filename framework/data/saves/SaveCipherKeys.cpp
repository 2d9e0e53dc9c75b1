/*
 * Keeps the pair in one function-local static, created with the defaults on first use; returned
 * references show later changes.
 */
#include "framework/data/saves/SaveCipherKeys.h"

#include <stdexcept>

namespace Ostra {

namespace {
constexpr std::string_view kDefaultKey = "tomaplirgub";
constexpr std::string_view kDefaultIv = "hebrolantiq";

struct Keys {
    std::string key{kDefaultKey};
    std::string iv{kDefaultIv};
};
Keys& keys() {
    static Keys k;
    return k;
}
}  // namespace

const std::string& SaveCipherKeys::keyText() { return keys().key; }
const std::string& SaveCipherKeys::ivText() { return keys().iv; }

void SaveCipherKeys::Set(std::string_view keyText, std::string_view ivText) {
    // The cipher derives its key from the text's Base64 form, which needs
    // 16 characters.
    if (keyText.size() < 10) throw std::invalid_argument("keyText: needs 10 or more bytes");
    // Ten bytes make 16 Base64 characters, nine only 12. Both checks precede the assignments, so a
    // rejected call changes neither text.
    if (ivText.size() < 10) throw std::invalid_argument("ivText: needs 10 or more bytes");
    keys().key = keyText;
    keys().iv = ivText;
}

void SaveCipherKeys::Reset() { keys() = Keys{}; }

}  // namespace Ostra
