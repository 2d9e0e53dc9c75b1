/*
 * Turns a byte stream into a package, bundle or asset object and back. Reading first parses the
 * records in stream order into a table of nodes keyed by object id, then walks that table from the
 * root id and copies values out, so a reference may point to an object that comes later. Writing
 * puts the root record first, while the arrays and objects it refers to wait in a queue with their
 * ids already given out. Both directions follow one table of class layouts, and the code that
 * handles members by position must agree with it. A refusal while reading travels as an exception
 * that the entry point turns into an empty result.
 */
#include "framework/data/assettable/Nrbf.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "framework/core/log/Log.h"

namespace Ostra::Nrbf {

namespace {

// Record kinds (RecordTypeEnumeration) that the package classes use.
enum Record : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kLibrary = 12,
    kNullMultiple256 = 13,
    kNullMultiple = 14,
    kArraySingleString = 17,
};

// BinaryTypeEnumeration and PrimitiveTypeEnumeration values used here.
enum BinaryType : uint8_t { kPrimitive = 0, kString = 1, kClass = 4, kStringArray = 6 };
enum Primitive : uint8_t { kNone = 0, kInt16 = 7, kInt32 = 8, kInt64 = 9 };

// The views point at string literals, so a layout can be copied freely. `primitive` counts only
// for kPrimitive members and `className` only for kClass ones.
struct MemberLayout {
    std::string_view name;
    BinaryType type;
    Primitive primitive = kNone;
    std::string_view className = {};  // kClass: the member's class name
};

// Doubles as the index into kClasses, in both directions: Metadata() casts a found index to
// ClassId, and ClassHeader() indexes by it. The two orders must stay the same.
enum ClassId : uint8_t { kPackage, kUnit, kAsset };

struct ClassLayout {
    std::string_view name;
    std::array<MemberLayout, 5> members;
    // Shorter layouts leave default entries at the end of `members`. Those have type 0, which
    // equals kPrimitive, so a loop that ran past this count would take them for real members.
    size_t memberCount;
};

// The order of members is the order on the wire and also the index into Node::values. ToUnit(),
// for example, takes values[3] as buildTime and values[4] as fileSize, so moving an entry here
// means changing the To... functions and WriteObject() as well.
constexpr std::array<ClassLayout, 3> kClasses = {{
    {"Ostra.AssetDataPackage+SerializeData",
     {{{"m_Key", kString},
       {"m_ABUnitArray", kClass, kNone, "Ostra.ABUnit[]"},
       {"m_AssetDataArray", kClass, kNone, "Ostra.AssetData[]"},
       {"m_BuildTime", kPrimitive, kInt64}}},
     4},
    {"Ostra.ABUnit",
     {{{"abName", kString},
       {"abDepends", kStringArray},
       {"md5", kString},
       {"buildTime", kPrimitive, kInt64},
       {"fileSize", kPrimitive, kInt32}}},
     5},
    {"Ostra.AssetData",
     {{{"m_AssetName", kString},
       {"m_AbIndex", kPrimitive, kInt32},
       {"m_AssetType", kPrimitive, kInt16}}},
     3},
}};

// Element class names of the two class arrays.
constexpr std::string_view kUnitElement = "Ostra.ABUnit";
constexpr std::string_view kAssetElement = "Ostra.AssetData";

// ---------------------------------------------------------------- reading

class Refused : public std::exception {
  public:
    explicit Refused(std::string why) : why_(std::move(why)) {}
    const char* what() const noexcept override { return why_.c_str(); }

  private:
    std::string why_;
};

// A member or element value: null, a reference to an object by id, a
// primitive number, or (in arrays) a run of `number` nulls.
struct Value {
    enum Kind : uint8_t { kNull, kRef, kNumber, kNulls } kind = kNull;
    // Holds the object id for kRef, the run length for kNulls and the number itself for kNumber.
    // It is 64 bits wide for the build times; the narrower numbers were sign-extended into it, so
    // casting them back loses nothing.
    int64_t number = 0;
};

// What an object id stands for.
struct Node {
    enum Kind : uint8_t { kText, kObject, kUnitArray, kAssetArray, kTextArray } kind;
    ClassId cls = kPackage;  // kObject
    std::string text;        // kText
    // For kObject, one entry for each member of the class layout. For an array it may hold fewer
    // entries than the array's length, because a run of nulls is a single entry.
    std::vector<Value> values;
};

// What a value position may hold.
enum class Slot : uint8_t { kText, kTextArray, kUnitArray, kAssetArray, kUnit, kAsset };

// Decodes each sequence to its code point, because checking the bit patterns alone would let
// overlong forms through. E0 80 AF has a correct lead byte and two correct continuation bytes but
// decodes to 0x2F, below the 0x800 that a three-byte form must reach, so it is rejected. An empty
// text is valid.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<uint8_t>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its n continuation bytes must all fit, so at least n + 1 bytes have to
        // be left before s[i + k] may be read.
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            auto d = static_cast<uint8_t>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Parses the whole stream before it resolves a single reference, since the target may stand
    // later than its use. The loop ends because each record takes at least its kind byte and
    // Byte() throws once the input is used up.
    Object Run() {
        if (Byte() != kHeader) Fail("not a serialisation header");
        int32_t rootId = Int32();
        Int32();  // header id: unused
        if (Int32() != 1 || Int32() != 0) Fail("unknown format version");
        for (;;) {
            uint8_t kind = Byte();
            if (kind == kMessageEnd) break;
            TopRecord(kind);
        }
        if (pos_ != bytes_.size()) Fail("bytes after the end record");
        // A limit on how much the second pass may copy out, set in proportion to the input. A
        // stream of 1,000 bytes gets 64,000 + 1,048,576 = 1,112,576 units, which Spend() then
        // takes down. References make this necessary: one stored text can be named many times and
        // is copied at each use.
        budget_ = 64 * bytes_.size() + (size_t{1} << 20);
        const Node& root = Find(rootId);
        if (root.kind != Node::kObject) Fail("the root is not an object of the package classes");
        switch (root.cls) {
            case kPackage:
                return ToPackage(root);
            case kUnit:
                return ToUnit(root);
            case kAsset:
                return ToAsset(root);
        }
        Fail("unknown class");
    }

    // Used for the error message. While records are parsed it lies just behind the last byte
    // taken, not at the start of the faulty field. For faults found in the second pass it is the
    // end of the stream.
    size_t position() const { return pos_; }

  private:
    [[noreturn]] void Fail(const std::string& why) const { throw Refused(why); }

    // Relies on pos_ never passing the end, so the subtraction cannot wrap. Comparing with what is
    // left, instead of adding n to pos_, also keeps a huge n from overflowing.
    void Need(size_t n) const {
        if (bytes_.size() - pos_ < n) throw Refused("truncated stream");
    }
    uint8_t Byte() {
        Need(1);
        return bytes_[pos_++];
    }
    template <class T>
    T Number() {
        Need(sizeof(T));
        // Assembled in an unsigned type, low byte first, so the result doesn't depend on the
        // machine's byte order and no shift touches a sign bit. FF FF FF FF becomes -1 in the
        // final cast.
        std::make_unsigned_t<T> v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<decltype(v)>(bytes_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        return static_cast<T>(v);
    }
    int32_t Int32() { return Number<int32_t>(); }
    // Refusing negative lengths here is what lets Elements() cast the length to size_t. Zero is a
    // valid length and gives an empty array.
    int32_t Count() {
        int32_t n = Int32();
        if (n < 0) Fail("bad length");
        return n;
    }
    int32_t Id() {
        int32_t id = Int32();
        if (id <= 0) Fail("bad object id");
        return id;
    }

    // LengthPrefixedString: a 7-bit encoded length, then UTF-8 bytes.
    std::string Text() {
        std::string s = RawText();
        if (!ValidUtf8(s)) Fail("text is not UTF-8");
        return s;
    }
    // The same without judging the bytes, for a text the reader ignores.
    std::string RawText() {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = Byte();
            // The fifth byte may add only bits 28 to 30, which keeps the length within 31 bits.
            // The mask also covers the continuation bit, so a sixth byte is never read and the
            // shift stays below 32.
            if (shift == 28 && (b & 0xF8)) Fail("bad text length");
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        Need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    // Must have run for an id before a class or class array names it, because KnownLibrary() looks
    // only at the ids seen so far. Library ids are kept apart from object ids.
    void Library() {
        int32_t id = Id();
        RawText();  // the code library's name: ignored, whatever its bytes
        if (!libraries_.insert(id).second) Fail("library id used twice");
    }
    void KnownLibrary() {
        if (!libraries_.count(Int32())) Fail("unknown library id");
    }

    // Called once a record has been read completely, so nested objects enter the table before the
    // one that contains them. emplace() leaves an existing entry alone, and the failed insertion
    // is how a reused id is noticed.
    Node& Add(int32_t id, Node node) {
        auto [it, added] = objects_.emplace(id, std::move(node));
        if (!added) Fail("object id used twice");
        return it->second;
    }
    const Node& Find(int64_t id) const {
        auto it = objects_.find(static_cast<int32_t>(id));
        if (it == objects_.end()) Fail("dangling reference");
        return it->second;
    }

    // Records standing on their own carry no expectation about their class, hence the nullopt.
    // Whether one fits where it is used is checked later, when Target() or ObjectOf() follows a
    // reference to it.
    void TopRecord(uint8_t kind) {
        switch (kind) {
            case kLibrary:
                return Library();
            case kClassWithMembersAndTypes:
            case kClassWithId:
                ClassRecord(kind, std::nullopt);
                return;
            case kBinaryArray:
                ClassArray(std::nullopt);
                return;
            case kArraySingleString:
                TextArray();
                return;
            case kObjectString:
                TextRecord();
                return;
            default:
                Fail("unexpected record kind " + std::to_string(kind));
        }
    }

    int32_t TextRecord() {
        int32_t id = Id();
        Add(id, Node{Node::kText, kPackage, Text(), {}});
        return id;
    }

    // A class record; `expected` when it stands where one class must be.
    int32_t ClassRecord(uint8_t kind, std::optional<ClassId> expected) {
        int32_t id = Id();
        ClassId cls;
        if (kind == kClassWithId) {
            auto it = metadata_.find(Int32());
            if (it == metadata_.end()) Fail("class record refers to unknown metadata");
            cls = it->second;
        } else {
            cls = Metadata();
            // Stored before the members are read, under the id of the object that carried the
            // metadata. Later kClassWithId records name that id in place of repeating the layout.
            metadata_.emplace(id, cls);
        }
        if (expected && cls != *expected) Fail("object of the wrong class");
        Node node{Node::kObject, cls, {}, {}};
        const ClassLayout& layout = kClasses[cls];
        node.values.reserve(layout.memberCount);
        for (size_t m = 0; m < layout.memberCount; ++m)
            node.values.push_back(Member(layout.members[m]));
        Add(id, std::move(node));
        return id;
    }

    // ClassInfo and MemberTypeInfo of one of the package classes, exactly.
    ClassId Metadata() {
        std::string name = Text();
        size_t cls = 0;
        while (cls < kClasses.size() && kClasses[cls].name != name) ++cls;
        if (cls == kClasses.size()) Fail("foreign class \"" + name + "\"");
        const ClassLayout& layout = kClasses[cls];
        if (Int32() != static_cast<int32_t>(layout.memberCount)) Fail("member layout of " + name);
        for (size_t m = 0; m < layout.memberCount; ++m)
            if (Text() != layout.members[m].name) Fail("member layout of " + name);
        for (size_t m = 0; m < layout.memberCount; ++m)
            if (Byte() != layout.members[m].type) Fail("member types of " + name);
        for (size_t m = 0; m < layout.memberCount; ++m) {
            const MemberLayout& member = layout.members[m];
            if (member.type == kPrimitive && Byte() != member.primitive)
                Fail("member types of " + name);
            if (member.type == kClass) {
                if (Text() != member.className) Fail("member types of " + name);
                KnownLibrary();
            }
        }
        KnownLibrary();
        return static_cast<ClassId>(cls);
    }

    Value Member(const MemberLayout& member) {
        switch (member.type) {
            case kPrimitive:
                switch (member.primitive) {
                    case kInt16:
                        return {Value::kNumber, Number<int16_t>()};
                    case kInt32:
                        return {Value::kNumber, Int32()};
                    default:
                        return {Value::kNumber, Number<int64_t>()};
                }
            case kString:
                return Reference(Slot::kText);
            case kStringArray:
                return Reference(Slot::kTextArray);
            default:
                // The kClass members in the layouts are the two arrays of the package, so whatever
                // is not the unit array is the asset array. A further class member would need its
                // own branch.
                return Reference(member.className == "Ostra.ABUnit[]" ? Slot::kUnitArray
                                                                      : Slot::kAssetArray);
        }
    }

    // A value that is an object: null, a reference, or the object's record
    // right here (of the kind the slot takes).
    Value Reference(Slot slot) {
        uint8_t kind = Byte();
        if (kind == kObjectNull) return {};
        if (kind == kMemberReference) return {Value::kRef, Id()};
        int32_t id = 0;
        if (kind == kObjectString && slot == Slot::kText)
            id = TextRecord();
        else if (kind == kArraySingleString && slot == Slot::kTextArray)
            id = TextArray();
        else if (kind == kBinaryArray && (slot == Slot::kUnitArray || slot == Slot::kAssetArray))
            id = ClassArray(slot);
        else if ((kind == kClassWithMembersAndTypes || kind == kClassWithId) &&
                 (slot == Slot::kUnit || slot == Slot::kAsset))
            id = ClassRecord(kind, slot == Slot::kUnit ? kUnit : kAsset);
        else
            Fail("unexpected record kind " + std::to_string(kind));
        return {Value::kRef, id};
    }

    // Elements of an array: values, where a run of nulls may be one record
    // (kept as one value, so a long run costs nothing until it unfolds).
    void Elements(Node& node, int32_t length, Slot slot) {
        // Every element but a run of nulls takes a byte at least.
        node.values.reserve(std::min(static_cast<size_t>(length), bytes_.size() - pos_));
        for (int64_t have = 0; have < length;) {
            // The kind byte is only looked at, not taken, because Reference() reads it again for
            // anything but a null run.
            Need(1);
            uint8_t kind = bytes_[pos_];
            if (kind == kNullMultiple256 || kind == kNullMultiple) {
                ++pos_;
                int64_t run = kind == kNullMultiple256 ? Byte() : Int32();
                // A run must cover at least one element and must not pass the array's end. With
                // length 3 and one element read, a run of 2 is accepted and a run of 3 is refused.
                if (run < 1 || run > length - have) Fail("bad null run");
                node.values.push_back({Value::kNulls, run});
                have += run;
            } else {
                node.values.push_back(Reference(slot));
                ++have;
            }
        }
    }

    int32_t TextArray() {
        int32_t id = Id();
        int32_t length = Count();
        Node node{Node::kTextArray, kPackage, {}, {}};
        Elements(node, length, Slot::kText);
        Add(id, std::move(node));
        return id;
    }

    // A single-dimensional array of ABUnit or AssetData.
    int32_t ClassArray(std::optional<Slot> expected) {
        int32_t id = Id();
        if (Byte() != 0 || Int32() != 1) Fail("array is not single-dimensional");
        int32_t length = Count();
        if (Byte() != kClass) Fail("array of a foreign element type");
        std::string element = Text();
        KnownLibrary();
        Slot slot;
        // Starts as a unit array and is switched below for assets. kPackage merely fills the `cls`
        // field, which has a meaning for kObject nodes alone.
        Node node{Node::kUnitArray, kPackage, {}, {}};
        if (element == kUnitElement) {
            slot = Slot::kUnit;
        } else if (element == kAssetElement) {
            slot = Slot::kAsset;
            node.kind = Node::kAssetArray;
        } else {
            Fail("array of foreign class \"" + element + "\"");
        }
        // Both sides are reduced to "is it units?" since the member's slot names the array and
        // `slot` names its element. Without this a package could hold assets where its bundles
        // belong.
        if (expected && (*expected == Slot::kUnitArray) != (slot == Slot::kUnit))
            Fail("array of the wrong class");
        Elements(node, length, slot);
        Add(id, std::move(node));
        return id;
    }

    // ------------------------------------------------ the graph as our objects

    void Spend(size_t n) {
        if (n > budget_) Fail("graph unfolds past its bound");
        budget_ -= n;
    }

    // The check every followed reference passes before its node's fields are used, except the
    // root, which Run() checks itself. The node stays in the table and may be the target of
    // several references; each use makes its own copy.
    const Node& Target(const Value& v, Node::Kind kind) {
        if (v.kind != Value::kRef) Fail("value is not a reference");
        const Node& node = Find(v.number);
        if (node.kind != kind) Fail("reference to an object of the wrong kind");
        return node;
    }
    std::string ToText(const Value& v) {
        if (v.kind == Value::kNull) return {};
        const Node& node = Target(v, Node::kText);
        // The extra unit gives even an empty text a cost, so a long list of references to one
        // still uses up the budget.
        Spend(node.text.size() + 1);
        return node.text;
    }
    // Null entries get a message of their own here, as Elements() accepts them in class arrays
    // just as in text arrays.
    const Node& ObjectOf(const Value& v, ClassId cls) {
        if (v.kind == Value::kNull || v.kind == Value::kNulls)
            Fail("null element in a class array");
        const Node& node = Target(v, Node::kObject);
        if (node.cls != cls) Fail("reference to an object of the wrong class");
        return node;
    }

    ABUnit ToUnit(const Node& n) {
        Spend(1);
        ABUnit unit;
        unit.abName = ToText(n.values[0]);
        if (n.values[1].kind != Value::kNull) {
            const Node& depends = Target(n.values[1], Node::kTextArray);
            unit.abDepends.reserve(depends.values.size());
            for (const Value& v : depends.values) {
                if (v.kind != Value::kNulls) {
                    unit.abDepends.push_back(ToText(v));
                    continue;
                }
                // A run of nulls becomes that many empty strings. One small record can stand for
                // two billion of them, so the charge has to come before resize() allocates.
                Spend(static_cast<size_t>(v.number));
                unit.abDepends.resize(unit.abDepends.size() + static_cast<size_t>(v.number));
            }
        }
        unit.md5 = ToText(n.values[2]);
        unit.buildTime = n.values[3].number;
        unit.fileSize = static_cast<int32_t>(n.values[4].number);
        return unit;
    }
    AssetData ToAsset(const Node& n) {
        Spend(1);
        // The constructor takes the type before the index, while the layout stores the index
        // first; hence values[2] ahead of values[1].
        return AssetData(ToText(n.values[0]), static_cast<int16_t>(n.values[2].number),
                         static_cast<int32_t>(n.values[1].number));
    }
    // A null array gives an empty vector, so the result doesn't tell a null array from an array of
    // length zero. An object referenced twice appears twice, as two separate copies.
    AssetDataPackage::SerializeData ToPackage(const Node& n) {
        std::vector<ABUnit> units;
        if (n.values[1].kind != Value::kNull)
            for (const Value& v : Target(n.values[1], Node::kUnitArray).values)
                units.push_back(ToUnit(ObjectOf(v, kUnit)));
        std::vector<AssetData> assets;
        if (n.values[2].kind != Value::kNull)
            for (const Value& v : Target(n.values[2], Node::kAssetArray).values)
                assets.push_back(ToAsset(ObjectOf(v, kAsset)));
        return AssetDataPackage::SerializeData(ToText(n.values[0]), std::move(units),
                                               std::move(assets), n.values[3].number);
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    size_t budget_ = 0;
    std::unordered_set<int32_t> libraries_;
    std::unordered_map<int32_t, ClassId> metadata_;
    std::unordered_map<int32_t, Node> objects_;
};

// ---------------------------------------------------------------- writing

class Writer {
  public:
    // Good for one call: the output is moved out at the end, while the ids and text table keep
    // their state. The queue holds pointers into `root`, which must stay in place until the loop
    // is done. For a package the ids start as root 1, library 2, key text 3, unit array 4 and
    // asset array 5; the array elements follow.
    std::vector<uint8_t> Run(const Object& root) {
        Byte(kHeader);
        Int32(1);   // root id
        Int32(-1);  // header id
        Int32(1);
        Int32(0);
        Byte(kLibrary);
        Int32(kLibraryId);
        Text(kLibraryName);
        nextId_ = 3;
        std::visit([this](const auto& object) { WriteObject(object, 1); }, root);
        while (!queue_.empty()) {
            // Copied before pop_front(), which destroys the queued entry. Writing the item can add
            // more entries, for example a unit array queues each of its units, so the loop runs
            // until nothing is left.
            Pending p = queue_.front();
            queue_.pop_front();
            std::visit([&](auto* item) { Deferred(item, p.id); }, p.item);
        }
        Byte(kMessageEnd);
        return std::move(out_);
    }

  private:
    static constexpr int32_t kLibraryId = 2;
    using UnitArray = std::vector<ABUnit>;
    using AssetArray = std::vector<AssetData>;
    using TextArray = std::vector<std::string>;
    struct Pending {
        std::variant<const UnitArray*, const AssetArray*, const TextArray*, const ABUnit*,
                     const AssetData*>
            item;
        int32_t id;
    };

    void Byte(uint8_t b) { out_.push_back(b); }
    template <class T>
    void Number(T value) {
        auto v = static_cast<std::make_unsigned_t<T>>(value);
        for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Int32(int32_t v) { Number(v); }
    void Text(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        // A do-while, so that an empty text still gets its one length byte, 0. A length of 100,000
        // comes out as A0 8D 06: 32, then 13 times 128, then 6 times 16,384, with the high bit set
        // on all but the last byte.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            Byte(n ? b | 0x80 : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // A text member or element: written once, referenced after.
    void TextValue(const std::string& s) {
        auto [it, added] = texts_.emplace(s, nextId_);
        if (!added) {
            Byte(kMemberReference);
            Int32(it->second);
            return;
        }
        Byte(kObjectString);
        Int32(nextId_++);
        Text(s);
    }
    // A reference to an object written later.
    template <class T>
    void Later(const T* item) {
        int32_t id = nextId_++;
        Byte(kMemberReference);
        Int32(id);
        queue_.push_back({item, id});
    }

    // The class record: full metadata the first time, by id after.
    void ClassHeader(ClassId cls, int32_t id, int32_t& metadataId) {
        if (metadataId) {
            Byte(kClassWithId);
            Int32(id);
            Int32(metadataId);
            return;
        }
        metadataId = id;
        const ClassLayout& layout = kClasses[cls];
        Byte(kClassWithMembersAndTypes);
        Int32(id);
        Text(layout.name);
        Int32(static_cast<int32_t>(layout.memberCount));
        for (size_t m = 0; m < layout.memberCount; ++m) Text(layout.members[m].name);
        for (size_t m = 0; m < layout.memberCount; ++m) Byte(layout.members[m].type);
        for (size_t m = 0; m < layout.memberCount; ++m) {
            if (layout.members[m].type == kPrimitive) Byte(layout.members[m].primitive);
            if (layout.members[m].type == kClass) {
                Text(layout.members[m].className);
                Int32(kLibraryId);
            }
        }
        Int32(kLibraryId);
    }

    void WriteObject(const AssetDataPackage::SerializeData& data, int32_t id) {
        // A local is enough, as a graph has one package at most and it is the root. Units and
        // assets repeat, so theirs are kept in the writer.
        int32_t metadata = 0;
        ClassHeader(kPackage, id, metadata);
        TextValue(data.key());
        Later(&data.abUnitArray());
        Later(&data.assetDataArray());
        Number<int64_t>(data.buildTime());
    }
    void WriteObject(const ABUnit& unit, int32_t id) {
        ClassHeader(kUnit, id, unitMetadata_);
        TextValue(unit.abName);
        // Reads back the same as an empty array, since ToUnit() leaves the list empty for a null.
        if (unit.abDepends.empty())
            Byte(kObjectNull);
        else
            Later(&unit.abDepends);
        TextValue(unit.md5);
        Number<int64_t>(unit.buildTime);
        Number<int32_t>(unit.fileSize);
    }
    void WriteObject(const AssetData& asset, int32_t id) {
        ClassHeader(kAsset, id, assetMetadata_);
        TextValue(asset.assetName());
        Number<int32_t>(asset.assetBundleIndex());
        Number<int16_t>(asset.assetType());
    }

    template <class T>
    void ArrayOf(const std::vector<T>& items, int32_t id, std::string_view element) {
        Byte(kBinaryArray);
        Int32(id);
        Byte(0);  // single-dimensional
        Int32(1);
        Int32(static_cast<int32_t>(items.size()));
        Byte(kClass);
        Text(element);
        Int32(kLibraryId);
        for (const T& item : items) Later(&item);
    }
    void Deferred(const UnitArray* units, int32_t id) { ArrayOf(*units, id, kUnitElement); }
    void Deferred(const AssetArray* assets, int32_t id) { ArrayOf(*assets, id, kAssetElement); }
    void Deferred(const TextArray* texts, int32_t id) {
        Byte(kArraySingleString);
        Int32(id);
        Int32(static_cast<int32_t>(texts->size()));
        for (const std::string& s : *texts) TextValue(s);
    }
    void Deferred(const ABUnit* unit, int32_t id) { WriteObject(*unit, id); }
    void Deferred(const AssetData* asset, int32_t id) { WriteObject(*asset, id); }

    std::vector<uint8_t> out_;
    int32_t nextId_ = 1;
    int32_t unitMetadata_ = 0;
    int32_t assetMetadata_ = 0;
    std::unordered_map<std::string, int32_t> texts_;
    std::deque<Pending> queue_;
};

}  // namespace

std::optional<Object> Read(std::span<const uint8_t> bytes, std::string* error) {
    // Built outside the try block so that its position can still be asked for in the handler. The
    // length limit is applied by the stream overload only; this one takes a span of whatever size.
    Reader reader(bytes);
    try {
        return reader.Run();
    } catch (const Refused& e) {
        std::string why =
            std::string(e.what()) + " (byte " + std::to_string(reader.position()) + ")";
        // Logged before `why` is moved into the caller's string, which leaves it unspecified.
        Log::e("Binary object graph refused: {0}", why);
        if (error) *error = std::move(why);
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        Log::e("Binary object graph refused: out of memory");
        if (error) *error = "out of memory";
        return std::nullopt;
    }
}

std::optional<Object> Read(std::istream& in, std::string* error) {
    std::vector<uint8_t> bytes;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually falls short and sets the fail bit, yet its bytes count; gcount()
        // tells how many arrived. A stream that has already failed on entry skips the loop, and
        // unless it is bad the empty input is then refused as truncated.
        auto got = static_cast<size_t>(in.gcount());
        // Checked before the bytes are appended, so the buffer never grows past the limit. A
        // stream of exactly kMaxStreamBytes is still accepted.
        if (bytes.size() + got > kMaxStreamBytes) {
            Log::e("Binary object graph refused: stream longer than {0} bytes", kMaxStreamBytes);
            if (error) *error = "stream too long";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    if (in.bad()) {
        Log::e("Binary object graph refused: read error");
        if (error) *error = "read error";
        return std::nullopt;
    }
    return Read(bytes, error);
}

std::vector<uint8_t> Write(const Object& root) {
    return Writer().Run(root);
}

}  // namespace Ostra::Nrbf
