// Activity zones: owners and their exclusive kinds, the links with the
// buildings of their area, assignments, and the zone's save record.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/support/scratch_folder.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/support/area_buildings.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Checks activity zones through the links they keep with units, buildings, history figures and the
// save record. The fixture supplies three units, with a and spouse married to each other through
// relationship_ids[1] and b single. Passing a unit to remove_owner makes that unit the owner, and
// the tests follow the change through owner_id on the zone and owned_buildings on the units. Links
// to buildings are two-sided as well, with contained_buildings on the zone and relations on the
// building. The units are members of the fixture while the world holds plain pointers to them, so
// the world's lists are emptied before they die.
struct CivzoneTest : ::testing::Test {
  int32_t saved_next_id = next_building_global_id;
  unitst a, b, spouse;

  CivzoneTest()
  {
    a.id = 1;
    b.id = 2;
    spouse.id = 3;
    a.relationship_ids[1] = 3;
    spouse.relationship_ids[1] = 1;
    world.units_all = {&a, &b, &spouse};
  }
  ~CivzoneTest() override
  {
    // Buildings go before the unit list is emptied, because a destroyed zone takes itself out of
    // the units' owned_buildings.
    world.building_handler.clear();
    world.units_all.clear();
    next_building_global_id = saved_next_id;
    for (unitst *u : {&a, &b, &spouse}) {
      // assign_unit puts references on the units, and a test may end with some still there, so
      // they are deleted here.
      for (general_refst *ref : u->general_refs) delete ref;
      u->general_refs.clear();
    }
  }

  // A zone of the kind painted over x1..x2, y1..y2 on level 0, every tile in.
  static building_civzonest *zone(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    auto *z = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, x1, y1, x2, y2);
    z->set_zone_type(kind);
    z->add_to_kind_lists(true);
    return z;
  }
};

TEST_F(CivzoneTest, OnlyOwnableKindsTakeAnOwner)
{
  building_civzonest *pen = zone(CIVZONE_TYPE_PEN, 0, 0, 2, 2);
  // Set to 0 so that a write by remove_owner would show. A tomb, by contrast, has its kind_data
  // changed when it gets an owner.
  pen->kind_data = 0;
  pen->remove_owner(&a);
  EXPECT_EQ(pen->owner_id, -1);
  EXPECT_EQ(pen->kind_data, 0);
  EXPECT_TRUE(a.owned_buildings.empty());

  building_civzonest *bedroom = zone(CIVZONE_TYPE_BEDROOM, 0, 0, 2, 2);
  // Despite its name the call gives the room to a: owner_id goes from -1 to 1, the id of a.
  bedroom->remove_owner(&a);
  EXPECT_EQ(bedroom->owner_id, 1);
  EXPECT_TRUE(bedroom->is_owned());
  // A bedroom is shared with the spouse.
  EXPECT_EQ(a.owned_buildings, std::vector<buildingst *>{bedroom});
  EXPECT_EQ(spouse.owned_buildings, std::vector<buildingst *>{bedroom});
  // Giving it to another takes it from both.
  bedroom->remove_owner(&b);
  EXPECT_TRUE(a.owned_buildings.empty());
  EXPECT_TRUE(spouse.owned_buildings.empty());
  EXPECT_EQ(b.owned_buildings, std::vector<buildingst *>{bedroom});
}

TEST_F(CivzoneTest, ASecondTombTakesTheFirstAwayButASecondBedroomDoesNot)
{
  building_civzonest *tomb1 = zone(CIVZONE_TYPE_TOMB, 0, 0, 1, 1);
  building_civzonest *tomb2 = zone(CIVZONE_TYPE_TOMB, 5, 0, 6, 1);
  EXPECT_EQ(tomb1->kind_data, 1);
  // The tomb starts with kind_data 1 from its kind, and gaining an owner adds the bit of value 2,
  // which makes 3.
  tomb1->remove_owner(&a);
  EXPECT_EQ(tomb1->kind_data, 3);  // both burial bits
  EXPECT_TRUE(spouse.owned_buildings.empty());  // tombs are not shared
  // a already has tomb1. Taking tomb2 sets tomb1's owner back to -1 and drops it from a's list, so
  // a unit keeps one tomb at a time.
  tomb2->remove_owner(&a);
  EXPECT_EQ(tomb1->owner_id, -1);
  EXPECT_EQ(tomb2->owner_id, 1);
  EXPECT_EQ(a.owned_buildings, std::vector<buildingst *>{tomb2});

  building_civzonest *bed1 = zone(CIVZONE_TYPE_BEDROOM, 0, 5, 1, 6);
  building_civzonest *bed2 = zone(CIVZONE_TYPE_BEDROOM, 5, 5, 6, 6);
  // b is used here because its list is still empty and it has no spouse, so the whole list can be
  // compared.
  bed1->remove_owner(&b);
  bed2->remove_owner(&b);
  EXPECT_EQ(bed1->owner_id, 2);
  EXPECT_EQ(b.owned_buildings, (std::vector<buildingst *>{bed1, bed2}));

  // A destroyed zone leaves every unit's list.
  discard_building(bed1);
  EXPECT_EQ(b.owned_buildings, std::vector<buildingst *>{bed2});
}

TEST_F(CivzoneTest, BuildingsLinkByTheirNorthWestCorner)
{
  building_civzonest *room = zone(CIVZONE_TYPE_BEDROOM, 2, 2, 5, 5);
  room->room.extents[0] = 0;  // (2, 2) is not in the room
  auto place = [](int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    buildingst *bld = building_handlerst_create_building(type);
    bld->x1 = x1;
    bld->y1 = y1;
    bld->x2 = x2;
    bld->y2 = y2;
    bld->z = 0;
    bld->add_to_kind_lists(true);
    return bld;
  };
  buildingst *bed = place(BUILDING_TYPE_BED, 3, 3, 3, 3);
  // The table covers (2, 2) to (3, 3), and its other tiles lie inside the room. Only its x1, y1
  // corner is tested, and that is the tile just taken out, so it is not linked.
  buildingst *corner = place(BUILDING_TYPE_TABLE, 2, 2, 3, 3);
  buildingst *gear = place(BUILDING_TYPE_GEAR_ASSEMBLY, 4, 4, 4, 4);  // joins no zone
  link_zone_to_buildings(*room);
  EXPECT_EQ(room->contained_buildings, std::vector<buildingst *>{bed});
  EXPECT_EQ(bed->relations, std::vector<building_civzonest *>{room});
  EXPECT_TRUE(corner->relations.empty());
  EXPECT_TRUE(gear->relations.empty());

  // Attaching asks no kind, and the owner shows through the zone.
  attach_building_to_zones(*gear);
  EXPECT_EQ(gear->relations, std::vector<building_civzonest *>{room});
  // Ownership is stored on the zone alone. The bed answers is_owned through the room in its
  // relations.
  room->remove_owner(&b);
  EXPECT_TRUE(bed->is_owned());

  // Detaching from the building's side must also clear the zone's side, which is why only gear is
  // left in the room. The call after it does the same from the zone's side.
  bed->detach_from_zones();
  EXPECT_EQ(room->contained_buildings, std::vector<buildingst *>{gear});
  room->detach_contained_buildings();
  EXPECT_TRUE(gear->relations.empty());

  EXPECT_EQ(get_map_tile_byte(*room, 5, 5, 0), 1);
  // The room is 4 tiles wide from x = 2, so x = 6 is the first column outside it.
  EXPECT_EQ(get_map_tile_byte(*room, 6, 5, 0), 0);  // x + width
  EXPECT_EQ(get_map_tile_byte(*room, 5, 5, 1), 0);
}

TEST_F(CivzoneTest, AssigningTwiceListsTwiceAndOneUnassignTakesOne)
{
  building_civzonest *pen = zone(CIVZONE_TYPE_PEN, 0, 0, 2, 2);
  pen->assign_unit(&a);
  // A second assignment is not filtered out: each call adds one id to the zone and one reference
  // to the unit, and the two counts must stay equal.
  pen->assign_unit(&a);
  EXPECT_EQ(pen->assigned_units, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(a.general_refs.size(), 2u);
  pen->unassign_unit(&a);
  EXPECT_EQ(pen->assigned_units, (std::vector<int32_t>{1}));
  ASSERT_EQ(a.general_refs.size(), 1u);
  EXPECT_EQ(a.general_refs[0]->get_id(), pen->id);
  // b was never assigned, so the call has to leave a's entry alone.
  pen->unassign_unit(&b);
  EXPECT_EQ(pen->assigned_units.size(), 1u);
  // Releasing the links removes the zone's remaining reference from a, without a separate
  // unassign.
  pen->release_links(false, false);
  EXPECT_TRUE(a.general_refs.empty());
}

TEST_F(CivzoneTest, TheZoneRecordReadsBackAndDropsMissingAssignments)
{
  scratch_folder dir;
  next_building_global_id = 30;
  building_civzonest *pond = zone(CIVZONE_TYPE_POND, 0, 0, 3, 3);
  buildingst *well = building_handlerst_create_building(BUILDING_TYPE_WELL);
  pond->contained_buildings.push_back(well);
  pond->kind_data = 3;
  // The delay is kept in the 16-bit kind_data2, so 70000 wraps to 70000 - 65536 = 4464, and that
  // value is what reads back.
  pond->set_setting(CIVZONE_SETTING_FILL_DELAY, 70000);
  // Of these ids only 2 belongs to a unit in the world. Loading keeps it and drops 5 and 12, with
  // a log message for each.
  pond->assigned_units = {5, 2, 12};
  pond->home_figures = {44};
  pond->zone_flags = CIVZONE_FLAG_ACTIVE;
  pond->zone_num = 6;
  // No owner is given to the pond, so the 7 that loads as owner_id can come only from this field.
  pond->saved_owner_id = 7;
  pond->squad_uses.push_back(new civzone_squad_usest{9, 3});
  const std::string path = dir.file("zone.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    // The type is written ahead of the record because create_building_for_load reads it first to
    // pick the class; read_file then takes the rest.
    f.write_int32(pond->get_type());
    pond->write_file(f);
    ASSERT_TRUE(f.close());
  }
  pond->contained_buildings.clear();
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  std::unique_ptr<buildingst> loaded(create_building_for_load(f));
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(loaded->read_file(f, 3547)) << f.error_text();
  auto &back = static_cast<building_civzonest &>(*loaded);
  EXPECT_EQ(back.type, CIVZONE_TYPE_POND);
  EXPECT_EQ(back.kind_data, 3);
  EXPECT_EQ(back.kind_data2, (int16_t)70000);
  EXPECT_EQ(back.assigned_units, std::vector<int32_t>{2});
  EXPECT_EQ(back.home_figures, std::vector<int32_t>{44});
  EXPECT_EQ(back.zone_flags, CIVZONE_FLAG_ACTIVE);
  EXPECT_EQ(back.zone_num, 6);
  EXPECT_EQ(back.owner_id, 7);  // the stored-away owner
  EXPECT_EQ(back.contained_buildings, std::vector<buildingst *>{well});
  ASSERT_EQ(back.squad_uses.size(), 1u);
  EXPECT_EQ(back.squad_uses[0]->flags, 3);
  // Emptied before loaded goes out of scope, so that the zone is destroyed with no link to the
  // well.
  back.contained_buildings.clear();

  std::ifstream in("errorlog.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t twelve = log.find("Civ Zone Pond " + std::to_string(pond->id) + ": Null Unit Assignment (Id 12)");
  const size_t five = log.find("Civ Zone Pond " + std::to_string(pond->id) + ": Null Unit Assignment (Id 5)");
  ASSERT_NE(twelve, std::string::npos) << log;
  ASSERT_NE(five, std::string::npos) << log;
  // 12 stands after 5 in the list but is logged first, so the missing ids are reported from the
  // back.
  EXPECT_LT(twelve, five);
}

TEST_F(CivzoneTest, LinkChangesRaiseTheKeepsteadUpdateBit)
{
  // The mode is global and is put back at the end. The checks in between are EXPECTs, which do not
  // leave the test, so the restore is reached even when one fails.
  const int32_t saved_mode = gamemode;
  building_civzonest *room = zone(CIVZONE_TYPE_BEDROOM, 2, 2, 5, 5);
  buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
  bed->x1 = bed->x2 = 3;
  bed->y1 = bed->y2 = 3;
  bed->z = 0;
  bed->add_to_kind_lists(true);
  buildingst *outside = building_handlerst_create_building(BUILDING_TYPE_TABLE);
  // (9, 9) is outside the room's 2..5, so attaching finds no zone to link.
  outside->x1 = outside->x2 = outside->y1 = outside->y2 = 9;
  outside->z = 0;

  plotinfo.update_requests = 0;
  attach_building_to_zones(*outside);  // links nothing
  EXPECT_EQ(plotinfo.update_requests, 0u);
  gamemode = GAMEMODE_ADVENTURE;
  // The bed is really linked here although no bit is raised, which gives the detach below
  // something to undo.
  attach_building_to_zones(*bed);  // linked, but not in keepstead mode
  EXPECT_EQ(plotinfo.update_requests, 0u);
  gamemode = GAMEMODE_KEEPSTEAD;
  bed->detach_from_zones();
  EXPECT_EQ(plotinfo.update_requests, PLOTINFO_UPDATE_ZONE_LINKS);
  // Bits stay set until someone clears them, so the field is zeroed before the next step to show
  // what that step raises.
  plotinfo.update_requests = 0;
  attach_building_to_zones(*bed);
  EXPECT_EQ(plotinfo.update_requests, PLOTINFO_UPDATE_ZONE_LINKS);
  plotinfo.update_requests = 0;
  room->detach_contained_buildings();  // raised even with nothing to undo
  room->detach_contained_buildings();
  EXPECT_EQ(plotinfo.update_requests, PLOTINFO_UPDATE_ZONE_LINKS);
  plotinfo.update_requests = 0;
  link_zone_to_buildings(*room);
  EXPECT_EQ(plotinfo.update_requests, PLOTINFO_UPDATE_ZONE_LINKS);
  plotinfo.update_requests = 0;
  gamemode = saved_mode;
}

TEST_F(CivzoneTest, ARemovedZoneTakesItsFiguresHomeLinks)
{
  auto *figure = new history_figurest();
  figure->global_id = 44;
  world.history.figures.push_back(figure);
  building_civzonest *home = zone(CIVZONE_TYPE_BEDROOM, 2, 2, 3, 3);
  home->site_id = 7;
  // With saved_zone false the link carries the same numbers but is a hangout, so the kind of link
  // is all that can save it.
  auto add_link = [&](bool saved_zone, int32_t site, int32_t structure) {
    histfig_site_linkst *link = saved_zone ? static_cast<histfig_site_linkst *>(new histfig_site_link_home_site_saved_civzonest())
                                           : new histfig_site_link_hangoutst();
    link->site_id = site;
    link->sub_id = structure;
    figure->site_links.push_back(link);
  };
  add_link(true, 7, home->id);       // goes
  add_link(true, 8, home->id);       // another site's zone
  add_link(true, 7, home->id + 1);   // another zone
  add_link(false, 7, home->id);      // not a home link
  // The two matching links are the first and the last. Removal must go on after the first match
  // and must not skip a link when the list shrinks.
  add_link(true, 7, home->id);       // goes
  home->home_figures = {44, 45};     // 45 names no figure
  // Kept aside so that the checks need not read home after its removal.
  const int32_t home_id = home->id;
  home->remove_from_world(false, false, false);
  ASSERT_EQ(figure->site_links.size(), 3u);
  // The three survivors keep their order: the one at site 8, the one for the next zone id, then
  // the hangout.
  EXPECT_EQ(figure->site_links[0]->site_id, 8);
  EXPECT_EQ(figure->site_links[1]->sub_id, home_id + 1);
  EXPECT_EQ(figure->site_links[2]->get_type(), HISTFIG_SITE_LINK_HANGOUT);
  world.history.clear();
}

}  // namespace
