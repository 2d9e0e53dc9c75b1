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

#include "assettable/Nrbf.h"
#include "saves/SaveJson.h"
#include "scene/TypeName.h"

namespace Ostra {

class SerializeHelper {
public:
    SerializeHelper() = delete;

    // True once written; false, with a warning, for an empty path or no object.
    template <class T>
    static bool SerializeJson(const std::string& path, const T* obj, bool encrypt) {
        if (!CheckWrite(path, obj != nullptr, "SerializeJson")) return false;
        WriteText(path, EncodeJson(SaveJsonText(*obj), encrypt));
        return true;
    }

    template <class T>
    static std::unique_ptr<T> DeserializeJson(const std::string& path, bool encrypt) {
        return Map<T>(ReadJsonFile(path, encrypt));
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
    static void WriteText(const std::string& path, const std::string& text);
    // The JSON text of a file's contents; nothing for an empty file.
    static std::optional<std::string> FileJson(std::string_view contents, bool encrypt);
    static std::optional<std::string> ReadJsonFile(const std::string& path, bool encrypt);
    static std::optional<std::string> ReadJsonStream(std::unique_ptr<std::istream> stream, bool encrypt);
    static std::optional<std::string> ReadJsonRelative(std::string_view relativePath, bool encrypt);
    // The XML file as JSON text.
    static std::optional<std::string> ReadXmlFile(const std::string& path);
    static void WarnXmlFailed(const std::string& path, const char* what);
};

}  // namespace Ostra
