#pragma once
// A saved text that may be absent, written as JSON null: the save record's
// texts that a fresh record has not set yet ("lastSignDateString":null).
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/data/saves/SaveJson.h"

namespace Tambro::Game {

class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::string text) : m_Text(std::move(text)) {}
    OptionalText(const char* text) : m_Text(std::string(text)) {}

    bool has_value() const { return m_Text.has_value(); }
    // Absent and "" alike.
    bool empty() const { return !m_Text || m_Text->empty(); }
    // "" when absent.
    std::string_view view() const { return m_Text ? std::string_view(*m_Text) : std::string_view(); }
    void reset() { m_Text.reset(); }

    friend bool operator==(const OptionalText&, const OptionalText&) = default;

    friend void SaveWrite(Ostra::SaveWriter& w, const OptionalText& t) {
        if (t.m_Text) w.String(*t.m_Text);
        else w.Null();
    }
    friend void SaveRead(Ostra::SaveReader& r, OptionalText& t) {
        if (r.Peek() == Ostra::SaveReader::Kind::Null) {
            r.SkipValue();
            t.m_Text.reset();
        } else {
            t.m_Text = r.ReadString();
        }
    }

private:
    std::optional<std::string> m_Text;
};

}  // namespace Tambro::Game
