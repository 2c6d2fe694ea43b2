// The tokens of interaction effects, the summoned creature chosen from its
// name or its flags, the item quality change, the weather change, and the
// clean, hide and syndrome-giving effects on units and figures.

#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_context.h"
#include "defs/interaction/interaction_fixture.h"
#include "defs/loading/definition_driver.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "worldgen/world_data.h"

namespace {

// Reads short interaction texts, compares the effect objects they turn into, and then applies some
// of those effects to items, weather, units and figures. Text goes in through load() or
// register_interaction_definitions(), and effect<T>(token, n) fetches the nth effect counted over
// effects of every kind, failing the test when the kind differs. Definitions, creatures and the
// map all live in the global world, so a test that makes its own map takes it down again. Limits
// are probed with values just outside them, and repeated calls show that an effect does not pile
// up.
class InteractionEffects : public interaction_test {};

// An item that keeps a quality, as made items do.
struct quality_itemst : itemst {
  int16_t quality = 0;
  int16_t get_type() const override { return 0; }
  void get_display_name(std::string &out, uint8_t) const override { out = "thing"; }
  int16_t get_quality() const override { return quality; }
  // Stores the number as given, without limits, so the bounds 0 and 5 seen in ItemEffects come
  // from the effect and not from this item.
  void set_quality(int16_t q) override { quality = q; }
};

TEST_F(InteractionEffects, CommonTokens)
{
  // Repeats and bad values are mixed in on purpose: the second IE_TARGET:T and the second OUTSIDE
  // must add nothing, and the IE_ARENA_NAME without a value must not wipe "first".
  load("[INTERACTION:A][I_TARGET:T:CREATURE][I_EFFECT:CONTACT][IE_TARGET:T][IE_TARGET:T][IE_INTERMITTENT:DAILY]"
       "[IE_LOCATION:OUTSIDE][IE_LOCATION:IN_WATER][IE_LOCATION:OUTSIDE][IE_LOCATION:ON_THE_MOON]"
       "[IE_ARENA_NAME:first][IE_ARENA_NAME][IE_IMMEDIATE]"
       "[I_EFFECT:MATERIAL_EMISSION][IE_INTERMITTENT:WEEKLY]");
  const auto &contact = effect<interaction_effect_contactst>("A");
  EXPECT_EQ(contact.target_names, lines{"T"});
  EXPECT_EQ(contact.target_indexes, std::vector<int32_t>{0});
  // DAILY is not taken and leaves -1, while WEEKLY below gives 0. The error list at the end shows
  // that DAILY is passed over silently, unlike an unknown location hint.
  EXPECT_EQ(contact.intermittent, -1);
  EXPECT_EQ(contact.location_hints, (std::vector<int32_t>{0, 5}));
  EXPECT_EQ(contact.arena_name, "first");
  EXPECT_EQ(contact.flags, INTERACTION_EFFECT_FLAG_IMMEDIATE);
  EXPECT_EQ(contact.interaction_id, 0);
  const auto &emission = effect<interaction_effect_material_emissionst>("A", 1);
  EXPECT_EQ(emission.intermittent, 0);
  EXPECT_TRUE(emission.target_indexes.empty());
  EXPECT_EQ(errors(), lines{"Unrecognized Location Hint Token: ON_THE_MOON"});
  // Each kind answers its own number.
  for (int32_t kind = 0; kind <= INTERACTION_EFFECT_KIND_CHANGE_ITEM_QUALITY; ++kind) {
    // The null check has to stop the test, because the next line calls through the pointer.
    std::unique_ptr<interaction_effectst> made(make_interaction_effect(kind));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->get_type(), kind);
  }
}

TEST_F(InteractionEffects, ItemEffects)
{
  // Seven effects in one interaction: numbers 0 to 3 create items and 4 to 6 change quality. The
  // indexes used below depend on this order.
  load("[INTERACTION:A]"
       "[I_EFFECT:CREATE_ITEM][IE_ITEM_QUALITY:4:2][IE_ITEM:0:0:CRAFTS:NONE:INORGANIC:IRON]"
       "[I_EFFECT:CREATE_ITEM][IE_ITEM_QUALITY:7][IE_ITEM:250:3:CRAFTS:NONE:INORGANIC]"
       "[I_EFFECT:CREATE_ITEM][IE_ITEM_QUALITY:ARTIFACT]"
       "[I_EFFECT:CREATE_ITEM][IE_ITEM:50:4:BAR:NONE:INORGANIC:IRON][IE_ITEM:250:0:BAR:NONE:INORGANIC:IRON]"
       "[IE_ITEM:9:9:BAR:NONE:INORGANIC]"
       "[I_EFFECT:CHANGE_ITEM_QUALITY][IE_CHANGE_QUALITY:-3][IE_SET_QUALITY:4]"
       "[I_EFFECT:CHANGE_ITEM_QUALITY][IE_CHANGE_QUALITY:4]"
       "[I_EFFECT:CHANGE_ITEM_QUALITY]");
  const auto &first = effect<interaction_effect_create_itemst>("A", 0);
  // The two qualities are put in order, so 4:2 becomes 2 to 4.
  EXPECT_EQ(first.quality_min, 2);
  EXPECT_EQ(first.quality_max, 4);
  // Chance and quantity have a floor of 1, so 0:0 is read as 1 and 1.
  EXPECT_EQ(first.chance, 1);
  EXPECT_EQ(first.quantity, 1);
  EXPECT_EQ(first.create_flags, INTERACTION_CREATE_ITEM_CRAFTS);
  const auto &second = effect<interaction_effect_create_itemst>("A", 1);
  // A single quality serves as both ends and is cut to 5, so 7 gives 5 to 5.
  EXPECT_EQ(second.quality_min, 5);
  EXPECT_EQ(second.quality_max, 5);
  EXPECT_EQ(second.chance, 100);  // the IE_ITEM without the material's second word changed nothing
  EXPECT_EQ(second.create_flags, 0);
  const auto &artifact = effect<interaction_effect_create_itemst>("A", 2);
  EXPECT_EQ(artifact.quality_min, 5);
  EXPECT_EQ(artifact.quality_max, 5);
  EXPECT_EQ(artifact.create_flags, INTERACTION_CREATE_ITEM_ARTIFACT);
  // The last IE_ITEM lacks the material's second word and changes nothing.
  const auto &many = effect<interaction_effect_create_itemst>("A", 3);
  // A later complete IE_ITEM replaces the earlier one: 50:4 gives way to 250:0, which is limited
  // to chance 100 and quantity 1.
  EXPECT_EQ(many.chance, 100);
  EXPECT_EQ(many.quantity, 1);

  struct casest {
    size_t effect;
    int16_t before, after;
  };
  // Effect 4 has both tokens and the change wins over the set value: 2 - 3 = -1, held at 0. Effect
  // 5 gives 3 + 4 = 7, held at 5. Effect 6 has neither token and brings the item to 0.
  const casest cases[] = {{4, 2, 0}, {5, 3, 5}, {6, 4, 0}};
  for (const casest &c : cases) {
    SCOPED_TRACE(c.effect);
    quality_itemst item;
    item.quality = c.before;
    effect<interaction_effect_change_item_qualityst>("A", c.effect).apply_to_item(&item);
    EXPECT_EQ(item.quality, c.after);
  }
}

TEST_F(InteractionEffects, SmallEffects)
{
  load("[INTERACTION:A]"
       "[I_EFFECT:CHANGE_WEATHER][IE_ADD_WEATHER:FOG_THICK][IE_REMOVE_WEATHER:FOG_MIST][IE_ADD_WEATHER:HAIL]"
       "[I_EFFECT:CHANGE_WEATHER][IE_REMOVE_WEATHER:FRONT_WARM]"
       "[I_EFFECT:CLEAN][IE_SYNDROME_TAG:SYN_INHALED][IE_SYNDROME_TAG:SYN_CONTACT][IE_GRIME_LEVEL:1]"
       "[I_EFFECT:PROPEL_UNIT][IE_PROPEL_FORCE:0][I_EFFECT:PROPEL_UNIT]");
  // The bit worth 256 is kept and 128 is added, giving 384. In the next check 3 loses its lowest
  // bit and becomes 2.
  EXPECT_EQ(effect<interaction_effect_change_weatherst>("A", 0).changed_weather(256), 384);
  EXPECT_EQ(effect<interaction_effect_change_weatherst>("A", 1).changed_weather(3), 2);
  // The square over the position changes; with no world map nothing does.
  effect<interaction_effect_change_weatherst>("A", 0).apply_to_weather(5, 5, 0);
  world.world_data = new world_datast();
  world.world_data->allocate(4, 4);
  // Sixteen region units make one world square, so 16 and 32 lead to squares[1][2]. The position
  // 5, 5 is too small to move on to another square.
  world.region_x = 16;
  world.region_y = 32;
  world.world_data->squares[1][2].sky = 256;
  effect<interaction_effect_change_weatherst>("A", 0).apply_to_weather(5, 5, 0);
  EXPECT_EQ(world.world_data->squares[1][2].sky, 384);
  EXPECT_EQ(world.world_data->squares[0][0].sky, 0);
  // The pointer must be cleared after the delete, or later code that tests it for a map would
  // follow freed memory. The checks above are EXPECTs, so a failed one still reaches this cleanup.
  delete world.world_data;
  world.world_data = nullptr;
  world.region_x = world.region_y = 0;
  auto &clean = effect<interaction_effect_cleanst>("A", 2);
  // Each tag adds its own bit, and the two together make 2 + 4 = 6.
  EXPECT_EQ(clean.syndrome_tags, 6);
  // A force of 0 is raised to 1. Without the token the force is 100000000.
  EXPECT_EQ(effect<interaction_effect_propel_unitst>("A", 3).propel_force, 1);
  EXPECT_EQ(effect<interaction_effect_propel_unitst>("A", 4).propel_force, 100000000);

  unitst unit;
  unit.id = 7;
  // The grime value starts at bit 15. With IE_GRIME_LEVEL:1 the values 3, 1 and 7 all end as 1,
  // and the unrelated lowest bit of the third part must survive.
  unit.body_part_status = {3u << 15, 1u << 15, (7u << 15) | 1u};
  // One contaminant has its flag set and one has none. Cleaning removes the first and keeps the
  // second.
  for (uint16_t flags : {1, 0}) {
    auto *c = new body_contaminantst();
    c->flags = flags;
    unit.body_contaminants.push_back(c);
  }
  unit.health_record = new unit_health_recordst();
  // Cleaning clears bit 5 here and bit 2 in each body part's flags, so 5 becomes 1. The other bits
  // are there to show that they are left alone.
  unit.health_record->flags = (1u << 5) | 1u;
  unit.health_record->body_part_flags = {4u, 5u};
  interaction_contextst context;
  clean.apply_to_unit(&unit, &context, false, std::nullopt, std::nullopt);
  EXPECT_EQ(unit.body_part_status, (std::vector<uint32_t>{1u << 15, 1u << 15, (1u << 15) | 1u}));
  ASSERT_EQ(unit.body_contaminants.size(), 1u);
  EXPECT_EQ(unit.body_contaminants[0]->flags, 0);
  EXPECT_EQ(unit.health_record->flags, 1u);
  EXPECT_EQ(unit.health_record->body_part_flags, (std::vector<uint32_t>{0u, 1u}));
  EXPECT_EQ(context.affected_unit_ids, std::vector<int32_t>{7});

  interaction_effect_hidest hide;
  hide.apply_to_unit(&unit, &context, false, std::nullopt, std::nullopt);
  // The clean effect already put unit 7 in this context, so three calls in a row still leave its
  // id there once.
  hide.apply_to_unit(&unit, &context, false, std::nullopt, std::nullopt);
  EXPECT_TRUE(unit.flags1 & UNIT_FLAGS1_HIDDEN);
  EXPECT_EQ(context.affected_unit_ids, std::vector<int32_t>{7});
}

TEST_F(InteractionEffects, SummonChoosesByNameOrByFlags)
{
  ASSERT_TRUE(load_world_definitions({content_set("linked", "interactions/linked")}));
  int16_t dog = -1, cat = -1;
  world.raws.creatures.find_creature("DOG", dog);
  world.raws.creatures.find_creature("CAT", cat);
  register_interaction_definitions(lines_of(
      "interaction_generated\n[OBJECT:INTERACTION]\n"
      "[INTERACTION:S][I_EFFECT:SUMMON_UNIT][CREATURE:DOG:DEFAULT][IE_CREATURE_FLAG:HAS_ANY_MISCHIEVIOUS]"
      "[IE_TIME_RANGE:50:10][IE_HAVE_FAST_EFFORTLESS_GAIT_SPEED:20000]"
      "[I_EFFECT:SUMMON_UNIT][CREATURE:WOLF:ALL][IE_TIME_RANGE:0:0][IE_ALL_SLOW_EFFORTLESS_GAIT_SPEED:-5]"
      "[I_EFFECT:SUMMON_UNIT][CREATURE:CAT][IE_FORBIDDEN_CREATURE_CASTE_FLAG:CAN_SPEAK]"
      "[IE_FORBIDDEN_CREATURE_FLAG:NO_SUCH_FLAG]"));
  finalize_all_interactions();
  const auto &by_name = effect<interaction_effect_summon_unitst>("S", 0);
  // Races and castes are parallel lists: entry i of one belongs to entry i of the other.
  // DOG:DEFAULT gives the pairs (dog, 0) and (dog, 1).
  EXPECT_EQ(by_name.candidate_races, (std::vector<int32_t>{dog, dog}));
  EXPECT_EQ(by_name.candidate_castes, (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(by_name.required_creature_flags, std::vector<int32_t>{96});
  // A reversed time range is not swapped as item qualities are: the minimum is lowered to the
  // maximum, so 50:10 becomes 10 to 10.
  EXPECT_EQ(by_name.time_min, 10);
  EXPECT_EQ(by_name.time_max, 10);
  EXPECT_EQ(by_name.fast_gait_limit, 10000);
  const auto &unknown = effect<interaction_effect_summon_unitst>("S", 1);
  // An unknown name still leaves one candidate, race 0, besides the logged line. The list is
  // therefore not empty, which is what would mean choosing by flags.
  EXPECT_EQ(unknown.candidate_races, std::vector<int32_t>{0});
  EXPECT_EQ(unknown.time_min, 1);
  EXPECT_EQ(unknown.time_max, 1);
  EXPECT_EQ(unknown.slow_gait_limit, 0);
  EXPECT_TRUE(has(log.lines(), "Unrecognized Creature/Caste Token in Summon Unit Effect: WOLF:ALL"));

  // Without a creature name the flags choose among every caste.
  const auto &by_flags = effect<interaction_effect_summon_unitst>("S", 2);
  EXPECT_TRUE(by_flags.candidate_races.empty());
  EXPECT_EQ(by_flags.forbidden_caste_flags, std::vector<int32_t>{CASTE_RAW_FLAG_INTELLIGENT_SPEAKS});
  EXPECT_TRUE(by_flags.forbidden_creature_flags.empty());
  // Gives the dog's second caste the flag this effect forbids, so that only caste 0 of the dog and
  // of the cat remain.
  world.raws.creatures.creatures[size_t(dog)]->caste[1]->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
  std::vector<int32_t> races;
  std::vector<int16_t> castes;
  by_flags.collect_choices(races, castes);
  EXPECT_EQ(races, (std::vector<int32_t>{dog, cat}));
  EXPECT_EQ(castes, (std::vector<int16_t>{0, 0}));
  // Both are summoned in turn over a few draws; a flag no creature has leaves
  // nothing to summon.
  bool seen_dog = false, seen_cat = false;
  // A fixed seed makes the 64 draws the same on every run, so seeing both creatures is not left to
  // luck. The matching pop takes this generator off again.
  push_random_seed(20261218);
  for (int i = 0; i < 64; ++i) {
    int32_t race = -1;
    int16_t caste = -1;
    EXPECT_TRUE(by_flags.choose(race, caste));
    seen_dog |= race == dog;
    seen_cat |= race == cat;
  }
  pop_random_generator();
  EXPECT_TRUE(seen_dog && seen_cat);
  interaction_effect_summon_unitst nothing;
  nothing.required_creature_flags = {-1};
  int32_t race = -1;
  int16_t caste = -1;
  EXPECT_FALSE(nothing.choose(race, caste));
}

TEST_F(InteractionEffects, SyndromesReachUnitsAndFigures)
{
  ASSERT_TRUE(load_world_definitions({content_set("linked", "interactions/linked")}));
  int16_t dog = -1;
  world.raws.creatures.find_creature("DOG", dog);
  auto &curse = effect<interaction_effect_add_syndromest>("BARK_CURSE");
  unitst unit;
  unit.race = dog;
  unit.caste = 1;
  // The context may be null for this effect. It is applied twice to show that a syndrome already
  // present is not given again.
  curse.apply_to_unit(&unit, nullptr, false, std::nullopt, std::nullopt);
  curse.apply_to_unit(&unit, nullptr, false, std::nullopt, std::nullopt);
  ASSERT_EQ(unit.syndromes.size(), 1u);
  // Compares pointers: the unit's record refers to the definition's own syndrome object, which
  // therefore has to outlive it.
  EXPECT_EQ(unit.syndromes[0]->syndrome, curse.syndromes[0]);
  EXPECT_EQ(unit.known_interaction_ids, std::vector<int32_t>{0});
  EXPECT_EQ(unit.known_interaction_effects, std::vector<int32_t>{0});

  history_figurest figure;
  figure.race = dog;
  figure.caste = 0;
  // A figure is also given the interaction itself, whose id is what its curse info records, and
  // only once.
  curse.apply_to_figure(&figure, &interaction("BARK_CURSE"), false);
  curse.apply_to_figure(&figure, &interaction("BARK_CURSE"), false);
  ASSERT_NE(figure.get_curse_info(), nullptr);
  EXPECT_EQ(figure.get_curse_info()->interaction_ids, std::vector<int32_t>{0});

  // Registered, the curse's syndrome is numbered in the index as the
  // interaction's; it reaches dogs by contact only when it says so.
  curse.syndromes[0]->flags |= SYNDROME_FLAG_CONTACT;
  curse.register_syndromes();
  const syndrome_indexst &index = world.raws.material_registry.syndrome_index;
  ASSERT_EQ(index.syndromes.size(), 1u);
  EXPECT_EQ(curse.syndromes[0]->id, 0);
  EXPECT_EQ(index.syndrome_interaction, std::vector<int32_t>{0});
  // This list runs beside syndrome_interaction. The entry comes from interaction 0 and has no
  // material, hence -1.
  EXPECT_EQ(index.syndrome_mat_type, std::vector<int16_t>{-1});
  const creature_rawst *dog_raw = world.raws.creatures.creatures[size_t(dog)];
  EXPECT_EQ(dog_raw->caste[0]->syndromes_contact, std::vector<int32_t>{0});
  EXPECT_TRUE(dog_raw->caste[0]->syndromes_injected.empty());

  interaction_effect_raise_ghostst ghost;
  interaction_contextst context;
  unitst nobody;
  // Raising a ghost from this blank unit does nothing, so its id is not noted as affected.
  ghost.apply_to_unit(&nobody, &context, false, std::nullopt, std::nullopt);
  EXPECT_TRUE(context.affected_unit_ids.empty());

  interaction_effect_animatest animate;
  unitst archer;
  archer.profession = 92;
  animate.apply_to_unit(&archer, &context, false, std::nullopt, std::nullopt);
  ASSERT_NE(archer.undead_info, nullptr);
  EXPECT_EQ(archer.profession, 92);
  EXPECT_EQ(archer.undead_info->root_part, -1);
  unitst miner;
  miner.profession = 101;
  // Animating turns profession 101 into 102, while 92 above stays as it was.
  animate.apply_to_unit(&miner, nullptr, false, std::nullopt, std::nullopt);
  EXPECT_EQ(miner.profession, 102);
  // Remembered to show that a second animation keeps the existing undead record instead of
  // replacing it.
  unit_undead_infost *first = miner.undead_info;
  animate.apply_to_unit(&miner, nullptr, false, std::nullopt, std::nullopt);
  EXPECT_EQ(miner.undead_info, first);
}

}  // namespace
