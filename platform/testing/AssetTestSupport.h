#pragma once
// Test support for the asset tests: a fresh folder, captured engine log lines
// and small PNG and WAV files. Not for the program itself.
#include <png.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/EngineLog.h"

namespace Hostrun::Testing {

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "assets-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes `bytes` to the relative path, making folders; answers the full path.
    std::string Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

private:
    std::string path_;
};

// Engine log entries of one kind written while it lives.
class LogCapture {
public:
    explicit LogCapture(LogKind kind = LogKind::Error) : kind_(kind) {
        EngineLog::SetEcho(false);
        id_ = EngineLog::AddListener([this](const LogEntry& e) {
            if (e.kind == kind_) lines.push_back(e.text);
        });
    }
    ~LogCapture() {
        EngineLog::RemoveListener(id_);
        EngineLog::SetEcho(true);
    }
    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    LogKind kind_;
    int id_;
};

// A PNG file of `width` x `height` RGBA pixels.
inline std::string MakePng(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png size");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png write");
    out.resize(size);
    return out;
}

// A 16-bit PCM WAV file of `frames` silent sample frames.
inline std::string MakeWav(int channels, int frequency, uint32_t frames) {
    auto le32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto le16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v));
        s.push_back(static_cast<char>(v >> 8));
    };
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    const uint32_t dataSize = frames * blockAlign;
    std::string s = "RIFF";
    le32(s, 36 + dataSize);
    s += "WAVEfmt ";
    le32(s, 16);
    le16(s, 1);
    le16(s, static_cast<uint16_t>(channels));
    le32(s, static_cast<uint32_t>(frequency));
    le32(s, static_cast<uint32_t>(frequency) * blockAlign);
    le16(s, blockAlign);
    le16(s, 16);
    s += "data";
    le32(s, dataSize);
    s.append(dataSize, '\0');
    return s;
}

}  // namespace Hostrun::Testing
