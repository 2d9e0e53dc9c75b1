#pragma once
// The language table: text key -> text in the current language, from
// "config/language_<prefix>.txt" when that file exists, else
// "config/language.txt", and optionally from the cloud text store, whose text
// then replaces the local one.
//
// The two columns are read by position, whatever the header names them; a
// backslash followed by n in a text is a line break.
//
// Threads: a parse (on the table thread during a language switch) reads into
// new caches and puts them in place in one step, so Get, TryGet and count on
// the main thread see the old table or the new one, never a half-read one.
// dataList and GetData hand out the rows themselves: not while a parse runs.
#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/scene/Boxed.h"
#include "framework/data/tables/TDTable.h"
#include "platform/text/Text.h"

namespace Ostra {

class TDLanguage {
public:
    const std::string& id() const { return m_Id; }
    const std::string& value() const { return m_Value; }
    const std::string& TableKey() const { return m_Id; }

    // Key, then text; a table of one column gives every key "".
    void ReadRow(DataStreamReader& dataR);
    void Reset() {}

private:
    std::string m_Id;
    std::string m_Value;
};

class TDLanguageTable : public TDTable<TDLanguageTable, TDLanguage> {
public:
    static constexpr std::string_view TableName = "language";

    // No bytes only clears the table. Parses never overlap.
    static void Parse(const TableBytes& fileData);

    // "" for a key Helper::IsConfigStringValid rejects; the text of a known
    // key; else the key itself, after the missing-key warning.
    static std::string Get(std::string_view key);
    // Get, with the arguments filled in unless the text is empty. A text
    // that does not fit them throws Hostrun::Text::FormatError.
    static std::string GetFormat(std::string_view key, std::span<const Hostrun::Boxed> args);
    template <Hostrun::Text::FormatArg... A>
    static std::string GetFormat(std::string_view key, const A&... args) {
        const Hostrun::Boxed boxed[] = {Hostrun::Text::detail::BoxArg(args)..., Hostrun::Boxed()};
        return GetFormat(key, std::span<const Hostrun::Boxed>(boxed, sizeof...(A)));
    }
    // Silent lookup.
    static bool TryGet(std::string_view key, std::string& value);
    static int32_t count();

    // The descriptor to load for the current language prefix. When cloud
    // language texts are on it also asks the cloud text store for that file.
    // The descriptor lives until the next call.
    static TDTableMetaData* GetLanguageMetaData();
    static std::string FormatTableName(std::string_view rawName, std::string_view key);
    // Every key at info level, last row first.
    static void DumppAllKey();

    // A cloud text: parsed as the table, then OnLanguageTableSwitchFinish
    // and every text element translated again. Main thread.
    static void OnGetCloudTextSuccess(const std::string& msg);
    // Asks the store once more, for "language.txt".
    static void OnGetCloudError(const std::string& msg);

private:
    // A read that fails puts the rows read so far in place (`keepPartial`:
    // a table file) or leaves the table as it was (a cloud text, which must
    // not wipe a good local table).
    // `sourceName` names the text in errors: the file read, or the cloud text.
    static void ParseRows(const TableBytes& fileData, bool keepPartial, std::string sourceName);
    static void ParseLocal(const TableBytes& fileData, int round, std::string sourceName);
    static void ApplyCloudText(const std::string& msg, int round, const std::string& fileName);
    static void RetryDefault(int round);

    // Each request (GetLanguageMetaData) is a round. Its cloud text and its
    // local file may arrive in either order, and so may the files of two
    // switches in a row: the cloud text of a round wins over that round's
    // local file, and nothing of an older round replaces a newer one.
    static inline std::mutex s_ParseLock;
    // The caches, between a parse putting new ones in place and lookups.
    static inline std::mutex s_DataLock;
    static inline std::atomic<int> s_Round{0};
    // The round of the table in place and whether it came from the cloud;
    // guarded by s_ParseLock.
    static inline int s_TableRound = -1;
    static inline bool s_TableFromCloud = false;
    static inline std::optional<TDTableMetaData> s_LanguageMetaData;
};

}  // namespace Ostra
