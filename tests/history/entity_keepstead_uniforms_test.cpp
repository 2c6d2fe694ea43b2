/*
 * Checks the four default squad uniforms made for a group: a melee pair and a ranged pair, each
 * once in leather and once in metal. A guard puts test weapon definitions into the shared world
 * and hands back their indices, which the group lists as its weapon types before the uniforms are
 * made. The maker needs those definitions to tell ranged weapons from others, so the guard has to
 * outlive the call. A single ranged weapon gives the second pair its name; none or several make
 * archers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_keepstead_uniforms.h"
#include "world/world.h"

namespace {

// Adds weapon definitions to the world for one test and takes them out again.
struct weapon_defs_guard {
  size_t before = world.raws.itemdefs.weapons.size();
  std::vector<std::unique_ptr<itemdef_weaponst>> owned;
  int16_t add(const std::string &plural, int16_t range_skill)
  {
    auto def = std::make_unique<itemdef_weaponst>();
    def->name_plural = plural;
    def->range_skill = range_skill;
    // The world's list gets a bare pointer while the guard keeps ownership, so the entry is good
    // for as long as the guard lives.
    world.raws.itemdefs.weapons.push_back(def.get());
    owned.push_back(std::move(def));
    return int16_t(world.raws.itemdefs.weapons.size() - 1);
  }
  // The destructor body runs before the members are destroyed, so the list is cut back while its
  // definitions still exist.
  ~weapon_defs_guard() { world.raws.itemdefs.weapons.resize(before); }
};

TEST(KeepsteadUniforms, FourSquadUniformsReplaceTheOldOnes)
{
  weapon_defs_guard defs;
  historical_entityst group;
  group.uniforms.push_back(std::make_unique<uniform_templatest>());
  group.next_uniform_id = 7;
  group.weapon_types = {defs.add("axes", -1), defs.add("crossbows", 10)};
  make_default_keepstead_uniforms(group);

  ASSERT_EQ(group.uniforms.size(), 4u);
  EXPECT_EQ(group.next_uniform_id, 11);
  const char *names[4] = {"Melee, leather armor", "Melee, metal armor", "Crossbows, leather armor",
                          "Crossbows, metal armor"};
  for (int32_t i = 0; i < 4; ++i) {
    const uniform_templatest &u = *group.uniforms[size_t(i)];
    EXPECT_EQ(u.id, 7 + i);
    EXPECT_EQ(u.value, 3);
    EXPECT_EQ(u.final_value, 2);
    EXPECT_EQ(u.name, names[i]);
    ASSERT_EQ(u.choices[UNIFORM_SLOT_WEAPON].size(), 1u);
    EXPECT_EQ(u.first_lists[UNIFORM_SLOT_WEAPON][0], ITEM_TYPE_WEAPON);
    // The melee pair names no particular weapon and sets choice flag 2 instead; the ranged pair
    // names the group's one ranged weapon by index and sets no flag.
    EXPECT_EQ(u.second_lists[UNIFORM_SLOT_WEAPON][0], i < 2 ? -1 : group.weapon_types[1]);
    EXPECT_EQ(u.choices[UNIFORM_SLOT_WEAPON][0]->choice_flags, i < 2 ? 2 : 0);
    EXPECT_EQ(u.choices[UNIFORM_SLOT_WEAPON][0]->material_kind, -1);
    const int16_t kinds[][2] = {{UNIFORM_SLOT_BODY, ITEM_TYPE_ARMOR},   {UNIFORM_SLOT_PANTS, ITEM_TYPE_PANTS},
                                {UNIFORM_SLOT_HELM, ITEM_TYPE_HELM},    {UNIFORM_SLOT_GLOVES, ITEM_TYPE_GLOVES},
                                {UNIFORM_SLOT_SHOES, ITEM_TYPE_SHOES},  {UNIFORM_SLOT_SHIELD, ITEM_TYPE_SHIELD}};
    for (const auto &[slot, type] : kinds) {
      ASSERT_EQ(u.choices[slot].size(), 1u);
      EXPECT_EQ(u.first_lists[slot][0], type);
      EXPECT_EQ(u.second_lists[slot][0], -1);
      // Even places are the leather uniforms with material kind 1, odd places the metal ones with
      // 16.
      EXPECT_EQ(u.choices[slot][0]->material_kind, i % 2 == 0 ? 1 : 16);
      EXPECT_EQ(u.choices[slot][0]->choice_flags, 0);
    }
  }
}

TEST(KeepsteadUniforms, SeveralOrNoRangedWeaponsMakeArchers)
{
  weapon_defs_guard defs;
  for (int32_t ranged : {0, 2}) {
    historical_entityst group;
    group.weapon_types = {defs.add("spears", -1)};
    for (int32_t i = 0; i < ranged; ++i) group.weapon_types.push_back(defs.add("bows", 11));
    group.weapon_types.push_back(int16_t(-1));  // out of range, passed over
    make_default_keepstead_uniforms(group);
    ASSERT_EQ(group.uniforms.size(), 4u);
    EXPECT_EQ(group.uniforms[2]->name, "Archers, leather armor");
    EXPECT_EQ(group.uniforms[3]->name, "Archers, metal armor");
    EXPECT_EQ(group.uniforms[3]->second_lists[UNIFORM_SLOT_WEAPON][0], -1);
  }
}

}  // namespace
