/*
 * Moves saved objects between memory, JSON or XML text, and disk. Outgoing text is encoded if
 * asked and then handed to one atomic write; incoming bytes are fetched first and decoded
 * afterwards, with an absent result for missing input and an exception for JSON input that fails.
 * The copying and the in-room cipher calls share one key and IV, so either reads what the other
 * wrote. Transient texts live in thread-local strings lent out through SaveRoom, one holder per
 * use at a time. XML goes through the same JSON tree: a recursive appender writes it and a
 * recursive-descent parser reads it back.
 */
#include "framework/data/saves/SerializeHelper.h"

#include <filesystem>
#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/core/crypto/EncryptUtil.h"
#include "framework/core/files/FileMgr.h"
#include "platform/io/Files.h"
#include "framework/core/log/Log.h"
#include "framework/data/saves/SaveCipherKeys.h"
#include "platform/text/Text.h"

namespace Ostra {

std::string SerializeHelper::EncodeJson(std::string_view json, bool encrypt) {
    if (!encrypt) return std::string(json);
    return EncryptUtil::AesStr(json, SaveCipherKeys::keyText(), SaveCipherKeys::ivText());
}

std::string SerializeHelper::DecodeJson(std::string_view fileText, bool encrypt) {
    if (!encrypt) return std::string(fileText);
    return EncryptUtil::UnAesStr(fileText, SaveCipherKeys::keyText(), SaveCipherKeys::ivText());
}

std::string_view SerializeHelper::EncryptInto(std::string& room, std::string_view json) {
    return EncryptUtil::AesStrInto(room, json, SaveCipherKeys::keyText(), SaveCipherKeys::ivText());
}

// The answered view depends on two lifetimes: encrypted input is decoded into the claimed room,
// but plain input is not copied, so plain.text then points at the caller's buffer. DeserializeJson
// keeps its contents string in a local until the object has been read.
SaveRoom SerializeHelper::DecodeText(std::string_view fileText, bool encrypt) {
    SaveRoom plain(SaveRoom::kPlain);
    plain.text = encrypt ? EncryptUtil::UnAesStrInto(plain.room(), fileText, SaveCipherKeys::keyText(),
                                                     SaveCipherKeys::ivText())
                         : fileText;
    return plain;
}

namespace {

// One string and one flag for each Use; kUses is the count and not a valid index. Being
// thread-local, they need no lock, but a SaveRoom has to be destroyed on the thread that made it.
struct ThreadRooms {
    std::string rooms[SaveRoom::kUses];
    bool taken[SaveRoom::kUses] = {};
};
thread_local ThreadRooms t_Rooms;

}  // namespace

SaveRoom::SaveRoom(Use use) : m_Use(use) {
    if (t_Rooms.taken[use]) {
        // A nested holder works in a heap string of its own, so it cannot overwrite the text an
        // outer holder still views. The flag stays as it is, because it belongs to that outer
        // holder.
        m_Own = std::make_unique<std::string>();
        m_Room = m_Own.get();
    } else {
        t_Rooms.taken[use] = true;
        m_Room = &t_Rooms.rooms[use];
    }
}

SaveRoom::~SaveRoom() {
    // A null m_Room marks an object that was moved from, whose claim now belongs to the target.
    // With m_Own set, the thread's room was never claimed here, and clearing the flag would hand
    // the outer holder's buffer to the next caller.
    if (!m_Room || m_Own) return;
    if (m_Room->capacity() > kKept) *m_Room = std::string();
    t_Rooms.taken[m_Use] = false;
}

// The path is tested first, so a call with both arguments bad logs only the path warning. The
// operation text becomes the start of the message, which lets JSON, XML and other writers share
// this check.
bool SerializeHelper::CheckWrite(const std::string& path, bool hasObject, std::string_view operation) {
    if (path.empty()) {
        Log::w("{0} Without Valid Path.", operation);
        return false;
    }
    if (!hasObject) {
        Log::w("{0} obj is Null.", operation);
        return false;
    }
    return true;
}

// Turns a failed write into an exception, so the false of SerializeJson and SerializeXML is left
// to mean refused arguments alone.
void SerializeHelper::WriteText(const std::string& path, std::string_view text) {
    std::string error;
    if (!Hostrun::Files::WriteAtomic(path, text, &error)) throw std::runtime_error("save file not written: " + error);
}

std::optional<std::string> SerializeHelper::FileJson(std::string_view contents, bool encrypt) {
    // Tested on the raw contents, before decoding, so an empty file counts as nothing instead of
    // reaching the cipher or the JSON reader, which refuses empty text.
    if (contents.empty()) return std::nullopt;
    return DecodeJson(contents, encrypt);
}

std::optional<std::string> SerializeHelper::ReadJsonFileContents(const std::string& path) {
    if (path.empty()) {
        Log::w("DeserializeJson Without Valid Path.");
        return std::nullopt;
    }
    // Comes before the existence check, so leftovers are cleared even when the file itself was
    // never completed.
    Hostrun::Files::RemoveStaleTemporaries(path);
    std::error_code ec;
    // The error_code overload answers false instead of throwing, so a directory or a path that
    // cannot be examined is treated like a missing file.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::optional<std::string> text = Hostrun::Files::Read(path);
    // The path was just seen to be a regular file, so a failed read is raised: answering nothing
    // would make an existing save look like no save.
    if (!text) throw std::runtime_error("save file not readable: " + path);
    return text;
}

std::optional<std::string> SerializeHelper::ReadJsonStream(std::unique_ptr<std::istream> stream, bool encrypt) {
    if (!stream) {
        Log::w("DeserializeJson Failed!");
        return std::nullopt;
    }
    // Stream buffer iterators take every byte from the current position to the end, white space
    // included, which formatted extraction would drop.
    std::string text(std::istreambuf_iterator<char>(*stream), {});
    if (stream->bad()) throw std::runtime_error("stream not readable");
    stream.reset();
    return FileJson(text, encrypt);
}

std::optional<std::string> SerializeHelper::ReadJsonRelative(std::string_view relativePath, bool encrypt) {
    if (relativePath.empty()) {
        Log::w("DeserializeJson Without Valid Path.");
        return std::nullopt;
    }
    std::optional<FileMgr::Bytes> bytes = FileMgr::S().ReadSync(relativePath);
    if (!bytes) return std::nullopt;
    // The bytes are viewed in place, not copied; this holds because FileJson answers a string of
    // its own before bytes goes out of scope.
    return FileJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), encrypt);
}

// ---- XML ----

namespace {

// Accepts ASCII names only: a letter or underscore first, then also digits, '-' and '.'. So
// "item2" passes and "2nd" or "a b" is refused. Keys come from the JSON tree, where a map may hold
// any text, and SerializeXML builds the whole text before writing, so a refusal leaves the file
// untouched.
void CheckXmlName(std::string_view name) {
    auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto rest = [&](char c) { return start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    bool ok = !name.empty() && start(name[0]);
    for (char c : name) ok = ok && rest(c);
    if (!ok) throw std::invalid_argument("not an XML element name: " + std::string(name));
}

// Replaces exactly the five characters whose names XmlReader::Entity knows; the two lists have to
// stay in step for texts to survive a round trip. Other bytes, UTF-8 sequences included, pass
// through unchanged.
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
}

// Calls itself for nested values. Under the root r, {"a":[1,2],"b":""} becomes
// <r><a><item>1</item><item>2</item></a><b /></r>.
void AppendElement(std::string& out, std::string_view name, const SaveJson& value) {
    CheckXmlName(name);
    out += '<';
    out += name;
    // Null, {}, [] and "" all take the same short form and read back as an empty text, so it is
    // the reading class that decides which of them was meant.
    bool empty = value.is_null() || (value.is_structured() && value.empty()) ||
                 (value.is_string() && value.get_ref<const std::string&>().empty());
    if (empty) {
        out += " />";
        return;
    }
    out += '>';
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) AppendElement(out, key, child);
    } else if (value.is_array()) {
        for (const auto& child : value) AppendElement(out, "item", child);
    } else if (value.is_string()) {
        AppendEscaped(out, value.get_ref<const std::string&>());
    } else {
        out += value.dump();  // numbers and booleans
    }
    out += "</";
    out += name;
    out += '>';
}


// Elements, text, entities, comments, CDATA and the prolog; attributes are
// passed over.
class XmlReader {
public:
    // Holds a view, so the text must outlive the reader. The position is not reset, which makes a
    // reader good for one Document call.
    explicit XmlReader(std::string_view text) : s_(text) {}

    // The root's name is read but not compared with anything, so a document maps by its contents
    // alone.
    SaveJson Document() {
        SkipMisc();
        std::string name;
        SaveJson root = Element(name);
        SkipMisc();
        if (p_ != s_.size()) Fail("text after the root element");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::invalid_argument("XML: " + what + " at offset " + std::to_string(p_));
    }
    bool At(std::string_view token) const { return s_.substr(p_).starts_with(token); }
    void SkipPast(std::string_view token) {
        size_t end = s_.find(token, p_);
        if (end == std::string_view::npos) Fail("missing " + std::string(token));
        p_ = end + token.size();
    }
    void SkipSpace() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) ++p_;
    }
    // White space, the prolog, comments and a document type outside elements.
    void SkipMisc() {
        for (;;) {
            SkipSpace();
            if (At("<?")) SkipPast("?>");
            else if (At("<!--")) SkipPast("-->");
            else if (At("<!DOCTYPE")) SkipPast(">");
            else return;
        }
    }
    std::string Name() {
        size_t start = p_;
        while (p_ < s_.size() && s_[p_] != '>' && s_[p_] != '/' && s_[p_] != ' ' && s_[p_] != '\t' &&
               s_[p_] != '\r' && s_[p_] != '\n')
            ++p_;
        if (p_ == start) Fail("element without name");
        return std::string(s_.substr(start, p_ - start));
    }
    // Called with p_ on the '&'. For "&#x42;" e is "#x42", the digits "42" are read in base 16 and
    // 'B' is appended; "&#65;" takes the decimal way to 'A'.
    void Entity(std::string& out) {
        size_t end = s_.find(';', p_);
        if (end == std::string_view::npos) Fail("unterminated entity");
        std::string_view e = s_.substr(p_ + 1, end - p_ - 1);
        if (e == "lt") out += '<';
        else if (e == "gt") out += '>';
        else if (e == "amp") out += '&';
        else if (e == "quot") out += '"';
        else if (e == "apos") out += '\'';
        else if (e.size() > 1 && e[0] == '#') {
            bool hex = e[1] == 'x';
            std::string digits(e.substr(hex ? 2 : 1));
            size_t used = 0;
            unsigned long cp = 0;
            try {
                cp = std::stoul(digits, &used, hex ? 16 : 10);
            } catch (const std::exception&) {
                Fail("bad character reference");
            }
            // stoul stops quietly at the first character it cannot use, so the count of used
            // characters is compared too: "6z" would otherwise pass as 6. The upper bound also
            // makes the cast to 32 bits lossless.
            if (used != digits.size() || cp > 0x10FFFF) Fail("bad character reference");
            Hostrun::Text::AppendUtf8(out, static_cast<uint32_t>(cp));
        } else {
            Fail("unknown entity");
        }
        p_ = end + 1;
    }

    // Answers a text for a leaf, or an object or array when there are child elements, and hands
    // the tag's name back through the parameter. On entry p_ is at '<'; on return it is just past
    // the element.
    SaveJson Element(std::string& name) {
        if (!At("<")) Fail("expected an element");
        ++p_;
        name = Name();
        // Attributes: quoted values may hold '>'.
        for (;;) {
            if (p_ >= s_.size()) Fail("unterminated tag");
            char c = s_[p_];
            if (c == '"' || c == '\'') {
                size_t end = s_.find(c, p_ + 1);
                if (end == std::string_view::npos) Fail("unterminated attribute");
                p_ = end + 1;
            } else if (At("/>")) {
                p_ += 2;
                return "";
            } else if (c == '>') {
                ++p_;
                break;
            } else {
                ++p_;
            }
        }
        std::string text;
        std::vector<std::pair<std::string, SaveJson>> children;
        for (;;) {
            if (p_ >= s_.size()) Fail("unterminated element " + name);
            if (At("</")) {
                p_ += 2;
                if (Name() != name) Fail("mismatched end tag of " + name);
                SkipSpace();
                if (!At(">")) Fail("bad end tag");
                ++p_;
                break;
            }
            // Comments and CDATA also begin with '<', as does the end tag above, so they must be
            // tested before the branch that reads a child element.
            if (At("<!--")) {
                SkipPast("-->");
            } else if (At("<![CDATA[")) {
                // Nine is the length of the opening marker, and after SkipPast p_ lies three past
                // the content. In <r><![CDATA[<x>&]]></r> start is 12 and p_ becomes 19, which
                // leaves 4 characters.
                size_t start = p_ + 9;
                SkipPast("]]>");
                text.append(s_.substr(start, p_ - 3 - start));
            } else if (At("<")) {
                std::string childName;
                SaveJson child = Element(childName);
                children.emplace_back(std::move(childName), std::move(child));
            } else if (s_[p_] == '&') {
                Entity(text);
            } else {
                text += s_[p_++];
            }
        }
        // Text counts only in a leaf, which keeps its white space as it stands; the indentation
        // gathered between child elements is dropped from here on.
        if (children.empty()) return text;
        std::set<std::string_view> names;
        bool repeated = false;
        // The insert stands left of the ||, so it runs for each child even after a repeat was
        // found. The set holds views into children, which no longer grows at this point.
        for (const auto& [n, v] : children) repeated = !names.insert(n).second || repeated;
        // One repeated name makes the whole element a list and drops the names: two "item"
        // children give ["1","2"], while a single one gives {"item":"1"}, which the list reader
        // has to accept.
        SaveJson out = repeated ? SaveJson::array() : SaveJson::object();
        for (auto& [n, v] : children) {
            if (repeated) out.push_back(std::move(v));
            else out[n] = std::move(v);
        }
        return out;
    }

    std::string_view s_;
    size_t p_ = 0;
};

}  // namespace

std::string SerializeHelper::JsonToXml(std::string_view rootName, const SaveJson& json) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    AppendElement(out, rootName, json);
    return out;
}

SaveJson SerializeHelper::XmlToJson(std::string_view xml) { return XmlReader(xml).Document(); }

std::optional<std::string> SerializeHelper::ReadXmlFile(const std::string& path) {
    if (path.empty()) {
        Log::w("DeserializeXML Without Valid Path.");
        return std::nullopt;
    }
    std::optional<std::string> text = Hostrun::Files::Read(path);
    if (!text) {
        WarnXmlFailed(path, "no such file");
        return std::nullopt;
    }
    try {
        // Dumped back to JSON text so that DeserializeXML can use the same mapping as the JSON
        // files; numbers arrive as texts, such as "zeta":"-3". The replace handler turns invalid
        // UTF-8 into U+FFFD where dump would otherwise throw.
        return XmlToJson(*text).dump(-1, ' ', false, SaveJson::error_handler_t::replace);
    } catch (const std::exception& e) {
        WarnXmlFailed(path, e.what());
        return std::nullopt;
    }
}

// Shared by the parsing step above and the mapping step in DeserializeXML, so both kinds of
// failure are logged in one form.
void SerializeHelper::WarnXmlFailed(const std::string& path, const char* what) {
    Log::w("DeserializeXML Failed:{0} ({1})", path, what);
}

}  // namespace Ostra
