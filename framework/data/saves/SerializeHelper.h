#pragma once
// Files of saved classes (SaveJson.h): JSON text, optionally AES-encrypted and
// Base64-encoded with the save keys (SaveCipherKeys.h), and an XML form; and
// the binary object graph of the asset table's packages (Nrbf.h).
//
// Writes replace the file in one step (temporary file, flush, rename), so a
// failure leaves the previous file whole; it is raised as std::runtime_error.
// Writes and JSON file reads remove the temporaries that interrupted writes
// of the same file left behind.
// Reads answer nothing for an empty path, a missing file or an empty file and
// throw when the contents cannot be decoded, decrypted or mapped
// (EncryptError, std::invalid_argument; nlohmann::json::exception for member
// types that go through the JSON library).
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/data/assettable/Nrbf.h"
#include "framework/data/saves/SaveJson.h"
#include "platform/scene/TypeName.h"

namespace Ostra {

// Room of this thread for one transient text of a save or a load (the JSON,
// the file's text, the decrypted text), kept from one call to the next so a
// round trip neither allocates nor faults in fresh pages for them; room
// beyond kKept is given back when the text is done with. A use that comes
// back in on the same thread while its room is taken (a saved type that
// saves while it is read) gets room of its own.
class SaveRoom {
public:
    enum Use : uint8_t { kJson, kFile, kPlain, kUses };
    static constexpr size_t kKept = size_t{1} << 20;

    explicit SaveRoom(Use use);
    SaveRoom(SaveRoom&& other) noexcept
        : text(other.text), m_Room(other.m_Room), m_Own(std::move(other.m_Own)), m_Use(other.m_Use) {
        other.m_Room = nullptr;
    }
    SaveRoom(const SaveRoom&) = delete;
    SaveRoom& operator=(const SaveRoom&) = delete;
    SaveRoom& operator=(SaveRoom&&) = delete;
    ~SaveRoom();

    // The buffer to write into; its bytes past `text` mean nothing.
    std::string& room() { return *m_Room; }
    // What was written, in room().
    std::string_view text;

private:
    std::string* m_Room;
    std::unique_ptr<std::string> m_Own;  // set when the thread's room was taken
    Use m_Use;
};

class SerializeHelper {
public:
    SerializeHelper() = delete;

    // True once written; false, with a warning, for an empty path or no object.
    template <class T>
    static bool SerializeJson(const std::string& path, const T* obj, bool encrypt) {
        if (!CheckWrite(path, obj != nullptr, "SerializeJson")) return false;
        WriteText(path, EncodeObject(*obj, encrypt).text);
        return true;
    }

    template <class T>
    static std::unique_ptr<T> DeserializeJson(const std::string& path, bool encrypt) {
        const std::optional<std::string> contents = ReadJsonFileContents(path);
        if (!contents || contents->empty()) return nullptr;
        const SaveRoom json = DecodeText(*contents, encrypt);
        auto obj = std::make_unique<T>();
        ReadSaveJson(json.text, *obj);
        return obj;
    }
    // From an open stream, which it closes; no stream: the warning
    // "DeserializeJson Failed!" and nothing.
    template <class T>
    static std::unique_ptr<T> DeserializeJson(std::unique_ptr<std::istream> stream, bool encrypt) {
        return Map<T>(ReadJsonStream(std::move(stream), encrypt));
    }
    // A file found by FileMgr: the persistent search folders, then the package.
    template <class T>
    static std::unique_ptr<T> DeserializeJsonRelativePath(std::string_view relativePath, bool encrypt) {
        return Map<T>(ReadJsonRelative(relativePath, encrypt));
    }

    // The XML form: a root element named after the class, one child element
    // per member, list entries as "item" elements. Replaces the file in one
    // step; false with a warning for an empty path or no object.
    template <class T>
    static bool SerializeXML(const std::string& path, const T* obj) {
        if (!CheckWrite(path, obj != nullptr, "SerializeXML")) return false;
        const SaveJson json = *obj;
        WriteText(path, JsonToXml(Hostrun::TypeNameOf<T>(), json));
        return true;
    }
    // Nothing, with a warning, for an empty path, a missing file or one that
    // cannot be read as an object of the type.
    template <class T>
    static std::unique_ptr<T> DeserializeXML(const std::string& path) {
        std::optional<std::string> json = ReadXmlFile(path);
        if (!json) return nullptr;
        try {
            return Map<T>(std::move(json));
        } catch (const std::exception& e) {
            WarnXmlFailed(path, e.what());
            return nullptr;
        }
    }

    // The binary object graph (SerializeHelperBinary.cpp): a package, a
    // bundle or an asset record. True once written; false, with a warning,
    // for an empty path or no object.
    static bool SerializeBinary(const std::string& path, const Nrbf::Object* obj);
    // One graph from the stream, which it closes; nothing, with the warning
    // "DeserializeBinary Failed!", for no stream or a graph that is refused.
    static std::optional<Nrbf::Object> DeserializeBinary(std::unique_ptr<std::istream> stream);
    // The same from a file; warnings for an empty path, a missing file
    // ("DeserializeBinary File Not Exit.") and a refused graph.
    static std::optional<Nrbf::Object> DeserializeBinary(const std::string& path);

    // The text the file holds: the JSON text, or its AES + Base64 form.
    static std::string EncodeJson(std::string_view json, bool encrypt);
    static std::string DecodeJson(std::string_view fileText, bool encrypt);
    // The same through this thread's room (SaveRoom): the file's text of a
    // saved object, EncodeJson(SaveJsonText(obj), encrypt), and the JSON
    // text of a file's text, DecodeJson(fileText, encrypt) (unencrypted, a
    // view of fileText itself).
    template <class T>
    static SaveRoom EncodeObject(const T& obj, bool encrypt) {
        SaveRoom json(SaveRoom::kJson);
        json.text = SaveJsonInto(json.room(), obj);
        if (!encrypt) return json;
        SaveRoom file(SaveRoom::kFile);
        file.text = EncryptInto(file.room(), json.text);
        return file;
    }
    static SaveRoom DecodeText(std::string_view fileText, bool encrypt);

    // The XML text of a JSON value under a root element, and back. Leaves
    // come back as texts; an element whose children share a name is a list.
    static std::string JsonToXml(std::string_view rootName, const SaveJson& json);
    // std::invalid_argument for text that is not well-formed.
    static SaveJson XmlToJson(std::string_view xml);

private:
    template <class T>
    static std::unique_ptr<T> Map(const std::optional<std::string>& json) {
        if (!json) return nullptr;
        auto obj = std::make_unique<T>();
        ReadSaveJson(*json, *obj);
        return obj;
    }
    static bool CheckWrite(const std::string& path, bool hasObject, std::string_view operation);
    static void WriteText(const std::string& path, std::string_view text);
    static std::string_view EncryptInto(std::string& room, std::string_view json);
    // The file's contents; nothing for an empty path or a missing file.
    static std::optional<std::string> ReadJsonFileContents(const std::string& path);
    // The JSON text of a file's contents; nothing for an empty file.
    static std::optional<std::string> FileJson(std::string_view contents, bool encrypt);
    static std::optional<std::string> ReadJsonStream(std::unique_ptr<std::istream> stream, bool encrypt);
    static std::optional<std::string> ReadJsonRelative(std::string_view relativePath, bool encrypt);
    // The XML file as JSON text.
    static std::optional<std::string> ReadXmlFile(const std::string& path);
    static void WarnXmlFailed(const std::string& path, const char* what);
};

}  // namespace Ostra
