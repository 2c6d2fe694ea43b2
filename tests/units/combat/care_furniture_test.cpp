// The hospital furniture a patient is taken to and the tile a worker stands
// on beside its target.

#include <gtest/gtest.h>

#include <set>

#include "history/abstract_building.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "units/combat/health_care.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"
#include "worldgen/world_data.h"

namespace {

// Sets up site 5 with a hospital as location 0 and a mead hall as location 1. Zones are tied to
// them by site_id and location_id, which is how a piece of furniture comes to belong to a
// hospital.
class care_furniture : public local_map_test {
protected:
    // Making buildings draws ids from a global counter; it is put back at the end so that other
    // tests start from the same number.
    int32_t saved_next_id = next_building_global_id;
    unitst doctor, patient;

    care_furniture()
    {
        make_map(2, 1, 1, TILETYPE_LAYER_FLOOR_1);
        world.world_data = new world_datast();
        auto *site = new world_sitest();
        site->id = 5;
        site->buildings.push_back(new abstract_buildingst(ABSTRACT_BUILDING_HOSPITAL));
        site->buildings.back()->id = 0;
        site->buildings.push_back(new abstract_buildingst(ABSTRACT_BUILDING_MEAD_HALL));
        site->buildings.back()->id = 1;
        world.world_data->sites.push_back(site);
        doctor.pos = {1, 1, 0};
        patient.pos = {10, 10, 0};
    }
    ~care_furniture() override { next_building_global_id = saved_next_id; }

    // Puts one finished piece of furniture on a single tile inside an active zone of the given
    // location, and returns the piece, not the zone.
    buildingst *furnished_zone(int32_t location, int16_t type, int16_t x, int16_t y)
    {
        auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        zone->zone_flags = CIVZONE_FLAG_ACTIVE;
        zone->site_id = 5;
        zone->location_id = location;
        auto &zones = world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE];
        // The zone is added only if creating it has not already listed it, so it cannot appear
        // twice.
        if (std::find(zones.begin(), zones.end(), zone) == zones.end()) zones.push_back(zone);
        buildingst *piece = building_handlerst_create_building(type);
        piece->centerx = piece->x1 = piece->x2 = x;
        piece->centery = piece->y1 = piece->y2 = y;
        piece->z = 0;
        // The last stage makes the piece count as fully built.
        piece->set_stage(piece->get_stage_count());
        zone->contained_buildings.push_back(piece);
        return piece;
    }
};

} // namespace

TEST_F(care_furniture, OnlyAFreeTableOfAHospitalIsChosenTheNearestFirst)
{
    buildingst *tavern_table = furnished_zone(1, BUILDING_TYPE_TABLE, 11, 10);
    EXPECT_EQ(find_hospital_table(doctor, patient), nullptr) << "a tavern's table is never chosen";
    buildingst *far_table = furnished_zone(0, BUILDING_TYPE_TABLE, 25, 10);
    buildingst *near_table = furnished_zone(0, BUILDING_TYPE_TABLE, 13, 12);
    // From the patient at (10, 10) the table at (13, 12) is 3 tiles away and the one at (25, 10)
    // is 15.
    EXPECT_EQ(find_hospital_table(doctor, patient), near_table);
    near_table->get_use_lists()->ids.push_back(7);
    near_table->get_use_lists()->values.push_back(2);
    EXPECT_EQ(find_hospital_table(doctor, patient), far_table) << "an occupied table is passed over";
    EXPECT_EQ(find_hospital_traction_bench(doctor, patient), nullptr);
    // A caged patient is measured from its cage, here beside the far table.
    auto *cage = new itemst_for_test();
    cage->id = 400;
    cage->pos = {24, 10, 0};
    world.items.all_items.push_back(cage);
    auto *inside = new general_ref_contained_in_itemst();
    inside->set_id(400);
    // The flag and the reference go together: the flag says the patient is caged, the reference
    // gives the cage's id, and the item list turns that id into a position.
    patient.general_refs.push_back(inside);
    patient.flags1 |= UNIT_FLAGS1_CAGED;
    near_table->users.clear();
    // Measured from the cage at (24, 10), the far table is 1 tile away and the near one 11.
    EXPECT_EQ(find_hospital_table(doctor, patient), far_table);
    patient.flags1 &= ~UNIT_FLAGS1_CAGED;
    for (general_refst *ref : patient.general_refs) delete ref;
    patient.general_refs.clear();
    patient.pos = {-30000, -30000, -30000};
    EXPECT_EQ(find_hospital_table(doctor, patient), nullptr) << "a patient with no place";
    (void)tavern_table;
}

TEST_F(care_furniture, AWorkerStandsOnTheNearestReachableTileBesideItsTarget)
{
    doctor.pos = {5, 2, 0};
    std::set<std::pair<int16_t, int16_t>> seen;
    // The tile is drawn at random among equals. If the three are equally likely, 60 draws leave
    // one out less than once in a billion runs.
    for (int i = 0; i < 60; ++i) {
        int16_t x, y, z;
        doctor.pick_tile_beside(5, 5, 0, x, y, z);
        // The tiles beside the target in its own row, (4, 5) and (6, 5), are 3 away from the
        // worker, so only row 4 qualifies.
        EXPECT_EQ(y, 4);
        EXPECT_EQ(z, 0);
        seen.insert({x, y});
    }
    // (4, 4), (5, 4) and (6, 4) lie at distance 2 from (5, 2); each is drawn.
    EXPECT_EQ(seen.size(), 3u);
    int16_t x, y, z;
    // The map is one level high, so level 7 has no tiles to offer.
    doctor.pick_tile_beside(5, 5, 7, x, y, z);
    EXPECT_EQ(x, -30000) << "no tile on a level off the map";
}
