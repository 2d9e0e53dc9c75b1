/*
 * Parses the text cells of the guide tables: ';' separates entries, ':' splits a name from its
 * parameter text, and ',' separates values, of which "#n" points into the common entries.
 * LoadCommonParams builds that common array, and ProcessParam resolves references against it, even
 * while it is still being filled. A bad reference or an unknown name is logged and leaves an empty
 * slot, so the positions of the other values do not shift.
 */
#include "framework/guide/engine/GuideCells.h"

#include <string>

#include "framework/guide/engine/GuideFactories.h"
#include "framework/core/log/Log.h"
#include "platform/text/Text.h"

namespace Ostra {

std::optional<ParamArray> GuideConfigParamProcess::ProcessParam(std::string_view paramMsg,
                                                                const ParamArray* commonParams) {
    if (paramMsg.empty()) return std::nullopt;
    const std::vector<std::string_view> texts = GuideCells::Split(paramMsg, ',');
    ParamArray out;
    out.reserve(texts.size());
    for (std::string_view text : texts) {
        if (!commonParams || !text.starts_with('#')) {
            out.emplace_back(text);
            continue;
        }
        int64_t n = -1;
        const std::string_view digits = text.substr(1);
        // Only digits may follow the '#', so "#-1" and a bare "#" are refused before any parsing.
        const bool decimal = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos &&
                             Hostrun::Text::TryParseInt64(digits, n);
        if (!decimal || n < 0 || static_cast<uint64_t>(n) >= commonParams->size()) {
            Log::w("Invalid Param For Process:" + std::string(paramMsg));
            out.emplace_back();
            continue;
        }
        out.push_back((*commonParams)[static_cast<size_t>(n)]);
    }
    return out;
}

std::vector<std::string_view> GuideCells::Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest is added even when it is empty: "a,b," gives "a", "b" and "", and an empty
            // text gives one empty piece.
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The returned views point into the caller's text and must not outlive it.
GuideCells::Entry GuideCells::SplitEntry(std::string_view entry) {
    const size_t first = entry.find(':');
    if (first == std::string_view::npos) return {entry, std::nullopt};
    std::string_view rest = entry.substr(first + 1);
    // Without a second ':' find gives npos, and substr then takes the whole rest.
    return {entry.substr(0, first), rest.substr(0, rest.find(':'))};
}

ParamArray GuideCells::LoadCommonParams(std::string_view cell, std::string_view failText) {
    const std::vector<std::string_view> entries = Split(cell, ';');
    // Sized first: a runtime parameter's references see the entries before
    // it and empty slots after it.
    ParamArray common(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].find(':') == std::string_view::npos) {
            common[i] = Hostrun::Boxed(entries[i]);
            continue;
        }
        const Entry e = SplitEntry(entries[i]);
        std::shared_ptr<IRuntimeParam> param = RuntimeParamFactory::S().Create(e.name);
        if (!param) {
            Log::e(std::string(failText) + std::string(e.name));
            continue;
        }
        if (e.param) {
            // A reference to this entry or a later one is within the range, so it gives an empty
            // value without a warning.
            const std::optional<ParamArray> values = GuideConfigParamProcess::ProcessParam(*e.param, &common);
            param->SetParam(Ptr(values));
        }
        common[i] = BoxParam(std::move(param));
    }
    return common;
}

}  // namespace Ostra
