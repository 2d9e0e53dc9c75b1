/*
 * Looks up a key's text in the language table, fills in its arguments, changes its case and puts
 * it on a text element. SetKey, SetKeyValue and creation of the component all end in Translate,
 * and ReTranslationAll runs it again for many components after a language switch. Case changes
 * work on whole UTF-8 characters through Decode and Encode, so multi-byte letters are not split.
 */
#include "framework/data/i18n/AutoTranslation.h"

#include <cwctype>

#include "framework/core/log/Log.h"
#include "platform/scene/Scenit.h"
#include "framework/data/i18n/TDLanguage.h"
#include "platform/text/Text.h"
#include "platform/scene/World.h"

namespace Ostra {

namespace {

// One UTF-8 character: its code point and byte length; an invalid sequence
// is one byte that passes unchanged (code point -1).
std::pair<int32_t, size_t> Decode(std::string_view s, size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    // The lead byte gives the length; 0 marks a byte that cannot start a character, such as a
    // stray continuation byte.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 1) return {b, 1};
    if (len == 0 || at + len > s.size()) return {-1, 1};
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For C3 A9, 0xC3 gives 3, and adding six bits from 0xA9 gives 0xE9.
    int32_t cp = b & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        const auto c = static_cast<unsigned char>(s[at + i]);
        // Only one byte is given up, so decoding can pick up again at the very next one.
        if ((c >> 6) != 0x2) return {-1, 1};
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, len};
}

// Reverses Decode: 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void Encode(std::string& out, int32_t cp) {
    const auto u = static_cast<uint32_t>(cp);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// The first `limit` characters through `map`, the rest copied.
template <class Map>
std::string MapCharacters(std::string_view s, size_t limit, Map map) {
    std::string out;
    out.reserve(s.size());
    size_t at = 0;
    for (size_t n = 0; at < s.size() && n < limit; ++n) {
        auto [cp, len] = Decode(s, at);
        // An invalid byte counts towards the limit, so with a limit of 1 a broken first byte
        // leaves the whole text unchanged.
        if (cp < 0) out.append(s.substr(at, len));
        else Encode(out, static_cast<int32_t>(map(static_cast<wint_t>(cp))));
        at += len;
    }
    out.append(s.substr(at));
    return out;
}

}  // namespace

std::string AutoTranslation::ChangeCase(std::string text, TransTxtPostType type) {
    switch (type) {
        case TransTxtPostType::ToUpper: return MapCharacters(text, SIZE_MAX, [](wint_t c) { return std::towupper(c); });
        case TransTxtPostType::ToLower: return MapCharacters(text, SIZE_MAX, [](wint_t c) { return std::towlower(c); });
        case TransTxtPostType::Capital1st: return MapCharacters(text, 1, [](wint_t c) { return std::towupper(c); });
        case TransTxtPostType::Capital1stAny:
            // Handles only a to z and ignores the locale, unlike Capital1st, which also passes
            // other first characters to towupper.
            if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
            return text;
        case TransTxtPostType::None: break;
    }
    return text;
}

void AutoTranslation::SetKey(std::string key) {
    m_Key = std::move(key);
    Translate();
}

void AutoTranslation::SetKeyValue(std::string key, std::vector<Hostrun::Boxed> value) {
    m_Key = std::move(key);
    // The arguments are kept so that a later Translate can fill them into the text of another
    // language.
    m_Value = std::move(value);
    Translate();
}

void AutoTranslation::Translate() {
    // A found element is remembered; after a failure the next Translate searches again.
    if (!m_Text) m_Text = scenit()->GetBehaviour<Hostrun::UiText>();
    if (!m_Text) {
        Log::e("Not Find Text Componment On:{0}", scenit()->name());
        return;
    }
    std::string text = TDLanguageTable::Get(m_Key);
    // Without arguments the text skips Format, so any placeholders in it are shown as they stand.
    if (m_Value) text = Hostrun::Text::Format(text, *m_Value);
    // The case changes after formatting, so it affects the filled-in arguments too.
    m_Text->SetText(ChangeCase(std::move(text), m_Type));
}

void AutoTranslation::ReTranslationAll() {
    Hostrun::World* world = Hostrun::World::Current();
    if (!world) return;
    std::vector<AutoTranslation*> all;
    // An installed lookup that returns null leaves the list empty; the world's roots are not used
    // instead.
    if (s_TranslationRoot) {
        if (Hostrun::Scenit* root = s_TranslationRoot()) all = root->GetBehavioursInChildren<AutoTranslation>(true);
    } else {
        for (const auto& root : world->roots())
            for (AutoTranslation* t : root->GetBehavioursInChildren<AutoTranslation>(true)) all.push_back(t);
    }
    // One text that does not fit its arguments must not leave the others in
    // the old language, nor stop the caller's switch.
    for (AutoTranslation* t : all) {
        try {
            t->Translate();
        } catch (const std::exception& e) {
            Log::e("Translation of {0} on {1} failed: {2}", t->m_Key, t->scenit()->name(), e.what());
        }
    }
}

}  // namespace Ostra
