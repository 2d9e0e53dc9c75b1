#pragma once
// From the cells of the guide tables to objects and parameter arrays
// (tables/TDGuide.h gives the syntax). Each load makes fresh objects; nothing
// is shared between rows.
#include <optional>
#include <string_view>
#include <vector>

#include "framework/guide/engine/GuideInterfaces.h"

namespace Ostra {

class GuideConfigParamProcess {
public:
    GuideConfigParamProcess() = delete;

    // "a,#1,b" to its values: without common parameters the texts as they
    // are; with them, "#n" becomes common entry n (a text or a runtime
    // parameter) and every other text stays. A reference outside the common
    // entries, or whose index is no decimal number, stays empty, with the
    // warning "Invalid Param For Process:" and the whole text. An empty text
    // gives no array.
    static std::optional<ParamArray> ProcessParam(std::string_view paramMsg, const ParamArray* commonParams);
};

class GuideCells {
public:
    GuideCells() = delete;

    // One list entry: the class name and, when the entry has a ':', the
    // parameter text up to a second ':' (anything after it is ignored).
    struct Entry {
        std::string_view name;
        std::optional<std::string_view> param;
    };
    static Entry SplitEntry(std::string_view entry);
    // `text` cut at every `separator`, empty pieces kept.
    static std::vector<std::string_view> Split(std::string_view text, char separator);

    // The CommonParam cell: one element per ';' entry. An entry with a ':' is
    // a runtime parameter made by class name, given the values of its text
    // (which may refer to the entries before it); one that cannot be made
    // logs `failText` with the name and stays empty. Other entries are texts.
    static ParamArray LoadCommonParams(std::string_view cell, std::string_view failText);

    // The array the engine hands to SetParam (null for no array).
    static const ParamArray* Ptr(const std::optional<ParamArray>& params) { return params ? &*params : nullptr; }
};

}  // namespace Ostra
