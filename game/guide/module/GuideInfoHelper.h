#pragma once
// Guide positions: an authoring aid that keeps two position texts under a
// name, in "guide_<name>.bin" files that hold plain JSON ({"Position1": ...,
// "Position2": ...}) despite their extension. The authoring copy lives in
// "<data folder>/../GuideInfo/", the shipped one in "GuideInfo/" of the
// installed data, read by relative path (persistent "Res/" first, then the
// package).
//
// What a caller must know: saving and exporting write into the source of the
// installed data, so they work only once SetAuthoringFolders named the
// application's data folder and that source folder (the game's assets/);
// without them they log an error and do nothing. A name holding a path
// separator or ".." is refused, and the export deletes nothing but the
// "GuideInfo/" folder of that source folder. The game never calls any of it.
// Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace Tambro::Game {

struct GuideInfo {
    std::string Position1;
    std::string Position2;
};

class GuideInfoHelper {
public:
    GuideInfoHelper() = delete;

    static constexpr std::string_view kFolder = "GuideInfo";

    // Empty texts forget them.
    static void SetAuthoringFolders(std::string dataFolder, std::string streamingAssetsFolder);

    // "<data folder>/../GuideInfo/guide_<name>.bin", the folder made when
    // missing; empty for a refused name or without a data folder.
    static std::string GetEditorSavePath(std::string_view name);
    // "GuideInfo/guide_<name>.bin", relative to the installed data; empty for
    // a refused name.
    static std::string GetRuntimeSavePath(std::string_view name);
    // To the authoring path, then into the source of the installed data.
    // False (logged) when either write fails or the name is refused.
    static bool SaveGuideInfo(std::string_view name, const GuideInfo& info);
    // From the installed data; none when there is no such file, or it holds
    // no record (logged).
    static std::optional<GuideInfo> GetGuideInfo(std::string_view name);
    // Makes the source's "GuideInfo/" afresh from every file of the authoring
    // folder, then logs "Export Success". A file that holds no record throws
    // std::runtime_error naming it; what was copied before it stays.
    static void ExportAllGuideInfos();

    // Text of a record, and a record of a text (none when it is no record).
    static std::string ToJson(const GuideInfo& info);
    static std::optional<GuideInfo> FromJson(std::string_view text);
};

}  // namespace Tambro::Game
