// The shipped content sets through the loader and every finaliser built so
// far: descriptors, material templates, inorganics, bodies, tissue templates,
// body detail plans, creature variations, item definitions, creatures,
// languages, civilisations, plants, reactions, workshops and interactions load
// and finalise without an error line and without a duplicate, and what they
// name is there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "defs/creature/body_detail_plan.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/creature_variation.h"
#include "defs/creature/tissue_template.h"
#include "defs/creature_flags.h"
#include "defs/converters/biome_converters.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/definition_lookups.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "core/support/services_fixtures.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "world/world.h"
#include "test_paths.h"

namespace {

class VanillaContent : public definitions_test {
protected:
  // How often `text` stands in the shipped files whose names start with
  // `prefix`.
  static size_t count_in_files(const std::string &prefix, const std::string &text)
  {
    size_t count = 0;
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(DV_SOURCE_DIR) / "data/vanilla")) {
      if (!entry.is_regular_file() || entry.path().filename().string().rfind(prefix, 0) != 0) continue;
      const std::string body = read_text_file(entry.path());
      for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++count;
    }
    return count;
  }
};

TEST_F(VanillaContent, LoadsWithAnEmptyErrorLog)
{
  use_install_root(DV_SOURCE_DIR);
  const content_set_list sets = shipped_content_sets();
  ASSERT_FALSE(sets.empty());

  std::vector<std::string> warnings;
  EXPECT_TRUE(load_world_definitions(sets, [&](const std::string &text) { warnings.push_back(text); }));
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  EXPECT_TRUE(warnings.empty());

  const world_rawsst &raws = world.raws;
  EXPECT_FALSE(raws.descriptors.colors.empty());
  EXPECT_FALSE(raws.descriptors.shapes.empty());
  EXPECT_FALSE(raws.material_templates.templates.empty());
  // Every object the files define arrived.
  EXPECT_EQ(raws.inorganics.inorganics.size(), count_in_files("inorganic_", "[INORGANIC:"));
  EXPECT_EQ(raws.material_templates.templates.size(), count_in_files("material_template_", "[MATERIAL_TEMPLATE:"));
  EXPECT_EQ(raws.body_defs.bodies.size(), count_in_files("body_", "[BODY:"));
  EXPECT_FALSE(raws.body_defs.bodies.empty());
  // Every syndrome the shipped interactions hand out does something.
  size_t shipped_syndromes = 0;
  for (const interactionst *interaction : raws.interactions.definitions)
    for (const interaction_effectst *effect : interaction->effects)
      if (const auto *bearing = dynamic_cast<const interaction_effect_syndromest *>(effect))
        for (const syndromest *syndrome : bearing->syndromes) {
          ++shipped_syndromes;
          EXPECT_FALSE(syndrome->effects.empty()) << interaction->token << ": " << syndrome->name;
        }
  EXPECT_GT(shipped_syndromes, 0u);
  // A venomous bite: the extract carries an injected syndrome that does
  // something, and the bite injects that extract.
  int16_t spider_index = -1;
  const creature_rawst *spider = raws.creatures.find_creature("CAVE_SPIDER", spider_index);
  ASSERT_NE(spider, nullptr);
  const materialst *venom = nullptr;
  for (const materialst *mat : spider->material)
    if (mat->token == "VENOM") venom = mat;
  ASSERT_NE(venom, nullptr);
  ASSERT_EQ(venom->syndrome.size(), 1u);
  EXPECT_FALSE(venom->syndrome[0]->effects.empty());
  ASSERT_FALSE(spider->caste.empty());
  bool injects = false;
  for (const caste_attackst *attack : spider->caste[0]->body_info.attacks)
    for (int32_t kind : attack->specialattack_type) injects |= kind == SPECIAL_ATTACK_INJECT_EXTRACT;
  EXPECT_TRUE(injects);
  // A hive colony: a keeper's hive of hum bees fills with their own honey
  // and wax, each resolved to an item and a material of the bee.
  int16_t bee_index = -1;
  const creature_rawst *bee = raws.creatures.find_creature("HUM_BEE", bee_index);
  ASSERT_NE(bee, nullptr);
  EXPECT_TRUE(bee->flags.is_set(CREATURE_RAW_FLAG_ARTIFICIAL_HIVEABLE));
  EXPECT_TRUE(raws.creatures.caste_has_flag(bee_index, 0, CASTE_RAW_FLAG_COLONY_EXTERNAL));
  ASSERT_EQ(bee->hive_products.number.size(), 2u);
  ASSERT_EQ(bee->hive_product_item_type.size(), 2u);
  EXPECT_EQ(bee->hive_product_item_type[0], ITEM_TYPE_LIQUID_MISC);
  EXPECT_EQ(bee->hive_product_item_type[1], ITEM_TYPE_GLOB);
  for (size_t p = 0; p < 2; ++p) {
    EXPECT_GT(bee->hive_products.time[p], 0);
    EXPECT_GE(bee->hive_product_mat_type[p], 0);
    EXPECT_EQ(bee->hive_product_mat_index[p], bee_index);
  }
  for (const inorganic_rawst *raw : raws.inorganics.inorganics) {
    EXPECT_TRUE(raw->metal_ore_tokens.empty()) << raw->token;
    for (int32_t state = 0; state < 6; ++state)
      EXPECT_TRUE(raw->material.state_color_token[state].empty()) << raw->token;
  }
  EXPECT_EQ(raws.tissue_templates.definitions.size(), count_in_files("tissue_template_", "[TISSUE_TEMPLATE:"));
  EXPECT_EQ(raws.body_detail_plans.definitions.size(), count_in_files("b_detail_plan_", "[BODY_DETAIL_PLAN:"));
  EXPECT_EQ(raws.creature_variations.definitions.size(), count_in_files("c_variation_", "[CREATURE_VARIATION:"));
  EXPECT_FALSE(raws.tissue_templates.definitions.empty());
  EXPECT_FALSE(raws.body_detail_plans.definitions.empty());
  EXPECT_FALSE(raws.creature_variations.definitions.empty());
  // Every item kind is there, every tool is filed under its uses and every
  // instrument piece found its tool.
  size_t item_headers = 0;
  for (itemdef_type kind = ITEMDEF_TYPE_WEAPON; kind < ITEMDEF_TYPE_COUNT; kind = itemdef_type(kind + 1)) {
    const size_t defined = count_in_files("item_", std::string("[ITEM_") + itemdef_kind_word(kind) + ":");
    EXPECT_GT(defined, 0u) << itemdef_kind_word(kind);
    EXPECT_EQ(raws.itemdefs.kind_list(kind)->size(), defined) << itemdef_kind_word(kind);
    item_headers += defined;
  }
  EXPECT_EQ(raws.itemdefs.all.size(), item_headers);
  for (const itemdefst *def : raws.itemdefs.tools) {
    const auto &tool = static_cast<const itemdef_toolst &>(*def);
    for (int16_t use : tool.tool_use) {
      const auto &filed = raws.itemdefs.tools_by_use[use];
      EXPECT_NE(std::find(filed.begin(), filed.end(), def), filed.end()) << tool.token;
    }
  }
  for (const itemdefst *def : raws.itemdefs.instruments) {
    const auto &instrument = static_cast<const itemdef_instrumentst &>(*def);
    for (const auto &piece : instrument.piece_def)
      EXPECT_EQ(raws.itemdefs.tools[size_t(piece->tool_index)]->token, piece->tool_token) << instrument.token;
  }
  ASSERT_NE(raws.material_registry.builtin_materials[6], nullptr);
  EXPECT_GE(raws.material_registry.builtin_materials[6]->state_color[0], 0);

  // Every creature is finished: a body whose every layer found its tissue,
  // its materials resolved, and a place in the list by name.
  EXPECT_EQ(raws.creatures.creatures.size(), count_in_files("creature_", "[CREATURE:"));
  EXPECT_GE(raws.creatures.creatures.size(), 60u);
  EXPECT_EQ(raws.creatures.creatures_by_name.size(), raws.creatures.creatures.size());
  int32_t castes = 0, powers = 0;
  for (const creature_rawst *creature : raws.creatures.creatures) {
    SCOPED_TRACE(creature->token);
    EXPECT_FALSE(creature->flags.is_set(CREATURE_RAW_FLAG_DOES_NOT_EXIST));
    for (const caste_rawst *caste : creature->caste) {
      EXPECT_EQ(caste->combined_id, castes++);
      EXPECT_FALSE(caste->body_info.body_parts.empty());
      EXPECT_NE(caste->body_info.gait_default[CASTE_GAIT_WALK], -1);
      EXPECT_NE(caste->blood_mat_type, -1);
      EXPECT_GT(caste->army_strength, 1);
      for (const caste_body_partst *part : caste->body_info.body_parts)
        for (const caste_tissue_layerst *layer : part->layers) EXPECT_GE(layer->tissue, 0);
      // Every interaction a creature can do names one that exists.
      for (const caste_body_interactionst *power : caste->body_info.interactions)
        if (power->kind == CASTE_BODY_INTERACTION_CAN_DO_INTERACTION) {
          EXPECT_GE(power->interaction.interaction_index, 0);
          ++powers;
        }
    }
  }
  EXPECT_EQ(raws.creatures.caste_count, castes);
  EXPECT_GT(powers, 0);
  EXPECT_EQ(raws.interactions.definitions.size(), count_in_files("interaction_", "[INTERACTION:"));

  // The languages: enough words that a large world's names rarely repeat,
  // every naming context able to fill every part of a name (an empty row
  // makes the name generator fall back to any word and log it), and every
  // tongue spelling every word, no two words alike.
  const language_tablesst &language = world.language;
  EXPECT_GE(language.words.size(), 600u);
  EXPECT_EQ(language.words.size(), count_in_files("language_", "[WORD:"));
  EXPECT_EQ(language.symbols.size(), count_in_files("language_", "[SYMBOL:"));
  for (int32_t context = 0; context < NAMING_CONTEXT_COUNT; ++context)
    for (int32_t row = 0; row < NAME_WORD_ROW_COUNT; ++row) {
      EXPECT_FALSE(language.first_word_sets[context].words[row].empty()) << "context " << context << " row " << row;
      EXPECT_FALSE(language.second_word_sets[context].words[row].empty()) << "context " << context << " row " << row;
    }
  ASSERT_FALSE(language.translations.empty());
  for (const language_translationst *translation : language.translations) {
    SCOPED_TRACE(translation->token);
    ASSERT_EQ(translation->spellings.size(), language.words.size());
    std::vector<std::string> spelled = translation->spellings;
    std::sort(spelled.begin(), spelled.end());
    EXPECT_TRUE(spelled.front().size() > 0);
    EXPECT_EQ(std::adjacent_find(spelled.begin(), spelled.end()), spelled.end());
  }

  // Every civilisation speaks a tongue that exists and is made of creatures
  // that exist; together they can found every kind of site that has a token.
  EXPECT_EQ(raws.entity_definitions.size(), count_in_files("entity_", "[ENTITY:"));
  EXPECT_GE(raws.entity_definitions.size(), 4u);
  bool tolerated[SITE_TYPE_COUNT] = {};
  for (const entity_rawst *entity : raws.entity_definitions) {
    SCOPED_TRACE(entity->token);
    EXPECT_NE(language.find_translation(entity->translation_token), -1);
    EXPECT_FALSE(entity->creature_ids.empty());
    EXPECT_EQ(entity->creature_ids.size(), entity->creature.size());
    for (int32_t type = 0; type < SITE_TYPE_COUNT; ++type)
      if (entity->tolerates_site[type]) tolerated[type] = true;
  }
  for (int32_t type : {0, 1, 2, 3, 4, 5, 8, 10}) EXPECT_TRUE(tolerated[type]) << "site type " << type;

  // Finalisation filled what the civilisations name: equipment subtypes,
  // the word sets of every name kind from their symbols, labours, and the
  // buildings, reactions and shapes they are allowed.
  size_t buildings = 0, reactions = 0, gem_shapes = 0, stone_shapes = 0;
  for (const entity_rawst *entity : raws.entity_definitions) {
    SCOPED_TRACE(entity->token);
    EXPECT_FALSE(entity->item_subtypes[ENTITY_ITEM_WEAPON].empty());
    for (int16_t subtype : entity->item_subtypes[ENTITY_ITEM_WEAPON]) EXPECT_GE(subtype, 0);
    for (int32_t kind = 0; kind < ENTITY_NAME_KIND_COUNT; ++kind) {
      const std::vector<int32_t> &nouns = entity->selected_words[kind].words[NAME_WORD_ROW_THE_NOUN];
      EXPECT_FALSE(nouns.empty()) << "name kind " << kind;
      EXPECT_LT(nouns.size(), language.words.size()) << "name kind " << kind << " is narrowed by its symbols";
      EXPECT_TRUE(entity->select_symbol[kind].empty());
    }
    int32_t labors = 0;
    for (uint8_t permitted : entity->permitted_profession) labors += permitted ? 1 : 0;
    EXPECT_GT(labors, 0);
    EXPECT_TRUE(entity->permitted_building.empty());
    EXPECT_TRUE(entity->permitted_reaction.empty());
    buildings += entity->permitted_building_ids.size();
    reactions += entity->permitted_reaction_ids.size();
    gem_shapes += entity->gem_shapes.size();
    stone_shapes += entity->stone_shapes.size();
    for (int32_t shape : entity->gem_shapes) EXPECT_GE(shape, 0);
    for (int32_t shape : entity->stone_shapes) EXPECT_GE(shape, 0);
  }
  EXPECT_EQ(buildings, count_in_files("entity_", "[PERMITTED_BUILDING:"));
  EXPECT_EQ(reactions, count_in_files("entity_", "[PERMITTED_REACTION:"));
  EXPECT_EQ(gem_shapes, count_in_files("entity_", "[GEM_SHAPE:"));
  EXPECT_EQ(stone_shapes, count_in_files("entity_", "[STONE_SHAPE:"));
  EXPECT_GT(gem_shapes, 0u);

  // Reactions and custom workshops: all read, each reaction performed
  // somewhere by a skill, from reagents to products; an unresolved name
  // would have left an error line above.
  EXPECT_EQ(raws.reactions.reactions.size(), count_in_files("reaction_", "[REACTION:"));
  EXPECT_FALSE(raws.reactions.reactions.empty());
  EXPECT_EQ(raws.building_defs.workshop_defs.size(), count_in_files("building_", "[BUILDING_WORKSHOP:"));
  for (const reactionst *reaction : raws.reactions.reactions) {
    SCOPED_TRACE(reaction->code);
    EXPECT_FALSE(reaction->building_type.empty());
    EXPECT_NE(reaction->skill, -1);
    EXPECT_FALSE(reaction->reagents.empty());
    EXPECT_FALSE(reaction->products.empty());
  }

  // Plants: every one filed by kind, enough trees, and a tree in every
  // group of surface biomes that the world's vegetation is drawn for.
  const plant_listst &plants = raws.plants;
  EXPECT_EQ(plants.plants.size(), count_in_files("plant_", "[PLANT:"));
  EXPECT_EQ(plants.trees.size() + plants.grasses.size() + plants.shrubs.size(), plants.plants.size());
  EXPECT_GE(plants.trees.size(), 20u);
  EXPECT_FALSE(plants.grasses.empty());
  for (const char *group :
       {"MOUNTAIN", "GLACIER", "TUNDRA", "FOREST_TAIGA", "FOREST_TEMPERATE_CONIFER", "FOREST_TEMPERATE_BROADLEAF",
        "FOREST_TROPICAL_CONIFER", "FOREST_TROPICAL_DRY_BROADLEAF", "FOREST_TROPICAL_MOIST_BROADLEAF", "ANY_GRASSLAND",
        "ANY_SAVANNA", "ANY_SHRUBLAND", "ANY_WETLAND", "ANY_DESERT", "ANY_LAKE", "ANY_RIVER", "ANY_OCEAN"}) {
    std::vector<int16_t> biomes;
    biome_list_from_token(biomes, group, false);
    ASSERT_FALSE(biomes.empty()) << group;
    bool found = false;
    for (const plant_rawst *tree : plants.trees)
      for (int16_t biome : biomes)
        if (biome_plant_flag(biome) >= 0 && tree->flags.is_set(biome_plant_flag(biome))) found = true;
    EXPECT_TRUE(found) << "no tree grows in " << group;
    // And at least two wild species live there.
    int32_t species = 0;
    for (size_t race = 0; race < raws.creatures.creatures.size(); ++race) {
      bool lives = false;
      for (int16_t biome : biomes)
        if (raws.creatures.creature_lives_in_biome(int32_t(race), biome)) lives = true;
      if (lives) ++species;
    }
    EXPECT_GE(species, 2) << "too few creatures live in " << group;
  }
  // Good and evil lands have creatures of their own.
  int32_t good = 0, evil = 0;
  for (const creature_rawst *creature : raws.creatures.creatures) {
    if (creature->flags.is_set(CREATURE_RAW_FLAG_GOOD)) ++good;
    if (creature->flags.is_set(CREATURE_RAW_FLAG_EVIL)) ++evil;
  }
  EXPECT_GE(good, 2);
  EXPECT_GE(evil, 2);
}

TEST_F(VanillaContent, BodyDetailPlansNameWhatIsThere)
{
  use_install_root(DV_SOURCE_DIR);
  content_set_list sets;
  for (const char *id : {"vanilla_bodies", "vanilla_descriptors", "vanilla_materials"})
    sets.push_back(content_set(id, std::filesystem::path("data/vanilla") / id));
  ASSERT_TRUE(load_world_definitions(sets));
  const world_rawsst &raws = world.raws;

  std::vector<std::string> tissues, categories;
  for (const body_detail_planst *plan : raws.body_detail_plans.definitions)
    tissues.insert(tissues.end(), plan->add_tissue_name.begin(), plan->add_tissue_name.end());
  for (const body_rawst *body : raws.body_defs.bodies)
    for (const body_part_rawst *part : body->parts) categories.push_back(part->category);
  for (const body_detail_planst *plan : raws.body_detail_plans.definitions) {
    for (const std::string &t : plan->add_material_template)
      EXPECT_NE(raws.material_templates.find(t), nullptr) << plan->token << " " << t;
    for (const std::string &t : plan->add_tissue_template)
      EXPECT_NE(find_last_definition_by_token(raws.tissue_templates.definitions, t), nullptr) << plan->token << " " << t;
    for (size_t i = 0; i < plan->layer_tissue.size(); ++i) {
      const std::string &tissue = plan->layer_tissue[i];
      const bool argument = tissue.size() == 4 && tissue.rfind("ARG", 0) == 0 && tissue[3] >= '1' && tissue[3] <= '5';
      EXPECT_TRUE(argument || string_list_contains(tissues, tissue)) << plan->token << " " << tissue;
      if (plan->layer_selector_kind[i] == 2) {
        EXPECT_TRUE(string_list_contains(categories, plan->layer_selector[i])) << plan->token;
      }
    }
  }
  // The templates of the creature's own materials wait for the creature.
  for (const tissue_templatest *t : raws.tissue_templates.definitions) {
    if (t->mat_token[0] == "LOCAL_CREATURE_MAT") {
      EXPECT_EQ(t->mat_type, -1) << t->token;
    }
  }
}

}  // namespace
