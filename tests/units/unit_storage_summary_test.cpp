// A unit's storage furniture: which chest, cabinet, rack and stand it picks,
// what counts as still to be put away, and where each belonging goes.
#include <gtest/gtest.h>

#include "core/random.h"
#include "keepstead/squad.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/unit_storage_summary.h"
#include "world/next_ids.h"

namespace {

class unit_storage_summary : public unit_action_map {
protected:
    unit_storage_summary() : owner(make_unit(1, 1, 1)) {}
    ~unit_storage_summary() override
    {
        for (squadst *s : world.squads) delete s;
        world.squads.clear();
        world.building_handler.clear();
        next_building_global_id = saved_next_id_;
    }
    // A finished piece of furniture built from one item of its kind.
    template <class Item>
    buildingst &furniture(int16_t type, int32_t x, int32_t y)
    {
        buildingst *b = building_handlerst_create_building(type);
        b->x1 = b->x2 = b->centerx = x;
        b->y1 = b->y2 = b->centery = y;
        b->z = 0;
        b->add_to_kind_lists(true);
        auto &actual = static_cast<building_actualst &>(*b);
        actual.construction_stage = actual.get_stage_count();
        actual.add_contained_item(new Item(false))->use_mode = 2;
        return *b;
    }
    // A bedroom over tiles (x0..x1, y 0..3) with the furniture in it.
    building_civzonest &room(int32_t x0, int32_t x1, std::initializer_list<buildingst *> inside,
                             int32_t kind = CIVZONE_TYPE_BEDROOM, unitst *holder = nullptr)
    {
        auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        zone->set_zone_type(kind);
        zone->z = 0;
        zone->room.x = x0;
        zone->room.y = 0;
        zone->room.width = x1 - x0 + 1;
        zone->room.height = 4;
        zone->room.extents = new uint8_t[size_t(zone->room.width * 4)];
        std::fill_n(zone->room.extents, zone->room.width * 4, uint8_t(1));
        for (buildingst *b : inside) {
            zone->contained_buildings.push_back(b);
            b->relations.push_back(zone);
        }
        // Given as the game gives rooms: the zone names its owner.
        zone->remove_owner(holder ? holder : &owner);
        return *zone;
    }
    template <class Item>
    static void fill(buildingst &b, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) static_cast<building_actualst &>(b).add_contained_item(new Item(false));
    }
    template <class Item>
    Item &belonging()
    {
        auto *item = new Item(false);
        item->set_owner(owner);
        return *item;
    }
    storage_tilest spot(itemst &item, const room_storage_summaryst &rooms, const squad_storage_summaryst *squad = nullptr,
                        bool no_floor = true)
    {
        storage_tilest t;
        owner.choose_storage_spot(item, t.x, t.y, t.z, rooms, squad, no_floor);
        return t;
    }
    static bool at(const storage_tilest &t, const buildingst &b) { return t.x == b.centerx && t.y == b.centery; }

    unitst &owner;
    int32_t saved_next_id_ = next_building_global_id;
};

TEST_F(unit_storage_summary, AUnitWithoutRoomsHasNoPicks)
{
    room_storage_summaryst s;
    owner.summarize_owned_rooms_and_items(s, -1);
    EXPECT_FALSE(s.free_tile.set());
    EXPECT_FALSE(s.chest_pick.set());
    EXPECT_FALSE(s.rack_pick.set());
    EXPECT_EQ(s.chest_count + s.cabinet_count + s.rack_count + s.stand_count + s.unstored_item_count, 0);
    for (int k = 0; k < STORAGE_ARMOUR_KINDS; ++k) EXPECT_FALSE(s.stand_accepts[k]);
}

TEST_F(unit_storage_summary, TheRackWithMostRoomIsPickedAndSiegeAmmunitionWantsAnEmptyOne)
{
    buildingst &three = furniture<item_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 2, 1);
    buildingst &five = furniture<item_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 4, 1);
    fill<item_weaponst>(three, 2);
    room(0, 7, {&three, &five});
    item_weaponst &axe = belonging<item_weaponst>();
    item_siegeammost &bolt = belonging<item_siegeammost>();
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        push_random_seed(seed);
        room_storage_summaryst s;
        owner.summarize_owned_rooms_and_items(s, -1);
        pop_random_generator();
        EXPECT_EQ(s.rack_count, 2);
        EXPECT_EQ(s.rack_best_free, 5);
        EXPECT_TRUE(at(s.rack_pick, five)) << seed;
        EXPECT_TRUE(at(spot(axe, s), five));
        EXPECT_TRUE(at(spot(bolt, s), five));
    }
    // Once the empty rack holds one weapon, the bolt finds no rack.
    fill<item_weaponst>(five, 1);
    room_storage_summaryst s;
    owner.summarize_owned_rooms_and_items(s, -1);
    EXPECT_EQ(s.rack_best_free, 4);
    EXPECT_FALSE(spot(bolt, s).set());
    EXPECT_TRUE(spot(axe, s).set());
}

TEST_F(unit_storage_summary, ChestsCabinetsAndStandsTakeTheirOwnKinds)
{
    buildingst &chest = furniture<item_boxst>(BUILDING_TYPE_BOX, 1, 1);
    buildingst &cabinet = furniture<item_cabinetst>(BUILDING_TYPE_CABINET, 2, 1);
    buildingst &stand = furniture<item_armorstandst>(BUILDING_TYPE_ARMORSTAND, 3, 1);
    fill<item_barst>(cabinet, 3);
    fill<item_helmst>(stand, 1);
    room(0, 5, {&chest, &cabinet, &stand});
    room_storage_summaryst s;
    owner.summarize_owned_rooms_and_items(s, -1);
    EXPECT_EQ(s.chest_count, 1);
    EXPECT_EQ(s.cabinet_count, 1);
    EXPECT_EQ(s.stand_count, 1);
    // The cabinet's fuller state leaves the chest's room alone.
    EXPECT_EQ(s.chest_best_free, static_cast<building_actualst &>(chest).get_free_volume(false));
    EXPECT_LT(s.cabinet_best_free, s.chest_best_free);
    EXPECT_TRUE(at(s.chest_pick, chest));
    EXPECT_TRUE(at(s.cabinet_pick, cabinet));
    EXPECT_FALSE(s.stand_accepts[1]);  // the helm slot is taken
    EXPECT_TRUE(s.stand_accepts[5]);
    // Clothing without armour goes to the cabinet, a shield to the stand,
    // a helm nowhere (its slot is full), a bag to the chest.
    EXPECT_TRUE(at(spot(belonging<item_pantsst>(), s), cabinet));
    EXPECT_TRUE(at(spot(belonging<item_shieldst>(), s), stand));
    EXPECT_TRUE(at(spot(belonging<item_bagst>(), s), chest));
    // Out of use (forbidden frame) furniture is not counted.
    static_cast<building_actualst &>(chest).contained_items[0]->item->flags |= ITEM_FLAG_FORBID;
    owner.summarize_owned_rooms_and_items(s, -1);
    EXPECT_EQ(s.chest_count, 0);
    EXPECT_FALSE(s.chest_pick.set());
}

TEST_F(unit_storage_summary, WhereAnItemLiesDecidesWhetherItMovesAndIsCounted)
{
    buildingst &chest = furniture<item_boxst>(BUILDING_TYPE_BOX, 3, 3);
    room(0, 5, {&chest});
    item_bagst &stored = belonging<item_bagst>();
    static_cast<building_actualst &>(chest).add_contained_item(&stored);
    item_barst &on_floor = belonging<item_barst>();
    on_floor.flags |= ITEM_FLAG_ON_GROUND;
    on_floor.pos = {1, 1, 0};
    item_barst &elsewhere = belonging<item_barst>();
    elsewhere.flags |= ITEM_FLAG_ON_GROUND;
    elsewhere.pos = {20, 20, 0};
    item_barst &forbidden = belonging<item_barst>();
    forbidden.flags |= ITEM_FLAG_FORBID;

    EXPECT_EQ(stored.get_room_claim(owner), 2);
    EXPECT_EQ(on_floor.get_room_claim(owner), 1);
    EXPECT_EQ(elsewhere.get_room_claim(owner), 0);
    room_storage_summaryst s;
    owner.summarize_owned_rooms_and_items(s, -1);
    // Owned items carry the owned bit, which does not keep them out.
    EXPECT_EQ(s.unstored_item_count, 2);
    ASSERT_TRUE(s.free_tile.set());
    EXPECT_FALSE(spot(stored, s, nullptr, false).set());
    // With the chest full only the bare floor is left, and only for what
    // does not already lie in the room.
    s.chest_best_free = 0;
    EXPECT_FALSE(spot(on_floor, s, nullptr, false).set());
    const storage_tilest floor = spot(elsewhere, s, nullptr, false);
    EXPECT_EQ(floor.x, s.free_tile.x);
    EXPECT_FALSE(spot(elsewhere, s, nullptr, true).set());
}

// Whose furniture it is comes from the zones it stands in: a spouse shares
// the bedroom, and an office of someone else's laid over the same chest makes
// it theirs.
TEST_F(unit_storage_summary, TheRoomClaimAsksTheBuildingWhoseItIs)
{
    unitst &spouse = make_unit(2, 9, 9);
    unitst &stranger = make_unit(3, 9, 8);
    owner.relationship_ids[1] = spouse.id;
    spouse.relationship_ids[1] = owner.id;
    buildingst &chest = furniture<item_boxst>(BUILDING_TYPE_BOX, 3, 3);
    room(0, 5, {&chest});
    item_bagst &stored = belonging<item_bagst>();
    static_cast<building_actualst &>(chest).add_contained_item(&stored);
    item_barst &on_floor = belonging<item_barst>();
    on_floor.flags |= ITEM_FLAG_ON_GROUND;
    on_floor.pos = {1, 1, 0};

    EXPECT_EQ(stored.get_room_claim(owner), 2);
    EXPECT_EQ(stored.get_room_claim(spouse), 2);
    EXPECT_EQ(on_floor.get_room_claim(spouse), 1);
    EXPECT_EQ(stored.get_room_claim(stranger), 0);
    EXPECT_EQ(on_floor.get_room_claim(stranger), 0);

    room(2, 4, {&chest}, CIVZONE_TYPE_OFFICE, &stranger);
    EXPECT_EQ(stored.get_room_claim(owner), 0);
    EXPECT_EQ(stored.get_room_claim(spouse), 0);
    EXPECT_EQ(stored.get_room_claim(stranger), 2);
    EXPECT_EQ(on_floor.get_room_claim(owner), 1) << "the bedroom floor is still the couple's";
}

TEST_F(unit_storage_summary, ZoneKindLimitsTheSummaryToTombs)
{
    buildingst &chest = furniture<item_boxst>(BUILDING_TYPE_BOX, 1, 1);
    buildingst &coffin_chest = furniture<item_boxst>(BUILDING_TYPE_BOX, 12, 1);
    room(0, 5, {&chest});
    room(10, 14, {&coffin_chest}, CIVZONE_TYPE_TOMB);
    room_storage_summaryst s;
    owner.summarize_owned_rooms_and_items(s, CIVZONE_TYPE_TOMB);
    EXPECT_EQ(s.chest_count, 1);
    EXPECT_TRUE(at(s.chest_pick, coffin_chest));
    ASSERT_TRUE(s.free_tile.set());
    EXPECT_GE(s.free_tile.x, 10);
    owner.summarize_owned_rooms_and_items(s, -1);
    EXPECT_EQ(s.chest_count, 2);
    // Listing a room twice keeps one entry.
    const size_t rooms = owner.owned_buildings.size();
    owner.add_owned_room(owner.owned_buildings.front());
    EXPECT_EQ(owner.owned_buildings.size(), rooms);
}

TEST_F(unit_storage_summary, AnOwnedSquadWeaponPrefersTheUnitsOwnRack)
{
    auto *squad = new squadst;
    squad->id = 4;
    squad->positions.push_back(new squad_positionst);
    world.squads.push_back(squad);
    owner.squad_id = 4;
    owner.squad_position = 0;
    buildingst &squad_rack = furniture<item_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 20, 20);
    squad_rack.set_squad(4, -1);
    buildingst &other_squads = furniture<item_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 22, 20);
    other_squads.set_squad(5, -1);
    buildingst &own_rack = furniture<item_weaponrackst>(BUILDING_TYPE_WEAPONRACK, 2, 1);
    room(0, 5, {&own_rack});

    auto *issued = new item_weaponst(false);
    item_weaponst &mine = belonging<item_weaponst>();
    squad->positions[0]->assigned_items = {std::min(issued->id, mine.id), std::max(issued->id, mine.id)};
    squad_storage_summaryst q;
    owner.summarize_squad_storage(q);
    EXPECT_EQ(q.rack_count, 1);
    EXPECT_TRUE(at(q.rack_pick, squad_rack));
    room_storage_summaryst s;
    owner.summarize_owned_rooms_and_items(s, -1);
    // Not the unit's own: it stays with the squad.
    EXPECT_TRUE(at(spot(*issued, s, &q), squad_rack));
    EXPECT_TRUE(at(spot(mine, s, &q), own_rack));
    fill<item_weaponst>(own_rack, 5);
    owner.summarize_owned_rooms_and_items(s, -1);
    EXPECT_TRUE(at(spot(mine, s, &q), squad_rack));
}

}  // namespace
