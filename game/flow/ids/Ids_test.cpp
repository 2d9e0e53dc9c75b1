/*
 * Checks the hand-kept tables of ids against each other: event names against their keys, and the
 * two panel lists against the panel enum. The bus test uses a bus of its own, so no other listener
 * can affect the count.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/ids/UIID.h"

namespace Tambro::Game {
namespace {

TEST(EventIDTest, GameKeysShareTheBusByValueAndNameThemselves) {
    EXPECT_EQ(EnumName(EventID::OnPanelClose), "OnPanelClose");
    EXPECT_EQ(EnumName(EventID::OnUpdatePropInfo), "OnUpdatePropInfo");
    EXPECT_EQ(EnumName(EventID::OnCloseLevelBox), "OnCloseLevelBox");
    EXPECT_EQ(EnumName(static_cast<EventID>(39)), "");
    EXPECT_EQ(EnumName(static_cast<EventID>(-1)), "");
    EXPECT_EQ(Ostra::EventKeyText(EventID::OnCreateSolider), "OnCreateSolider");

    // A listener on the plain number hears the game key.
    Ostra::EventSystem bus;
    // Adding the key rather than counting calls checks two things at once: 30 means one delivery
    // with the right key, while two deliveries would give 60.
    int heard = 0;
    bus.Register(30, Ostra::OnEvent([&](int32_t key, std::span<const Hostrun::Boxed>) { heard += key; }));
    bus.Send(EventID::OnCreateSolider);
    EXPECT_EQ(heard, 30);
}

TEST(GamePanelsTest, EveryPanelIsRegisteredOnceAndTheUnregisteredNever) {
    // One set spans both lists, so an id present in each of them fails too.
    std::set<int32_t> ids;
    for (auto list : {GamePanels::StaticPanels(), GamePanels::AllPanels()})
        for (const PanelRegistration& p : list) {
            EXPECT_TRUE(ids.insert(p.uiId).second) << "registered twice: " << p.uiId;
            EXPECT_FALSE(p.resourceName.empty());
        }
    for (int32_t id = 0; id <= static_cast<int32_t>(UIID::LevelBoxPanel); ++id) {
        // A newly registered or dropped panel has to be reflected here.
        const bool neverRegistered = id == 6 || id == 10 || id == 12 || id == 13;
        EXPECT_EQ(ids.count(id), neverRegistered ? 0u : 1u) << "UIID " << id;
    }
    EXPECT_EQ(GamePanels::StaticPanels().size(), 2u);
    EXPECT_EQ(GamePanels::AllPanels().front().uiId, 100001);
    EXPECT_EQ(GamePanels::AllPanels().back().uiId, static_cast<int32_t>(UIID::LevelBoxPanel));
}

}  // namespace
}  // namespace Tambro::Game
