// The tokens of each item definition kind: weapons and attacks, trap
// components and ammunition, then armour, tools and instruments as one table
// of cases, and the finalisation of tools and instruments.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "defs/attributes.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef_flags.h"
#include "defs/skills.h"
#include "defs/support/itemdef_fixture.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"

namespace {

using lines = std::vector<std::string>;

// Feeds short definition texts to the item parser and checks the stored fields together with the
// error lines. Most tests read a definition named T through one<>(), while the armour, tool and
// instrument cases run from a table that resets, reads, parses, checks and then compares the log.
// Many cases turn on what a short, repeated, unknown or oversized value does: some are dropped
// silently, others logged, others cut to the field's width. The last test loads several
// definitions at once, because links between tools, shapes and pieces are made only after reading.
class ItemKinds : public itemdef_test {};

TEST_F(ItemKinds, WeaponSizesAndSkills)
{
  // Sizes are stored at a tenth of the text's number and held between 1 and 100000000: 400 gives
  // 40, 2 gives 0 and is raised to 1, and 2000000000 gives 200000000 and is cut to the limit. The
  // minimum size has no such floor, so 7 gives 0. The last row shows that tags without a value
  // leave the defaults 10, 5000 and 4000.
  struct sizecase {
    const char *tags;
    int32_t size, twohandsize, size_lim;
  } cases[] = {
      {"[SIZE:2]", 1, 5000, 4000},
      {"[SIZE:400]", 40, 5000, 4000},
      {"[WEIGHT:400]", 40, 5000, 4000},
      {"[SIZE:2000000000]", 100000000, 5000, 4000},
      {"[SIZE:-30]", 1, 5000, 4000},
      {"[TWO_HANDED:27500][MINIMUM_SIZE:7]", 10, 2750, 0},
      {"[SIZE][TWO_HANDED:]", 10, 5000, 4000},
  };
  for (const sizecase &c : cases) {
    const itemdef_weaponst &w = one<itemdef_weaponst>(std::string("[ITEM_WEAPON:T]") + c.tags);
    EXPECT_EQ(w.size, c.size) << c.tags;
    EXPECT_EQ(w.twohandsize, c.twohandsize) << c.tags;
    EXPECT_EQ(w.size_lim, c.size_lim) << c.tags;
  }

  // RANGED needs both a skill and an ammunition token; with the skill alone, the range skill stays
  // at -1.
  EXPECT_EQ(one<itemdef_weaponst>("[ITEM_WEAPON:T][RANGED:CROSSBOW]").range_skill, -1);
  const itemdef_weaponst &bow = one<itemdef_weaponst>("[ITEM_WEAPON:T][RANGED:CROSSBOW:BOLT][SKILL:SPEAR]");
  EXPECT_EQ(bow.range_skill, SKILL_CROSSBOW);
  EXPECT_EQ(bow.ammo_token, "BOLT");
  EXPECT_EQ(bow.melee_skill, SKILL_SPEAR);
  EXPECT_EQ(log.take(), lines{});
  // An unknown skill doesn't leave the default standing: melee_skill becomes -1, while the script
  // tests see MACE on a weapon without a SKILL tag.
  EXPECT_EQ(one<itemdef_weaponst>("[ITEM_WEAPON:T][SKILL:JUGGLING]").melee_skill, -1);
  EXPECT_EQ(log.take(), lines{"Unrecognized Skill Token: JUGGLING"});
}

TEST_F(ItemKinds, WeaponShotsAndHolds)
{
  const itemdef_weaponst &w = one<itemdef_weaponst>(
      "[ITEM_WEAPON:T][SHOT_FORCE_REQUIRES:STRENGTH:1250][SHOT_FORCE_REQUIRES:FOCUS:5]"
      "[SHOT_FORCE_REQUIRES:CROSSBOW:3][SHOT_FORCE_REQUIRES:STRENGTH:99][SHOT_FORCE_REQUIRES:FOO:7]"
      "[SHOT_FORCE_REQUIRES:AGILITY][NOCKED:4][LOADED:8:9][NOCKED:1]");
  // One tag fills three pairs of lists, chosen by what its identifier names: a physical attribute,
  // a mental one or a skill. Attributes and values run in parallel, and a repeat is added rather
  // than replacing the first, so STRENGTH stands twice, with 1250 and 99. AGILITY has no value and
  // adds nothing.
  EXPECT_EQ(w.shot_force_physical_attributes,
            (std::vector<int32_t>{PHYSICAL_ATTRIBUTE_STRENGTH, PHYSICAL_ATTRIBUTE_STRENGTH}));
  EXPECT_EQ(w.shot_force_physical_values, (std::vector<int32_t>{1250, 99}));
  EXPECT_EQ(w.shot_force_mental_attributes, std::vector<int32_t>{MENTAL_ATTRIBUTE_FOCUS});
  EXPECT_EQ(w.shot_force_skills, std::vector<int16_t>{SKILL_CROSSBOW});
  // The NOCKED:1 that comes after LOADED:8:9 does not replace it, so the kind and both numbers are
  // still those of LOADED.
  EXPECT_EQ(w.ammo_hold, ITEMDEF_AMMO_HOLD_LOADED);
  EXPECT_EQ(w.ammo_hold_a, 8);
  EXPECT_EQ(w.ammo_hold_b, 9);
  EXPECT_EQ(log.take(), lines{"T: SHOT_FORCE_REQUIRES used unrecognized identifier FOO"});
}

TEST_F(ItemKinds, AttacksAndTheirModifiers)
{
  const itemdef_weaponst &w = one<itemdef_weaponst>(
      "[ITEM_WEAPON:T][ATTACK:EDGE:20:1000:slash:slashes:NO_SUB:1250][NAME:x:y]"
      "[ATTACK_PREPARE_AND_RECOVER:-3:5][ATTACK:BLUNT:1:2:a:b:c][ATTACK:BLUNT:30:40:bash:bashes:pommel:900]"
      "[ATTACK_PREPARE_AND_RECOVER:7][ATTACK_FLAG_BAD_MULTIATTACK][ATTACK_FLAG_INDEPENDENT_MULTIATTACK]");
  // Three ATTACK tags give two attacks: the middle one lacks its last value, the velocity, and is
  // dropped without an error line. The count is asserted first because both entries are
  // dereferenced below.
  ASSERT_EQ(w.attack.size(), 2u);
  const itemdef_attackst &a = *w.attack[0];
  EXPECT_EQ(a.edge, 1);
  EXPECT_EQ(a.contact_area, 20);
  EXPECT_EQ(a.penetration_size, 1000);
  EXPECT_EQ(a.verb_second, "slash");
  EXPECT_EQ(a.verb_third, "slashes");
  EXPECT_EQ(a.sub_noun, "NO_SUB");
  EXPECT_EQ(a.velocity_modifier, 1250);
  // A preparation time of -3 is raised to 0, while the recovery time of 5 is kept as given.
  EXPECT_EQ(a.time_to_strike, 0);  // the modifier reaches it past the NAME
  EXPECT_EQ(a.time_to_recover, 5);
  // Attack flags go to the latest attack only, so those given after the second one leave the first
  // at 0.
  EXPECT_EQ(a.attack_flags, 0u);
  const itemdef_attackst &b = *w.attack[1];
  EXPECT_EQ(b.edge, 0);
  EXPECT_EQ(b.sub_noun, "pommel");
  // ATTACK_PREPARE_AND_RECOVER:7 has one number where two are needed, so the default of 2 stays.
  EXPECT_EQ(b.time_to_strike, 2);
  EXPECT_EQ(b.attack_flags, ITEMDEF_ATTACK_FLAG_BAD_MULTIATTACK | ITEMDEF_ATTACK_FLAG_INDEPENDENT_MULTIATTACK);
  // The EDGE attack marks the whole weapon as edged, and the BLUNT attack after it does not take
  // the mark away.
  EXPECT_TRUE(w.weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_HAS_EDGE));
  EXPECT_EQ(log.take(), lines{});
}

TEST_F(ItemKinds, TrapComponentsAndAmmunition)
{
  const itemdef_trapcompst &t =
      one<itemdef_trapcompst>("[ITEM_TRAPCOMP:T][IS_SPIKE][METAL][ATTACK:EDGE:1:1:a:b:c:1][HITS][SIZE:9][HAS_EDGE]");
  // The whole byte is compared, 2 + 8 + 16 = 26, so a stray extra flag fails as well. The edge
  // flag comes from the EDGE attack; HAS_EDGE as a tag of its own is refused and logged.
  EXPECT_EQ(t.trapcomp_flags.bytes[0], (1 << 1) | (1 << 3) | (1 << 4));
  // HITS without a number gives 1. SIZE:9 becomes 0 when divided by ten and is raised to 1.
  EXPECT_EQ(t.hits, 1);
  EXPECT_EQ(t.size, 1);
  EXPECT_EQ(t.value, 10);
  EXPECT_EQ(log.take(), lines{"T:Unrecognized Item Token: HAS_EDGE"});
  EXPECT_EQ(one<itemdef_trapcompst>("[ITEM_TRAPCOMP:T][HITS:4]").hits, 4);

  const itemdef_ammost &plain = one<itemdef_ammost>("[ITEM_AMMO:T][ATTACK:BLUNT:1:1:a:b:c:1]");
  // Without a CLASS tag, ammunition has the class BOLT. An empty CLASS, tested below, does replace
  // it, and siege ammunition starts with no class at all.
  EXPECT_EQ(plain.iclass, "BOLT");
  EXPECT_FALSE(plain.ammo_flags.is_set(ITEMDEF_AMMO_FLAG_HAS_EDGE));
  EXPECT_EQ(plain.value, 1);
  const itemdef_ammost &edged =
      one<itemdef_ammost>("[ITEM_AMMO:T][CLASS:ARROW][ATTACK:BLUNT:1:1:a:b:c:1][ATTACK:EDGE:1:1:a:b:c:1]");
  EXPECT_EQ(edged.iclass, "ARROW");
  // One EDGE attack among several is enough, even when a BLUNT one comes first.
  EXPECT_TRUE(edged.ammo_flags.is_set(ITEMDEF_AMMO_FLAG_HAS_EDGE));
  EXPECT_EQ(one<itemdef_ammost>("[ITEM_AMMO:T][CLASS:]").iclass, "");
  EXPECT_EQ(one<itemdef_siegeammost>("[ITEM_SIEGEAMMO:T][NAME:rock:rocks]").iclass, "");
}

TEST_F(ItemKinds, ToysAndFood)
{
  const itemdef_toyst &toy = one<itemdef_toyst>("[ITEM_TOY:T][NAME:top]");
  EXPECT_EQ(toy.name, "top");
  // A NAME with a single form leaves the plural empty; it isn't derived from the singular.
  EXPECT_EQ(toy.name_plural, "");
  EXPECT_FALSE(toy.toy_flags.is_set(ITEMDEF_TOY_FLAG_HARD_MAT));
  EXPECT_EQ(one<itemdef_foodst>("[ITEM_FOOD:T]").level, 2);
  EXPECT_EQ(one<itemdef_foodst>("[ITEM_FOOD:T][LEVEL:3]").level, 3);
  // The level is held in 16 bits, so 70000 wraps to 70000 - 65536 = 4464 without an error line.
  EXPECT_EQ(one<itemdef_foodst>("[ITEM_FOOD:T][LEVEL:70000]").level, 4464);
  EXPECT_EQ(one<itemdef_foodst>("[ITEM_FOOD:T][NAME:stew:stews]").name, "stew");
  EXPECT_EQ(log.take(), lines{});
}

// One case: a definition's text, what must hold of the definition named T, and
// the error lines its reading writes.
struct kind_case {
  const char *text;
  // Called with the base type, so that cases of different kinds fit in one table; expect<>() does
  // the cast.
  std::function<void(itemdefst &)> check;
  // Compared as a whole, so the order counts: lines from reading the tags come before those from
  // linking pieces and tools.
  lines errors;
};

// Turns a check on one kind into a check on any definition. Def has to be named by the caller,
// because it can't be deduced from a lambda taking `auto &`. The check is copied into the result,
// which outlives this call.
template <class Def>
std::function<void(itemdefst &)> expect(std::function<void(const Def &)> check)
{
  return [check](itemdefst &def) {
    // The pointer cast gives null for a wrong kind, and the ASSERT then leaves this lambda before
    // the typed check runs.
    Def *typed = dynamic_cast<Def *>(&def);
    ASSERT_NE(typed, nullptr);
    check(*typed);
  };
}

TEST_F(ItemKinds, ArmourToolsAndInstruments)
{
  // In the first case ARMORLEVEL:200 lands in eight signed bits and reads as 200 - 256 = -56.
  const kind_case cases[] = {
      // Armour.
      {"[ITEM_ARMOR:T][ARMORLEVEL:200]", expect<itemdef_armorst>([](auto &d) { EXPECT_EQ(d.armorlevel, -56); }), {}},
      {"[ITEM_ARMOR:T][UBSTEP:MAX][LBSTEP:7]",
       expect<itemdef_armorst>([](auto &d) {
         // The word MAX stands for 10000. It has to be in capitals: the next case writes it in
         // lower case and gets 0.
         EXPECT_EQ(d.ubstep, 10000);
         EXPECT_EQ(d.lbstep, 7);
       }),
       {}},
      {"[ITEM_ARMOR:T][UBSTEP:max]", expect<itemdef_armorst>([](auto &d) { EXPECT_EQ(d.ubstep, 0); }), {}},
      {"[ITEM_ARMOR:T]", expect<itemdef_armorst>([](auto &d) { EXPECT_EQ(d.value, 10); }), {}},
      {"[ITEM_ARMOR:T][VALUE:-1]", expect<itemdef_armorst>([](auto &d) { EXPECT_EQ(d.value, 10); }), {}},
      {"[ITEM_GLOVES:T]", expect<itemdef_glovesst>([](auto &d) { EXPECT_EQ(d.value, 5); }), {}},
      {"[ITEM_GLOVES:T][COVERAGE:][LAYER_SIZE:70000][SHAPED]",
       expect<itemdef_glovesst>([](auto &d) {
         // An empty COVERAGE leaves the default of 100, while LAYER_SIZE:70000 wraps in 16 bits to
         // 4464.
         EXPECT_EQ(d.props.coverage, 100);
         EXPECT_EQ(d.props.layer_size, 4464);
         EXPECT_TRUE(d.props.flags.is_set(ARMOR_PROPERTY_FLAG_SHAPED));
       }),
       {}},
      {"[ITEM_PANTS:T][NAME:kilt:kilts][NAME]",
       expect<itemdef_pantsst>([](auto &d) {
         // A bare NAME clears the singular but leaves the plural of the earlier tag in place.
         EXPECT_EQ(d.name, "");
         EXPECT_EQ(d.name_plural, "kilts");
       }),
       {}},
      {"[ITEM_HELM:T][LAYER:OVER][LAYER:SIDEWAYS][Soft]", expect<itemdef_helmst>([](auto &d) {
         // SIDEWAYS is not a layer and changes nothing, so the value from OVER remains, and no
         // line is logged for it. Tags are matched by case, which is why "Soft" is refused.
         EXPECT_EQ(d.props.layer, 1);
       }),
       {"T:Unrecognized Item Token: Soft"}},
      {"[ITEM_SHIELD:T][LAYER:OVER][METAL_ARMOR_LEVELS][BLOCKCHANCE:30]",
       expect<itemdef_shieldst>([](auto &d) {
         // Shields don't take the layer and metal level tags of other armour; both are logged, and
         // the tag after them is still read.
         EXPECT_EQ(d.blockchance, 30);
         EXPECT_EQ(d.armorlevel, 1);
       }),
       {"T:Unrecognized Item Token: LAYER", "T:Unrecognized Item Token: METAL_ARMOR_LEVELS"}},
      // Tools.
      {"[ITEM_TOOL:T][CONTAINER_CAPACITY:1]",
       expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.container_capacity, 1); }), {}},
      {"[ITEM_TOOL:T][CONTAINER_CAPACITY:0]",
       expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.container_capacity, 0); }), {}},
      {"[ITEM_TOOL:T][CONTAINER_CAPACITY:-50]",
       expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.container_capacity, -50); }), {}},
      {"[ITEM_TOOL:T][CONTAINER_CAPACITY:15]",
       expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.container_capacity, 1); }), {}},
      {"[ITEM_TOOL:T][CONTAINER_CAPACITY:600]",
       expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.container_capacity, 60); }), {}},
      {"[ITEM_TOOL:T][SIZE:5][WEIGHT:200][SIZE:1000000020]",
       expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.size, 100000000); }), {}},
      {"[ITEM_TOOL:T][VALUE]", expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.value, -1); }),
       {"T: Did not find token following VALUE"}},
      {"[ITEM_TOOL:T][NAME][NAME:mug][TILE][SHAPE_CATEGORY][TOOL_USE]",
       expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.name, "mug"); }),
       {"T: Did not find token following NAME", "T: Did not find plural token following NAME",
        "T: Did not find token following TILE", "T: Did not find token following SHAPE_CATEGORY",
        "T: Did not find token following TOOL_USE"}},
      {"[ITEM_TOOL:T][TILE:300][TILE:']", expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.tile, 44); }), {}},
      {"[ITEM_TOOL:T][TOOL_USE:HIVE][TOOL_USE:LIQUID_SCOOP][TOOL_USE:HIVE][TOOL_USE:JUGGLE]",
       expect<itemdef_toolst>([](auto &d) {
         // HIVE is named twice and stored once. The stored order is not that in which the uses
         // first appear in the text.
         EXPECT_EQ(d.tool_use, (std::vector<int16_t>{TOOL_USE_LIQUID_SCOOP, TOOL_USE_HIVE}));
       }),
       {"Unrecognized Tool Use Token: JUGGLE"}},
      {"[ITEM_TOOL:T][DESCRIPTION:a jar: for jam][ADJECTIVE:]",
       expect<itemdef_toolst>([](auto &d) { EXPECT_EQ(d.description, "a jar"); }), {}},
      {"[ITEM_TOOL:T][DEFAULT_IMPROVEMENT:ART_IMAGE][DEFAULT_IMPROVEMENT:BANDS:TASTY_MAT]"
       "[DEFAULT_IMPROVEMENT:BANDS:HAS_EDGE][DEFAULT_IMPROVEMENT:SPECIFIC:HANDLE:WOOD_MAT]"
       "[DEFAULT_IMPROVEMENT:INSTRUMENT_PIECE:HEAD:SHELL_MAT][DEFAULT_IMPROVEMENT:SPECIFIC:KNOB:WOOD_MAT]",
       expect<itemdef_toolst>([](auto &d) {
         // Six tags leave two improvements. ART_IMAGE without a material, TASTY_MAT, and HAS_EDGE
         // in place of a material are dropped silently; the unknown part KNOB is dropped with an
         // error line.
         ASSERT_EQ(d.default_improvement.size(), 2u);
         // Type 5 with spectype 0 is what SPECIFIC:HANDLE gives; the script tests read the same
         // pair as ITEMSPECIFIC and HANDLE.
         EXPECT_EQ(d.default_improvement[0]->improvement_type, 5);
         EXPECT_EQ(d.default_improvement[0]->spectype, 0);
         EXPECT_EQ(d.default_improvement[0]->mat_flag, ITEMDEF_TOOL_FLAG_WOOD_MAT);
         EXPECT_EQ(d.default_improvement[1]->improvement_type, 11);
         EXPECT_EQ(d.default_improvement[1]->part_token, "HEAD");
         EXPECT_EQ(d.default_improvement[1]->mat_flag, ITEMDEF_TOOL_FLAG_SHELL_MAT);
       }),
       {"Unrecognized Specific Item Improvement Token: KNOB"}},
      {"[ITEM_TOOL:T][ATTACK:EDGE:1:2:a:b:c][ATTACK:EDGE:1:2:a:b:c:3][RANGED::BOLT][HAS_EDGE]",
       expect<itemdef_toolst>([](auto &d) {
         // The first ATTACK lacks its velocity and is not stored. The edge flag comes from the
         // second one, and RANGED with an empty skill leaves the ammunition token empty.
         EXPECT_EQ(d.attack.size(), 1u);
         EXPECT_TRUE(d.flags.is_set(ITEMDEF_TOOL_FLAG_HAS_EDGE));
         EXPECT_EQ(d.ammo_token, "");
       }),
       {"T:Unrecognized Item Token: HAS_EDGE"}},
      // Instruments.
      {"[ITEM_INSTRUMENT:T]",
       expect<itemdef_instrumentst>([](auto &d) {
         EXPECT_EQ(d.size, 1000);
         EXPECT_EQ(d.value, 10);
         EXPECT_EQ(d.material_size, 3);
       }),
       {}},
      {"[ITEM_INSTRUMENT:T][SIZE:15][WEIGHT:30000]",
       expect<itemdef_instrumentst>([](auto &d) { EXPECT_EQ(d.size, 3000); }), {}},
      {"[ITEM_INSTRUMENT:T][VALUE]", expect<itemdef_instrumentst>([](auto &) {}),
       {"T: Did not find token following VALUE"}},
      {"[ITEM_INSTRUMENT:T][SOUND_PRODUCTION:PLUCKED:STRING][SOUND_PRODUCTION:STRUCK_BY_BP]"
       "[SOUND_PRODUCTION:PLUCKED][SOUND_PRODUCTION:HUMMED:X]",
       expect<itemdef_instrumentst>([](auto &d) { EXPECT_TRUE(d.sound_production.empty()); }),
       {"SOUND_PRODUCTION missing second part token", "SOUND_PRODUCTION missing part token",
        "SOUND_PRODUCTION missing first part token", "Unrecognized Sound Production Token: HUMMED"}},
      {"[ITEM_INSTRUMENT:T][PITCH_CHOICE:STOPPING_FRET:NECK][PITCH_CHOICE:KEYBOARD][PITCH_CHOICE:FOOT_PEDALS:A]",
       expect<itemdef_instrumentst>([](auto &d) {
         // A missing second part is logged but the pitch choice is still stored, with -1 as its
         // second piece; KEYBOARD, which has no part at all, is not. Sound productions in the case
         // above are stricter: one part too few and nothing is stored.
         EXPECT_EQ(d.pitch_choice, (std::vector<int32_t>{PITCH_CHOICE_STOPPING_FRET, PITCH_CHOICE_FOOT_PEDALS}));
         EXPECT_EQ(d.pitch_choice_piece_id2, (std::vector<int32_t>{-1, -1}));
       }),
       {"PITCH_CHOICE STOPPING_FRET missing second part token", "PITCH_CHOICE missing first part token",
        "PITCH_CHOICE PITCH_CHOICE_METHOD_FOOT_PEDALS missing second part token",
        "did not find instrument piece NECK, setting index to zero",
        "did not find instrument piece A, setting index to zero"}},
      {"[ITEM_INSTRUMENT:T][REGISTER:5][REGISTER:1:2][REGISTER:3:4:CLEAR:WOBBLY:WARM::DARK][TIMBRE:RICH:FULL:RICH]",
       expect<itemdef_instrumentst>([](auto &d) {
         const auto &regs = d.timbre_info.instrument_register;
         // REGISTER:5 lacks its upper pitch and is dropped, so two of the three registers remain.
         ASSERT_EQ(regs.size(), 2u);
         EXPECT_TRUE(regs[0]->timbre.empty());
         // An unknown timbre is logged and passed over, but an empty one ends the list: DARK,
         // after the empty token, is never taken.
         EXPECT_EQ(regs[1]->timbre, (std::vector<int32_t>{TIMBRE_CLEAR, TIMBRE_WARM}));
         // Repeated timbres are kept here, unlike repeated tool uses or shape categories.
         EXPECT_EQ(d.timbre_info.global_timbre, (std::vector<int32_t>{TIMBRE_RICH, TIMBRE_FULL, TIMBRE_RICH}));
       }),
       {"Unrecognized Timbre Token: WOBBLY"}},
      {"[ITEM_INSTRUMENT:T][INSTRUMENT_PIECE:A:B:c:d][INSTRUMENT_PIECE:A:NO_TOOL:a:as:OFTEN]"
       "[TUNING:PEGS:GHOST][TUNING:PEGS]",
       expect<itemdef_instrumentst>([](auto &d) {
         // The first piece tag is too short and is dropped. The second keeps its place in spite of
         // the unknown word OFTEN, which sets no flag.
         ASSERT_EQ(d.piece_def.size(), 1u);
         EXPECT_EQ(d.piece_def[0]->number_flags, 0);
         EXPECT_EQ(d.piece_def[0]->tool_index, 0);
         // GHOST falls back to 0, which is also the index of the real piece A, so only the error
         // line tells a failed lookup from a good one. The TUNING tag without a piece adds no
         // entry.
         EXPECT_EQ(d.tuning_piece_id, std::vector<int32_t>{0});
       }),
       {"T: unrecognized INSTRUMENT PIECE tag OFTEN",
        "did not find tool with index NO_TOOL for instrument piece A, setting index to zero",
        "did not find instrument piece GHOST, setting index to zero"}},
  };
  for (const kind_case &c : cases) {
    SCOPED_TRACE(c.text);
    // Each case names its definition T, so the earlier ones must be gone before the lookup below
    // can find the right one.
    reset_loaded_definitions();
    read(c.text);
    parse();
    itemdefst *def = find_itemdef_by_token("T");
    ASSERT_NE(def, nullptr);
    c.check(*def);
    // Taking the lines also empties the log, so each case answers only for its own errors.
    EXPECT_EQ(log.take(), c.errors);
  }
}

TEST_F(ItemKinds, ToolAndInstrumentLinks)
{
  // The shapes must be in the world before parse(), where the tool's categories are matched
  // against them.
  world.raws.descriptors.shapes.push_back(new descriptor_shape_rawst());
  world.raws.descriptors.shapes.back()->category = {"ROUND", "SMALL"};
  world.raws.descriptors.shapes.push_back(new descriptor_shape_rawst());
  world.raws.descriptors.shapes.back()->category = {"SMALL"};
  read("[ITEM_TOOL:PIPE][TOOL_USE:HIVE][SHAPE_CATEGORY:SMALL][SHAPE_CATEGORY:ROUND][SHAPE_CATEGORY:SMALL]\n"
       "[ITEM_TOOL:PIPE][TOOL_USE:HIVE]\n[ITEM_TOOL:BOX][TOOL_USE:HIVE][TOOL_USE:NEST_BOX]\n"
       "[ITEM_INSTRUMENT:T][INSTRUMENT_PIECE:P:PIPE:pipe:pipes:ALWAYS_PLURAL][SOUND_PRODUCTION:PLUCKED:SELF:P]");
  parse();
  const itemdef_toolst &first = dynamic_cast<const itemdef_toolst &>(*world.raws.itemdefs.tools[0]);
  EXPECT_EQ(first.shape_category, (lines{"SMALL", "ROUND"}));
  // Shape 0 has both categories and is still listed once; shape 1 comes in through SMALL alone.
  EXPECT_EQ(first.shape_index, (std::vector<int32_t>{0, 1}));
  // Each entry is a token and its current index. Both tools named PIPE are listed, as a repeated
  // token does not replace the earlier definition.
  EXPECT_EQ(tokens_of(world.raws.itemdefs.tools_by_use[TOOL_USE_HIVE]), (lines{"PIPE#0", "PIPE#1", "BOX#2"}));
  // The first tool of a token is the piece's tool.
  const itemdef_instrumentst &t = def<itemdef_instrumentst>("T");
  EXPECT_EQ(t.piece_def[0]->tool_index, 0);
  EXPECT_EQ(t.piece_def[0]->number_flags, INSTRUMENT_PIECE_ALWAYS_PLURAL);
  // SELF means the instrument itself and is stored as -1, whereas the piece P is stored as its
  // index, 0.
  EXPECT_EQ(t.sound_production_actor_id, std::vector<int32_t>{-1});
  EXPECT_EQ(t.sound_production_target_id, std::vector<int32_t>{0});
  // A tool taken away leaves its use lists; the ones behind it keep their order.
  world.raws.itemdefs.destroy(world.raws.itemdefs.tools[1]);
  // Removing tool 1 moves BOX from index 2 to 1, and both of its use lists must show the new
  // number.
  EXPECT_EQ(tokens_of(world.raws.itemdefs.tools_by_use[TOOL_USE_HIVE]), (lines{"PIPE#0", "BOX#1"}));
  EXPECT_EQ(tokens_of(world.raws.itemdefs.tools_by_use[TOOL_USE_NEST_BOX]), lines{"BOX#1"});
  EXPECT_EQ(log.take(), lines{});
}

}  // namespace
