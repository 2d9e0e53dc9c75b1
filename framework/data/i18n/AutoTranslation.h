#pragma once
// Shows the language table's text of a key on a text element, translated when
// the component is created and whenever asked (it does not listen to events).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiText.h"

namespace Ostra {

class AutoTranslation : public Hostrun::Behaviour {
public:
    // The case change after translation.
    enum class TransTxtPostType : int32_t { None = 0, ToUpper = 1, ToLower = 2, Capital1st = 3, Capital1stAny = 4 };

    const std::string& sKey() const { return m_Key; }
    void SetKey(std::string key);
    void SetKeyValue(std::string key, std::vector<Hostrun::Boxed> value);
    // The element to fill; unset, the text element of the same scenit.
    void SetText(Hostrun::UiText* text) { m_Text = text; }
    void SetType(TransTxtPostType type) { m_Type = type; }
    TransTxtPostType type() const { return m_Type; }

    // The key's text, its arguments filled in (a text that does not fit them
    // throws Hostrun::Text::FormatError), the case changed. Without a text
    // element: an error and nothing shown.
    virtual void Translate();
    // Every AutoTranslation under the translation root, inactive ones
    // included; with no root lookup installed, under every root of the loaded
    // scenes. A text that fails is logged and the rest go on.
    static void ReTranslationAll();
    // The UI library installs the panel manager's UI root here (null: none,
    // and nothing is re-translated); null uninstalls.
    using TranslationRootLookup = Hostrun::Scenit* (*)();
    static void SetTranslationRoot(TranslationRootLookup lookup) { s_TranslationRoot = lookup; }

    // The case change alone; ToUpper and ToLower follow the current locale.
    static std::string ChangeCase(std::string text, TransTxtPostType type);

protected:
    void OnCreated() override { Translate(); }

private:
    static inline TranslationRootLookup s_TranslationRoot = nullptr;

    std::string m_Key;
    Hostrun::Handle<Hostrun::UiText> m_Text;
    TransTxtPostType m_Type = TransTxtPostType::None;
    std::optional<std::vector<Hostrun::Boxed>> m_Value;
};

}  // namespace Ostra
