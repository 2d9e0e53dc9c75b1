/*
 * Turns formation JSON into slots, then moves their heights in place so that the group, set on its
 * lane, fits the lane band.
 */
#include "game/battle/manager/Formation.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/battle/manager/Battlefield.h"

namespace Tambro::Game {

std::optional<FormationData> FormationData::Parse(std::string_view json, std::string* error) {
    try {
        const nlohmann::json doc = nlohmann::json::parse(json);
        FormationData formation;
        // A missing key or a non-number throws into the catch below; an empty array gives no
        // slots.
        for (const nlohmann::json& slot : doc.at("pos")) {
            formation.pos.push_back({slot.at("x").get<double>(), slot.at("y").get<double>()});
        }
        return formation;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

void FormationData::ShiftIntoBand(double lane) {
    if (pos.empty()) return;
    const double edge = Battlefield::kLaneEdge;
    double extreme = lane + pos.front().y;
    int direction = 0;
    for (const PosData& slot : pos) {
        const double v = lane + slot.y;
        // With >= the first slot, which set `extreme`, counts too.
        if (v > edge && v >= extreme) {
            direction = -1;
            extreme = v;
        } else if (v < -edge && v <= extreme) {
            direction = 1;
            extreme = v;
        }
    }
    if (direction == 0) return;
    // At lane 4 with heights 0, 0.5 and -0.5 the extreme is 4.5, so every slot moves by (4.5 -
    // 3.2) * -1 = -1.3.
    const double shift = (std::abs(extreme) - edge) * direction;
    for (PosData& slot : pos) slot.y += shift;
}

}  // namespace Tambro::Game
