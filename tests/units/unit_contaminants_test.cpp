// Materials on a unit's body: one entry per material and place keeping the
// largest single amount, water washing other materials onto the ground, and
// a splash that pushes smaller ones off.

#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/material.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Sets up a single floor block, the three materials and a unit at (6, 7, 0) with three unmarked
// body parts. The unit needs a real tile under it because what is washed off lands there.
class UnitContaminants : public local_map_test {
protected:
  unitst unit;
  UnitContaminants()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    add_builtin(MATERIAL_TYPE_MUD, TEMPERATURE_NONE, TEMPERATURE_NONE);
    add_builtin(MATERIAL_TYPE_ASH, TEMPERATURE_NONE, TEMPERATURE_NONE);
    // The two temperatures given for water lie on either side of the 10050 at which the tests
    // splash it.
    add_builtin(MATERIAL_TYPE_WATER, 10000, 10180);
    unit.pos.x = 6;
    unit.pos.y = 7;
    unit.pos.z = 0;
    unit.body_part_status.assign(3, 0);
  }
  // Matches on material and part alone and returns the first entry found. A result of 0 covers a
  // missing entry as well as an empty one.
  int32_t amount_of(int16_t mat_type, int16_t part = 1) const
  {
    for (const body_contaminantst *c : unit.body_contaminants)
      if (c->mat_type == mat_type && c->body_part == part) return c->amount;
    return 0;
  }
};

// 30 and then 20 on the same part leave 30, not 50. Part 2 gets an entry of its own, and a
// material of -1 or an amount of 0 adds nothing, hence two entries. The temperature still comes
// from the smaller second splash.
TEST_F(UnitContaminants, AnEntryKeepsTheLargestSingleAmount)
{
  unit.add_body_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 30, 1, 1, -1);
  unit.add_body_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10070, 20, 1, 1, -1);
  unit.add_body_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 5, 2, 1, -1);
  unit.add_body_contaminant(-1, -1, 0, 10050, 50, 1, 1, -1);
  unit.add_body_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 0, 1, 1, -1);
  ASSERT_EQ(unit.body_contaminants.size(), 2u);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 30);
  EXPECT_EQ(unit.body_contaminants[0]->temperature, 10070);
}

// Bits 15 to 17 of a part's status hold its grime, which starts at 5 and ends at 3. The first 10
// of water take the mud from 30 to 20 and do not stay; the next 40 clear the rest and stay in
// full.
TEST_F(UnitContaminants, WaterWashesASurfaceAndCleansItsGrime)
{
  unit.body_part_status[1] = 5u << 15;
  unit.add_body_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 30, 1, 1, -1);
  unit.add_body_contaminant(MATERIAL_TYPE_WATER, -1, 1, 10050, 10, 1, 1, -1);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 20);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_WATER), 0) << "the mud still there keeps the water off";
  // Looked up in the block under the unit, with the same 6 and 7 indexing the tile inside it. The
  // null check must come first, as the amount is read through the pointer.
  block_square_event_material_spatterst *mud = block_at(6, 7, 0)->find_material_spatter(MATERIAL_TYPE_MUD, -1, 0);
  ASSERT_NE(mud, nullptr);
  EXPECT_GT(mud->amount[6][7], 0);

  unit.add_body_contaminant(MATERIAL_TYPE_WATER, -1, 1, 10050, 40, 1, 1, -1);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 0);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_WATER), 40);
  EXPECT_EQ((unit.body_part_status[1] >> 15) & 7, 3u);
}

// Ash of 20 fails against mud of 30, but ash of 30 replaces it: an equal amount is enough for the
// newcomer to win.
TEST_F(UnitContaminants, ADisplacingUnitKeepsOnlyTheLargerSplash)
{
  unit.flags1 |= 1u;  // the unit's splashes displace one another
  unit.add_body_contaminant(MATERIAL_TYPE_MUD, -1, 0, 10050, 30, 1, 1, -1);
  unit.add_body_contaminant(MATERIAL_TYPE_ASH, -1, 0, 10050, 20, 1, 1, -1);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_ASH), 0);
  unit.add_body_contaminant(MATERIAL_TYPE_ASH, -1, 0, 10050, 30, 1, 1, -1);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_ASH), 30);
  EXPECT_EQ(amount_of(MATERIAL_TYPE_MUD), 0);
}

}  // namespace

namespace {

// Gives ash two syndromes and lets the caste catch 4 by contact and 9 by injection, so the id that
// turns up on the unit tells which route was taken.
class UnitContaminantSyndromes : public UnitContaminants {
protected:
  one_caste_creature creature;
  UnitContaminantSyndromes()
  {
    materialst *venom = add_builtin(MATERIAL_TYPE_ASH, TEMPERATURE_NONE, TEMPERATURE_NONE);
    for (int32_t id : {4, 9}) {
      auto *syn = new syndromest();
      syn->id = id;
      venom->syndrome.push_back(syn);
    }
    // Race and caste lead from the unit to the lists filled below; the creature is a member so
    // that it lasts as long as the test.
    unit.race = creature.race;
    unit.caste = 0;
    creature.caste().syndromes_contact = {4};
    creature.caste().syndromes_injected = {9};
  }
  // Runs before the base fixture destroys the unit, so the list is cleared as well to leave no
  // deleted pointers in it.
  ~UnitContaminantSyndromes() override
  {
    for (unit_syndromest *s : unit.syndromes) delete s;
    unit.syndromes.clear();
  }
  // Returns null when the unit does not have the syndrome, so the tests assert on the result
  // before reading it.
  const unit_syndromest *active(int32_t id) const
  {
    for (const unit_syndromest *s : unit.syndromes)
      if (s->syndrome_id == id) return s;
    return nullptr;
  }
};

}  // namespace

// The first 5 of ash expose the unit through wound 17. The second 5 do not exceed what is there,
// so wound 18 is not recorded.
TEST_F(UnitContaminantSyndromes, OnlyALargerAdditionExposesAndOnlyByTheRoute)
{
  unit.add_body_contaminant(MATERIAL_TYPE_ASH, -1, 0, 10050, 5, 1, 1, 17);
  unit.add_body_contaminant(MATERIAL_TYPE_ASH, -1, 0, 10050, 5, 1, 1, 18);
  ASSERT_EQ(unit.syndromes.size(), 1u) << "contact reaches only the contact syndrome";
  const unit_syndromest *contact = active(4);
  ASSERT_NE(contact, nullptr);
  EXPECT_EQ(contact->delivering_wound_ids, std::vector<int32_t>{17})
      << "the wound it came through; the same amount again does not expose";
  EXPECT_EQ(unit.exposure_syndrome_ids, std::vector<int32_t>{4});

  // Part -1 with a 0 after it stands for the blood: syndrome 9 is caught and the contact one gains
  // no wound.
  unit.add_body_contaminant(MATERIAL_TYPE_ASH, -1, 0, 10050, 3, -1, 0, 21);
  const unit_syndromest *blood = active(9);
  ASSERT_NE(blood, nullptr) << "in the blood: injection";
  EXPECT_EQ(blood->delivering_wound_ids, std::vector<int32_t>{21});
  EXPECT_EQ(unit.syndromes.size(), 2u);

  // The 8 on part 2 is a new entry and would expose the unit, so wound 19 staying away is due to
  // the emptied contact list.
  creature.caste().syndromes_contact.clear();
  unit.add_body_contaminant(MATERIAL_TYPE_ASH, -1, 0, 10050, 8, 2, 1, 19);
  EXPECT_EQ(active(4)->delivering_wound_ids, std::vector<int32_t>{17}) << "a caste that cannot catch it by contact is not exposed";
}
