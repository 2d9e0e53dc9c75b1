/*
 * Reads language tables from local files and cloud texts and answers key lookups from the table in
 * place. GetLanguageMetaData opens a round: it may ask the cloud store and returns a descriptor
 * for the local file, and both answers carry the round number, which decides whether they still
 * count. ParseRows fills new caches under s_ParseLock, held by its callers, and swaps them in
 * under s_DataLock, the lock the lookups take.
 */
#include "framework/data/i18n/TDLanguage.h"

#include "framework/data/i18n/AutoTranslation.h"
#include "framework/data/i18n/CloudTexts.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/files/FileMgr.h"
#include "framework/core/parse/Helper.h"
#include "framework/data/i18n/I18Mgr.h"

namespace Ostra {

void TDLanguage::ReadRow(DataStreamReader& dataR) {
    dataR.MoreFieldOnRow();  // moves to this row after the previous one
    m_Id.assign(dataR.ReadString());
    if (dataR.MoreFieldOnRow() == -1) {
        m_Value.clear();
        return;
    }
    std::string_view text = dataR.ReadString();
    m_Value.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        // The backslash itself has no escape: of two backslashes followed by n, the first is kept
        // and the second becomes a line break with the n. The size check keeps a lone backslash at
        // the end of the text.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            m_Value += '\n';
            ++i;
        } else {
            m_Value += text[i];
        }
    }
}

void TDLanguageTable::Parse(const TableBytes& fileData) {
    std::lock_guard lock(s_ParseLock);
    ParseRows(fileData, true, TableHelper::GetTableFilePath(Store().m_MetaData.tableName()));
}

void TDLanguageTable::ParseRows(const TableBytes& fileData, bool keepPartial, std::string sourceName) {
    Data& d = Store();
    decltype(d.m_DataCache) cache;
    std::vector<RowPtr> list;
    // The old caches go with the locals, outside the lock.
    auto putInPlace = [&] {
        // One lock for both swaps, so that the map and the list a reader sees belong to the same
        // table.
        std::lock_guard lock(s_DataLock);
        d.m_DataCache.swap(cache);
        d.m_DataList.swap(list);
    };
    if (!fileData) {
        putInPlace();
        return;
    }
    try {
        DataStreamReader reader(fileData, std::move(sourceName));
        const int32_t rows = reader.GetRowCount();
        // A negative count cast to size_t would ask for a huge reserve; the loop below simply runs
        // zero times for it.
        if (rows > 0) {
            cache.reserve(static_cast<size_t>(rows));
            list.reserve(static_cast<size_t>(rows));
        }
        for (int32_t i = 0; i < rows; ++i) {
            auto row = std::make_shared<TDLanguage>();
            row->ReadRow(reader);
            // The first row of a key wins. A duplicate is logged and stays out of the list too, so
            // list and cache hold the same rows.
            if (cache.try_emplace(row->id(), row).second) list.push_back(row);
            else Log::e(DuplicateMessage(), row->id());
            row->Reset();
        }
    } catch (...) {
        // A failure in the fifth row leaves four rows in place; a failure in the header leaves an
        // empty table.
        if (keepPartial) putInPlace();  // the rows read before the failure
        throw;
    }
    putInPlace();
    Log::i(SuccessMessage());
}

void TDLanguageTable::ParseLocal(const TableBytes& fileData, int round, std::string sourceName) {
    std::lock_guard lock(s_ParseLock);
    // With round 2 in place, a file of round 1 is dropped. A file of round 2 is read again, unless
    // the cloud text of round 2 is already there.
    if (round < s_TableRound || (round == s_TableRound && s_TableFromCloud)) {
        Log::i("Language table of an earlier request dropped");
        return;
    }
    // Set before the parse, because a file that fails halfway still puts its rows in place and so
    // owns the round.
    s_TableRound = round;
    s_TableFromCloud = false;
    ParseRows(fileData, true, std::move(sourceName));
}

std::string TDLanguageTable::Get(std::string_view key) {
    if (!Helper::IsConfigStringValid(key)) return {};
    std::string text;
    if (TryGet(key, text)) return text;
    Log::w(MissingKeyMessage(), key);
    return std::string(key);
}

std::string TDLanguageTable::GetFormat(std::string_view key, std::span<const Hostrun::Boxed> args) {
    std::string text = Get(key);
    if (text.empty()) return text;
    return Hostrun::Text::Format(text, args);
}

bool TDLanguageTable::TryGet(std::string_view key, std::string& value) {
    std::lock_guard lock(s_DataLock);
    const Data& d = Store();
    auto it = d.m_DataCache.find(key);
    if (it == d.m_DataCache.end()) {
        value.clear();
        return false;
    }
    // The text is copied while the lock is held; a parse may release the row as soon as the lock
    // is free.
    value = it->second->value();
    return true;
}

int32_t TDLanguageTable::count() {
    std::lock_guard lock(s_DataLock);
    return static_cast<int32_t>(Store().m_DataCache.size());
}

std::string TDLanguageTable::FormatTableName(std::string_view rawName, std::string_view key) {
    return Hostrun::Text::Format("{0}_{1}", rawName, key);
}

TDTableMetaData* TDLanguageTable::GetLanguageMetaData() {
    // From here on, cloud answers to earlier requests no longer match s_Round and are dropped.
    const int round = ++s_Round;
    const std::string name = FormatTableName(TableName, I18Mgr::S().langugePrefix().value_or(""));
    if (CloudTexts::isCloudLanguage) {
        const std::string cloudFile = name + ".txt";
        // The result is not needed: with no store installed the error is logged and the local file
        // below is loaded all the same.
        CloudTexts::GetCloudTextRes(
            cloudFile, [round, cloudFile](const std::string& msg) { ApplyCloudText(msg, round, cloudFile); },
            [round](const std::string&) { RetryDefault(round); });
    }
    const bool localized = FileMgr::S().FileExists(TableHelper::GetTableFilePath(name));
    std::string file = localized ? name : std::string(TableName);
    // Errors name the file this descriptor reads, not the table's own.
    DTableOnParse parse([round, path = TableHelper::GetTableFilePath(file)](const TableBytes& fileData) {
        ParseLocal(fileData, round, path);
    });
    // Replaces the descriptor that earlier calls returned a pointer to; whoever needs two at once
    // has to copy them.
    s_LanguageMetaData.emplace(std::move(parse), std::move(file));
    return &*s_LanguageMetaData;
}

void TDLanguageTable::DumppAllKey() {
    std::vector<RowPtr> rows;
    {
        std::lock_guard lock(s_DataLock);
        // Copies the shared pointers, so the logging runs without the lock and the rows outlive a
        // parse that replaces the table.
        rows = Store().m_DataList;
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) Log::i((*it)->id());
}

// Has no round of its own and takes the latest, so the text is not dropped as outdated.
void TDLanguageTable::OnGetCloudTextSuccess(const std::string& msg) { ApplyCloudText(msg, s_Round.load(), {}); }

void TDLanguageTable::OnGetCloudError(const std::string& /*msg*/) { RetryDefault(s_Round.load()); }

void TDLanguageTable::ApplyCloudText(const std::string& msg, int round, const std::string& fileName) {
    if (round != s_Round.load()) {
        Log::i("Cloud language text of an earlier request dropped");
        return;
    }
    {
        std::lock_guard lock(s_ParseLock);
        ParseRows(TableBytes(std::in_place, msg.begin(), msg.end()), false,
                  fileName.empty() ? std::string("cloud text") : "cloud text " + fileName);
        // Set after the parse: if the text throws, round and flag stay as they were and the local
        // file of this round can still be put in place.
        s_TableRound = round;
        s_TableFromCloud = true;
    }
    // Sent once s_ParseLock is released, since std::mutex is not recursive and a listener that
    // parses a table would block on it. A text that fails to parse throws before this point, so
    // nothing is announced.
    EventSystem::S().Send(EngineEventID::OnLanguageTableSwitchFinish);
    AutoTranslation::ReTranslationAll();
}

// Keeps the round of the failed request, so the default text is also dropped once a newer request
// exists. The empty error callback ends the chain after this second ask.
void TDLanguageTable::RetryDefault(int round) {
    const std::string cloudFile = std::string(TableName) + ".txt";
    CloudTexts::GetCloudTextRes(
        cloudFile, [round, cloudFile](const std::string& msg) { ApplyCloudText(msg, round, cloudFile); },
        [](const std::string&) {});
}

}  // namespace Ostra
