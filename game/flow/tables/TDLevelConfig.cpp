/*
 * Turns the text cells of a level row into enemy rounds and box offers, and looks levels up for
 * play. Reset expands the Enemies cell once into the row, while the BoxInfo cell stays text and is
 * parsed again on each GetLevelBoxInfo call. A bad enemy cell throws; a bad box cell is only
 * logged and yields no box.
 */
#include "game/flow/tables/TDLevelConfig.h"

#include "framework/core/log/Log.h"
#include "framework/core/parse/Helper.h"
#include "game/flow/util/GameExtensions.h"
#include "platform/text/Text.h"

namespace Tambro::Game {

using Ostra::Helper;

// `groups` runs over the whole level, not per round, so 6000 in round 0 leaves 4000 for all later
// rounds together.
std::vector<std::vector<LevelEnemyInfo>> TDLevelConfig::ParseEnemies(std::string_view cell, int32_t levelId) {
    std::vector<std::vector<LevelEnemyInfo>> rounds;
    int32_t roundIndex = 0, groups = 0;
    for (const std::string& roundText : Helper::String2ListString(cell, ";")) {
        // Added before its groups are read, so a part without groups still counts as a round.
        std::vector<LevelEnemyInfo>& round = rounds.emplace_back();
        for (const std::string& group : Helper::String2ListString(roundText, "|")) {
            if (group.empty()) continue;
            const std::vector<int32_t> n = Helper::String2ListInt(group, ",");
            // The size test must come first, since n[2] exists only from three numbers on. Three
            // are enough when the count is 0 or less, because such a group is dropped before n[3]
            // is read.
            if (n.size() < 3 || (n.size() < 4 && n[2] > 0))
                throw Ostra::TableCellError(
                    "Enemies", Hostrun::Text::Format("level {0}: enemy group \"{1}\" is not id,level,count,shape",
                                                     levelId, group));
            if (n[2] <= 0) continue;
            // Checked before anything is queued: the count is the table's word.
            if (n[2] > kMaxEnemyGroups - groups)
                throw Ostra::TableCellError(
                    "Enemies", Hostrun::Text::Format("level {0}: enemy group \"{1}\" takes the level past {2} groups",
                                                     levelId, group, kMaxEnemyGroups));
            groups += n[2];
            round.insert(round.end(), static_cast<size_t>(n[2]), {n[0], n[1], roundIndex, n[3]});
        }
        ++roundIndex;
    }
    return rounds;
}

void TDLevelConfig::Reset() { m_LstEnemy = ParseEnemies(m_Enemies, m_ID); }

const TDLevelConfig* TDLevelConfigTable::GetDataBySaveData(int32_t key) {
    const auto& cache = Store().m_DataCache;
    // Reads the cache directly because GetData warns about a missing key, which is normal here.
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    if (dataList().empty()) {
        Ostra::Log::e("TDLevelConfigTable has no rows: no level {0}", key);
        return nullptr;
    }
    return dataList().back().get();
}

LevelBoxType LevelBoxTypeOf(std::string_view name) {
    if (name == "None") return LevelBoxType::None;
    if (name == "Power") return LevelBoxType::Power;
    if (name == "TryUse") return LevelBoxType::TryUse;
    if (name == "AssistsArmy") return LevelBoxType::AssistsArmy;
    if (name == "MixProb") return LevelBoxType::MixProb;
    return LevelBoxType::None;
}

std::optional<std::vector<LevelBoxInfo>> TDLevelConfigTable::ParseBoxInfo(std::string_view cell,
                                                                         std::string* error) {
    // Leaves `error` untouched; GetLevelBoxInfo tells "no box" from "malformed" by that.
    if (cell.empty() || cell == "0") return std::nullopt;
    std::vector<LevelBoxInfo> offers;
    for (const std::string& entry : Helper::String2ListString(cell, "|")) {
        const std::vector<std::string> f = Helper::String2ListString(entry, ",");
        LevelBoxInfo info;
        // One bad entry discards the offers already read. Fields past the fourth are ignored.
        if (f.size() < 4 || !Hostrun::Text::TryParseInt32(f[1], info.soliderId) ||
            !Hostrun::Text::TryParseInt32(f[2], info.num) || !Hostrun::Text::TryParseInt32(f[3], info.weight)) {
            if (error) *error = "box entry \"" + entry + "\" is not Type,soldier,amount,weight";
            return std::nullopt;
        }
        info.type = LevelBoxTypeOf(f[0]);
        offers.push_back(info);
    }
    return offers;
}

std::optional<LevelBoxInfo> TDLevelConfigTable::GetLevelBoxInfo(int32_t levelId) {
    const TDLevelConfig* row = GetData(levelId);
    if (!row) return std::nullopt;
    std::string error;
    const std::optional<std::vector<LevelBoxInfo>> offers = ParseBoxInfo(row->boxInfo(), &error);
    if (!offers) {
        if (!error.empty()) Ostra::Log::e("Level {0}: {1}", levelId, error);
        return std::nullopt;
    }
    // Returned without a draw, so its weight may be 0 and the shared generator does not advance.
    if (offers->size() == 1) return offers->front();
    std::vector<int32_t> weights;
    weights.reserve(offers->size());
    for (const LevelBoxInfo& o : *offers) weights.push_back(o.weight);
    // `weights` follows the order of `offers`, so the drawn index fits both.
    return (*offers)[static_cast<size_t>(GameExtensions::RandomByWeight(weights, 0))];
}

}  // namespace Tambro::Game
