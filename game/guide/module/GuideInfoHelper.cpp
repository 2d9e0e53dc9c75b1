/*
 * Turns a pair of position texts into JSON and back, and keeps them in an authoring folder and a
 * shipped one. Saving writes the same text to both; reading takes only the shipped copy, through
 * the file manager and a relative path; exporting rebuilds the shipped folder from the authoring
 * files, parsing each one first. The two folder texts are shared static state, and
 * SetAuthoringFolders must fill them before a save or an export. Names pass one check before they
 * become part of a path.
 */
#include "game/guide/module/GuideInfoHelper.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "framework/core/files/FileMgr.h"
#include "framework/core/log/Log.h"
#include "platform/io/Files.h"

namespace Tambro::Game {

namespace fs = std::filesystem;

namespace {

// Empty means not set, which is how both start.
std::string s_DataFolder;
std::string s_StreamingAssetsFolder;

// A name becomes part of a file name and nothing else.
bool IsPlainName(std::string_view name) {
    // "a/b" and ".." are refused, and so is "a..b". A zero character could cut the path short in a
    // C call.
    if (name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        Ostra::Log::e("GuideInfoHelper Invalid Name:" + std::string(name));
        return false;
    }
    return true;
}

std::string FileName(std::string_view name) { return "guide_" + std::string(name) + ".bin"; }

// With "project/Assets" as the data folder this is "project/Assets/../GuideInfo", a sibling of
// Assets.
fs::path EditorFolder() { return fs::path(s_DataFolder) / ".." / GuideInfoHelper::kFolder; }

bool HasAuthoringFolders(const char* what) {
    if (!s_DataFolder.empty() && !s_StreamingAssetsFolder.empty()) return true;
    Ostra::Log::e(std::string("GuideInfoHelper: no authoring folders to ") + what);
    return false;
}

bool Write(const fs::path& path, const std::string& text) {
    std::string error;
    if (Hostrun::Files::WriteAtomic(path.string(), text, &error)) return true;
    Ostra::Log::e("GuideInfoHelper Write Failed:" + path.string() + " " + error);
    return false;
}

}  // namespace

void GuideInfoHelper::SetAuthoringFolders(std::string dataFolder, std::string streamingAssetsFolder) {
    s_DataFolder = std::move(dataFolder);
    s_StreamingAssetsFolder = std::move(streamingAssetsFolder);
}

std::string GuideInfoHelper::GetEditorSavePath(std::string_view name) {
    if (!IsPlainName(name) || s_DataFolder.empty()) return {};
    std::error_code ec;
    // A failure here is not reported; it shows when the file is written.
    fs::create_directories(EditorFolder(), ec);
    return (EditorFolder() / FileName(name)).string();
}

std::string GuideInfoHelper::GetRuntimeSavePath(std::string_view name) {
    if (!IsPlainName(name)) return {};
    return std::string(kFolder) + "/" + FileName(name);
}

bool GuideInfoHelper::SaveGuideInfo(std::string_view name, const GuideInfo& info) {
    // The name is checked first, so a refused one logs only its own error.
    if (!IsPlainName(name) || !HasAuthoringFolders("save into")) return false;
    const std::string text = ToJson(info);
    // The shipped copy is written only after the authoring copy succeeded.
    return Write(GetEditorSavePath(name), text) &&
           Write(fs::path(s_StreamingAssetsFolder) / GetRuntimeSavePath(name), text);
}

std::optional<GuideInfo> GuideInfoHelper::GetGuideInfo(std::string_view name) {
    const std::string path = GetRuntimeSavePath(name);
    if (path.empty()) return std::nullopt;
    Ostra::FileMgr& files = Ostra::FileMgr::S();
    // A missing file is an ordinary answer and is not logged, unlike one that does not parse.
    if (!files.FileExists(path)) return std::nullopt;
    const std::optional<Ostra::FileMgr::Bytes> bytes = files.ReadSync(path);
    if (!bytes) return std::nullopt;
    std::optional<GuideInfo> info = FromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!info) Ostra::Log::e("GuideInfoHelper Invalid Guide Info:" + path);
    return info;
}

void GuideInfoHelper::ExportAllGuideInfos() {
    if (!HasAuthoringFolders("export into")) return;
    // Built from the set folder and the fixed name only.
    const fs::path target = fs::path(s_StreamingAssetsFolder) / kFolder;
    fs::remove_all(target);
    fs::create_directories(target);
    std::error_code ec;
    // With the error code, a missing authoring folder gives an empty loop instead of an exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(EditorFolder(), ec)) {
        if (!entry.is_regular_file()) continue;
        const std::optional<std::string> text = Hostrun::Files::Read(entry.path().string());
        const std::optional<GuideInfo> info = text ? FromJson(*text) : std::nullopt;
        if (!info) throw std::runtime_error("GuideInfoHelper: no guide info in " + entry.path().string());
        // Written from the parsed record, so keys other than the two positions are not carried
        // over.
        Write(target / entry.path().filename(), ToJson(*info));
    }
    Ostra::Log::i("Export Success");
}

std::string GuideInfoHelper::ToJson(const GuideInfo& info) {
    // The texts must be valid UTF-8, or dump throws.
    return nlohmann::ordered_json{{"Position1", info.Position1}, {"Position2", info.Position2}}.dump();
}

std::optional<GuideInfo> GuideInfoHelper::FromJson(std::string_view text) {
    // With exceptions off, bad text gives a discarded value, which is not an object.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    GuideInfo info;
    // A missing or null key leaves the text empty, so "{}" is a valid record; a number makes the
    // whole record invalid.
    const auto read = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!read("Position1", info.Position1) || !read("Position2", info.Position2)) return std::nullopt;
    return info;
}

}  // namespace Tambro::Game
