/*
 * Turns loaded creature definitions into their working form: words become material, item, colour
 * and interaction indexes, defaults fill the gaps, and caste traits are summed up as creature
 * flags. For each creature, finalize_creature handles materials, then tissues, then makes several
 * passes over the castes, because later passes need facts settled for the whole creature, such as
 * whether both sexes exist. Many words are cleared once resolved, so they can't be resolved a
 * second time. Look-ups go through the global world, whose other definitions must be loaded by
 * then. The handler numbers castes across creatures and finally rebuilds the list sorted by name.
 */
#include "defs/creature/creature_finalize.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/body_part_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_body_finalize.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature/caste_records.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/loading/definition_lookups.h"
#include "defs/material.h"
#include "defs/material/material_tokens.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr uint16_t NONE_TEMP = TEMPERATURE_NONE;
// With this material type, the material index is the number of the creature itself, as set for
// tissues and for each caste's forced material.
constexpr int16_t CREATURE_MATERIAL_TYPE = 19;
constexpr int16_t SIMPLE_BURROW = 1;

// Carries the creature together with its position in the handler's list. The position is what the
// parsing calls take, as int16_t, to know whose materials a reference may mean.
struct finalize_contextst {
  creature_rawst &creature;
  int32_t index;
};

// ---- Tissues ----

std::string or_placeholder(const std::string &text, const char *placeholder)
{
  return text.empty() ? std::string(placeholder) : text;
}

// Resolves the tissue's material and then copies that material's temperature points into the
// tissue. The creature's materials must be finalized before this, or the copied points would come
// from unfinished values.
void finalize_tissue(finalize_contextst &ctx, tissuest &tissue)
{
  creature_rawst &creature = ctx.creature;
  tissue.mat_type = CREATURE_MATERIAL_TYPE;
  tissue.mat_index = ctx.index;
  parse_material_reference(tissue.mat_type, tissue.mat_index, int16_t(ctx.index), tissue.mat_token[0],
                           tissue.mat_token[1], tissue.mat_token[2], creature.token + ":" + tissue.token, true);
  // A failure is logged but doesn't stop the work: the tissue stays in the list with type -1, so
  // the numbers of the other tissues don't shift.
  if (tissue.mat_type == -1)
    errorlog_write_string(creature.token + ":Creature Tissue Material Failure: " +
                          or_placeholder(tissue.token, "(empty tissue)") + ":" +
                          or_placeholder(tissue.mat_token[0], "(no mat1)") + ":" +
                          or_placeholder(tissue.mat_token[1], "(no mat3)") + ":" +
                          or_placeholder(tissue.mat_token[2], "(no mat3)"));
  // The search covers the whole list, so a tissue can name one defined after it. The first match
  // wins, and with no match the index keeps the value it had.
  if (!tissue.subordinate_tissue.empty()) {
    for (size_t i = 0; i < creature.tissue.size(); ++i) {
      if (creature.tissue[i] && creature.tissue[i]->token == tissue.subordinate_tissue) {
        tissue.subordinate_tissue_index = int32_t(i);
        break;
      }
    }
  }
  auto point = [&](int32_t property) { return get_material_temperature(world, tissue.mat_type, tissue.mat_index, property); };
  tissue.heat_p = point(MATERIAL_TEMP_HEAT_DAMAGE_POINT);
  tissue.cold_p = point(MATERIAL_TEMP_COLD_DAMAGE_POINT);
  tissue.ignite_p = point(MATERIAL_TEMP_IGNITION_POINT);
  tissue.melt_p = point(MATERIAL_TEMP_MELTING_POINT);
  tissue.boil_p = point(MATERIAL_TEMP_BOILING_POINT);
  tissue.spec_heat = point(MATERIAL_TEMP_SPECIFIC_HEAT);
  if (!tissue.custom_shape_token.empty()) {
    tissue.custom_shape = find_shape_descriptor_index(tissue.custom_shape_token);
    // An unknown descriptor leaves custom_shape at -1 and puts the plain shape back to 0. The word
    // is cleared in either case.
    if (tissue.custom_shape == -1) {
      errorlog_write_string("Custom tissue shape not found: " + tissue.custom_shape_token);
      tissue.shape = 0;
    }
    tissue.custom_shape_token.clear();
  }
}

// ---- First caste pass ----

struct caste_flag_linkst {
  int16_t caste_flag;
  int16_t creature_flag;
};

// The creature has a HAS_ANY_ flag when some caste has the caste flag.
const caste_flag_linkst HAS_ANY_FLAGS[] = {
    {CASTE_RAW_FLAG_SLOW_LEARNER, CREATURE_RAW_FLAG_HAS_ANY_SLOW_LEARNER},
    {CASTE_RAW_FLAG_INTELLIGENT_LEARNS, CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS},
    {CASTE_RAW_FLAG_INTELLIGENT_SPEAKS, CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_SPEAKS},
    {CASTE_RAW_FLAG_VERMIN_HATEABLE, CREATURE_RAW_FLAG_HAS_ANY_VERMIN_HATEABLE},
    {CASTE_RAW_FLAG_LARGE_PREDATOR, CREATURE_RAW_FLAG_HAS_ANY_LARGE_PREDATOR},
    {CASTE_RAW_FLAG_CURIOUS_BEAST, CREATURE_RAW_FLAG_HAS_ANY_CURIOUS_BEAST},
    {CASTE_RAW_FLAG_MISCHIEVOUS, CREATURE_RAW_FLAG_HAS_ANY_MISCHIEVOUS},
    {CASTE_RAW_FLAG_BENIGN, CREATURE_RAW_FLAG_HAS_ANY_BENIGN},
    {CASTE_RAW_FLAG_NATURAL_ANIMAL, CREATURE_RAW_FLAG_HAS_ANY_NATURAL_ANIMAL},
    {CASTE_RAW_FLAG_SUPERNATURAL, CREATURE_RAW_FLAG_HAS_ANY_SUPERNATURAL},
    {CASTE_RAW_FLAG_MEGABEAST, CREATURE_RAW_FLAG_HAS_ANY_MEGABEAST},
    {CASTE_RAW_FLAG_FEATURE_BEAST, CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST},
    {CASTE_RAW_FLAG_TITAN, CREATURE_RAW_FLAG_HAS_ANY_TITAN},
    {CASTE_RAW_FLAG_DEMON, CREATURE_RAW_FLAG_HAS_ANY_DEMON},
    {CASTE_RAW_FLAG_UNIQUE_DEMON, CREATURE_RAW_FLAG_HAS_ANY_UNIQUE_DEMON},
    {CASTE_RAW_FLAG_NIGHT_CREATURE, CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE},
    {CASTE_RAW_FLAG_NIGHT_CREATURE_HUNTER, CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE_HUNTER},
    {CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN, CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE_BOGEYMAN},
    {CASTE_RAW_FLAG_NIGHT_CREATURE_NIGHTMARE, CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE_NIGHTMARE},
    {CASTE_RAW_FLAG_NIGHT_CREATURE_EXPERIMENTER, CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE_EXPERIMENTER},
    {CASTE_RAW_FLAG_SEMIMEGABEAST, CREATURE_RAW_FLAG_HAS_ANY_SEMIMEGABEAST},
    {CASTE_RAW_FLAG_POWER, CREATURE_RAW_FLAG_HAS_ANY_POWER},
    {CASTE_RAW_FLAG_VERMIN_MICRO, CREATURE_RAW_FLAG_HAS_ANY_VERMIN_MICRO},
    {CASTE_RAW_FLAG_FLIER, CREATURE_RAW_FLAG_HAS_ANY_FLIER},
    {CASTE_RAW_FLAG_HAS_BLOOD, CREATURE_RAW_FLAG_HAS_ANY_HAS_BLOOD},
    {CASTE_RAW_FLAG_CAN_SWIM, CREATURE_RAW_FLAG_HAS_ANY_CAN_SWIM},
    {CASTE_RAW_FLAG_COMMON_DOMESTIC, CREATURE_RAW_FLAG_HAS_ANY_COMMON_DOMESTIC},
    {CASTE_RAW_FLAG_UTTERANCES, CREATURE_RAW_FLAG_HAS_ANY_UTTERANCES},
    {CASTE_RAW_FLAG_CARNIVORE, CREATURE_RAW_FLAG_HAS_ANY_CARNIVORE},
    {CASTE_RAW_FLAG_GRAZER, CREATURE_RAW_FLAG_HAS_ANY_GRAZER},
    {CASTE_RAW_FLAG_IMMOBILE, CREATURE_RAW_FLAG_HAS_ANY_IMMOBILE},
    {CASTE_RAW_FLAG_LOCAL_POPS_CONTROLLABLE, CREATURE_RAW_FLAG_HAS_ANY_LOCAL_POPS_CONTROLLABLE},
    {CASTE_RAW_FLAG_OUTSIDER_CONTROLLABLE, CREATURE_RAW_FLAG_HAS_ANY_OUTSIDER_CONTROLLABLE},
    {CASTE_RAW_FLAG_LOCAL_POPS_PRODUCE_HEROES, CREATURE_RAW_FLAG_HAS_ANY_LOCAL_POPS_PRODUCE_HEROES},
    {CASTE_RAW_FLAG_NOT_LIVING, CREATURE_RAW_FLAG_HAS_ANY_NOT_LIVING},
};

// What an equipment creature (a wagon) never does.
const int16_t EQUIPMENT_CASTE_FLAGS[] = {
    CASTE_RAW_FLAG_NOT_BUTCHERABLE, CASTE_RAW_FLAG_NOEXERT,   CASTE_RAW_FLAG_NOPAIN,       CASTE_RAW_FLAG_NOBREATHE,
    CASTE_RAW_FLAG_NOSTUN,          CASTE_RAW_FLAG_NO_DIZZINESS, CASTE_RAW_FLAG_NO_FEVERS, CASTE_RAW_FLAG_NONAUSEA,
    CASTE_RAW_FLAG_NOEMOTION,       CASTE_RAW_FLAG_NOSTUCKINS, CASTE_RAW_FLAG_NOSKULL,     CASTE_RAW_FLAG_NOSKIN,
    CASTE_RAW_FLAG_NOBONES,         CASTE_RAW_FLAG_NOMEAT,     CASTE_RAW_FLAG_PARALYZEIMMUNE, CASTE_RAW_FLAG_NOFEAR,
    CASTE_RAW_FLAG_NOSMELLYROT,     CASTE_RAW_FLAG_NOTHOUGHT,  CASTE_RAW_FLAG_NO_EAT,      CASTE_RAW_FLAG_NO_DRINK,
    CASTE_RAW_FLAG_NO_SLEEP,
};

// Called once for each caste. Creature flags are only set here and all_alive is only lowered, so a
// single caste is enough for either and the order of castes doesn't matter. The caller must start
// all_alive as true.
void derive_creature_flags(creature_rawst &creature, const caste_rawst &caste, bool &all_alive)
{
  const flagarrayst &flags = caste.caste_flags;
  for (const caste_flag_linkst &link : HAS_ANY_FLAGS)
    if (flags.is_set(link.caste_flag)) creature.flags.set_flag(link.creature_flag);
  if (flags.is_set(CASTE_RAW_FLAG_NOT_LIVING)) all_alive = false;
  // This flag and the two breathing flags below record a caste that lacks a protection, so they
  // are set where the caste flag is missing or the harm applies.
  if (!flags.is_set(CASTE_RAW_FLAG_FIREIMMUNE)) creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_NOT_FIREIMMUNE);
  // A caste that doesn't breathe can't drown or choke, so it sets neither breathing flag whatever
  // its other flags say.
  const bool nobreathe = flags.is_set(CASTE_RAW_FLAG_NOBREATHE);
  if (!flags.is_set(CASTE_RAW_FLAG_CAN_BREATHE_WATER) && !nobreathe)
    creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_WATER);
  if (flags.is_set(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR) && !nobreathe)
    creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_CANNOT_BREATHE_AIR);
}

// The fields of the special attacks are parallel lists read with one index i, so they must be as
// long as specialattack_type. Material and interaction are resolved separately, and one special
// attack may have both.
void resolve_special_attacks(finalize_contextst &ctx, caste_rawst &caste)
{
  for (caste_attackst *attack : caste.body_info.attacks) {
    for (size_t i = 0; i < attack->specialattack_type.size(); ++i) {
      // The results start at -1, so a missing or unknown word leaves a clear mark and not an old
      // value.
      attack->specialattack_mat_type[i] = -1;
      attack->specialattack_mat_index[i] = -1;
      attack->specialattack_interaction_ids[i] = -1;
      const std::string &m1 = attack->specialattack_mat_1[i], &m2 = attack->specialattack_mat_2[i],
                        &m3 = attack->specialattack_mat_3[i];
      if (!m1.empty() || !m2.empty() || !m3.empty()) {
        int16_t type;
        int32_t index;
        parse_material_reference(type, index, int16_t(ctx.index), m1, m2, m3, ctx.creature.token, true);
        if (type != -1) {
          attack->specialattack_mat_type[i] = type;
          attack->specialattack_mat_index[i] = index;
          // Only a resolved material gets the default state; when the material failed, a missing
          // state is neither filled in nor logged.
          if (attack->specialattack_mat_state[i] == -1) {
            attack->specialattack_mat_state[i] = MATERIAL_STATE_LIQUID;
            errorlog_write_string(caste.token + " : " + attack->name +
                                  " : Special attack material missing state -- set to liquid");
          }
        }
      }
      const std::string &interaction = attack->specialattack_interaction_tokens[i];
      if (interaction.empty()) continue;
      const int32_t id = find_interaction_index(interaction);
      if (id == -1)
        errorlog_write_string(caste.token + " : " + attack->name +
                              " : Special attack interaction token not recognized : " + interaction);
      else
        attack->specialattack_interaction_ids[i] = id;
    }
  }
}

// Every (part, layer) pair of every part appearance modifier becomes a slot;
// modifiers that change over time are listed by their rate scale.
void number_part_modifier_slots(caste_rawst &caste)
{
  // The three lists run parallel and are indexed by slot. If the first modifier has two pairs and
  // the second three, they take slots 0 to 1 and 2 to 4, and bp_mod_slot_modifier reads 0, 0, 1,
  // 1, 1.
  caste.bp_mod_slot_modifier.clear();
  caste.bp_mod_slot_part.clear();
  caste.bp_mod_slot_layer.clear();
  const caste_body_partlist &parts = caste.body_info.body_parts;
  // The range test also protects the two rate scale tables, which are indexed with this value
  // below.
  auto changes = [](const caste_appearance_modifierst &m) {
    return m.rate != 0 && m.rate_scale >= 0 && m.rate_scale < APPEARANCE_RATE_SCALE_COUNT;
  };
  int32_t slot = 0;
  for (size_t m = 0; m < caste.bp_appearance_modifiers.size(); ++m) {
    const caste_part_appearance_modifierst &modifier = *caste.bp_appearance_modifiers[m];
    // The slot number runs on from one modifier to the next, while j starts again at 0. Pairs stop
    // at the end of the shorter list.
    for (size_t j = 0; j < modifier.body_parts.size() && j < modifier.layers.size(); ++j, ++slot) {
      const int16_t part = modifier.body_parts[j], layer = modifier.layers[j];
      caste.bp_mod_slot_modifier.push_back(int32_t(m));
      caste.bp_mod_slot_part.push_back(part);
      caste.bp_mod_slot_layer.push_back(layer);
      // A pair with layer -1, or one pointing outside the body, still takes a slot number; it just
      // isn't noted on any layer. Skipping the number would put the slot and the three lists out
      // of step.
      if (layer != -1 && part >= 0 && size_t(part) < parts.size() && layer >= 0 &&
          size_t(layer) < parts[size_t(part)]->layers.size())
        parts[size_t(part)]->layers[size_t(layer)]->modifier_slots.push_back(slot);
      if (changes(modifier)) caste.bp_slots_by_rate_scale[modifier.rate_scale].push_back(slot);
    }
  }
  // Whole-body modifiers have no slots, so their own position in the list is stored here, whereas
  // the part table above holds slot numbers.
  for (size_t m = 0; m < caste.body_appearance_modifiers.size(); ++m)
    if (changes(*caste.body_appearance_modifiers[m]))
      caste.body_mods_by_rate_scale[caste.body_appearance_modifiers[m]->rate_scale].push_back(int32_t(m));
}

// finalize_creature asks this before giving a caste the default burrow: a caste with one of these
// roles and no lair of its own stays without one.
bool has_lair_free_role(const caste_rawst &caste)
{
  for (int16_t flag : {CASTE_RAW_FLAG_MEGABEAST, CASTE_RAW_FLAG_SEMIMEGABEAST, CASTE_RAW_FLAG_DEMON,
                       CASTE_RAW_FLAG_NIGHT_CREATURE, CASTE_RAW_FLAG_TITAN})
    if (caste.caste_flags.is_set(flag)) return true;
  return false;
}

// ---- Third caste pass ----

void resolve_butcher_objects(finalize_contextst &ctx, caste_rawst &caste, const std::string &context)
{
  for (caste_extra_butcher_objectst *object : caste.body_info.extra_butcher_objects) {
    int16_t type, subtype, mat_type;
    int32_t mat_index;
    parse_item_reference(object->item_token, object->item_subtype_token, object->mat_token, object->mat_sub_1,
                         object->mat_sub_2, type, subtype, mat_type, mat_index, int16_t(ctx.index), context);
    // The type is stored even when it is -1, but the other fields change only on success and
    // otherwise keep their earlier values.
    object->item_type = type;
    if (type != -1) {
      object->item_subtype = subtype;
      object->mat_type = mat_type;
      object->mat_index = mat_index;
    }
    // The words are emptied whether or not they were resolved, so a failed reference can't be
    // tried again later.
    for (std::string *text : {&object->item_token, &object->item_subtype_token, &object->mat_token,
                              &object->mat_sub_1, &object->mat_sub_2})
      text->clear();
    if (object->shape_token.empty()) continue;
    object->shape = find_shape_descriptor_index(object->shape_token);
    if (object->shape == -1) errorlog_write_string("Custom butcher object shape not found: " + object->shape_token);
    object->shape_token.clear();
  }
}

// Replaces plant and creature names with positions in the world's lists. Both lists must therefore
// be loaded already and keep their order afterwards. An unknown name is logged and dropped.
void resolve_specific_food(caste_rawst &caste, const std::string &context)
{
  for (const std::string &plant : caste.specific_food_plant) {
    const int32_t index = find_definition_index(world.raws.plants.plants, &plant_rawst::id, plant);
    if (index == -1) errorlog_write_string(context + ": Cannot find SPECIFIC_FOOD:PLANT token " + plant);
    else add_unique_to_binary_vector(index, caste.specific_food_plant_ids);
  }
  for (const std::string &creature : caste.specific_food_creature) {
    const int32_t index = find_definition_index(world.raws.creatures.creatures, creature);
    if (index == -1) errorlog_write_string(context + ": Cannot find SPECIFIC_FOOD:CREATURE token " + creature);
    else add_unique_to_binary_vector(index, caste.specific_food_creature_ids);
  }
  caste.specific_food_plant.clear();
  caste.specific_food_creature.clear();
}

// One byte of appearance genes per MIX slot, two for the dominance models.
int32_t gene_slots_taken(int16_t genetic_model)
{
  switch (genetic_model) {
  case 0: return 1;
  case 1:
  case 2: return 2;
  // Any other model takes no space, which number_appearance_gene_slots reads as a sign to leave
  // the modifier without a slot.
  default: return 0;
  }
}

// Hands out gene positions in one running count, the body modifiers first and the part modifiers
// after them. Models 1, 0 and 2 in a row take 2, 1 and 2 bytes, so they start at 0, 2 and 3 and
// the count ends at 5. Changing the order of the two loops would move every part modifier's genes.
void number_appearance_gene_slots(caste_rawst &caste)
{
  caste.appearance_slot_count = 0;
  auto number = [&](caste_appearance_modifierst &modifier) {
    const int32_t taken = gene_slots_taken(modifier.genetic_model);
    if (taken == 0) return;
    modifier.gene_slot = caste.appearance_slot_count;
    caste.appearance_slot_count += taken;
  };
  for (caste_appearance_modifierst *modifier : caste.body_appearance_modifiers) number(*modifier);
  for (caste_part_appearance_modifierst *modifier : caste.bp_appearance_modifiers) number(*modifier);
}

int32_t first_color_index(const std::string &token)
{
  const std::vector<descriptor_color_rawst *> &colors = world.raws.descriptors.colors;
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i] && colors[i]->token == token) return int32_t(i);
  return -1;
}

// Resolves each modifier's colour words into parallel lists of colour and weight, and gives the
// modifier its place among the colour genes.
void resolve_color_modifiers(creature_rawst &creature, caste_rawst &caste)
{
  caste.color_slot_count = 0;
  const bool have_colors = !world.raws.descriptors.colors.empty();
  for (caste_color_modifierst *modifier : caste.color_modifiers) {
    // The weights count once towards the gene, by the first caste finished.
    int32_t *gene_value = nullptr;
    // A total above 0 means the gene has been counted already, so the pointer stays null and the
    // weights aren't added again. The pointer goes into the vector itself, which must not be
    // resized while the loop uses it.
    if (modifier->gene_index >= 0 && size_t(modifier->gene_index) < creature.appearance_gene_values.size() &&
        creature.appearance_gene_values[size_t(modifier->gene_index)] <= 0)
      gene_value = &creature.appearance_gene_values[size_t(modifier->gene_index)];
    for (size_t i = 0; i < modifier->color_tokens.size(); ++i) {
      // A colour without a weight text counts as 1.
      int32_t weight = i < modifier->weight_texts.size() ? string_to_int(modifier->weight_texts[i]) : 1;
      // Weights are held between 1 and 10000: 0 becomes 1, 9999 stays, and 12000 becomes 10000. No
      // listed colour can drop out through a weight of zero.
      weight = weight < 1 ? 1 : weight > 9999 ? 10000 : weight;
      const int32_t color = first_color_index(modifier->color_tokens[i]);
      // An unknown colour adds neither an id nor a weight, which keeps the two lists in step and
      // the gene total equal to what was stored.
      if (color == -1) {
        errorlog_write_string("Unrecognized Color Token: " + modifier->color_tokens[i]);
        continue;
      }
      modifier->color_ids.push_back(color);
      modifier->color_weights.push_back(weight);
      if (gene_value) *gene_value += weight;
    }
    // When no colour word was recognized, the modifier falls back to the first colour, as long as
    // there is one, so that it isn't left without a choice.
    if (modifier->color_ids.empty() && have_colors) {
      modifier->color_ids.push_back(0);
      modifier->color_weights.push_back(10000);
      if (gene_value) *gene_value += 10000;
    }
    modifier->color_tokens.clear();
    modifier->weight_texts.clear();
    // A colour takes two positions for all three models, unlike an appearance modifier, where
    // model 0 takes one. Three such modifiers start at 0, 2 and 4, and the count ends at 6.
    if (modifier->genetic_model >= 0 && modifier->genetic_model <= 2) {
      modifier->gene_slot = caste.color_slot_count;
      caste.color_slot_count += 2;
    }
  }
}

// Resolves the caste's remaining item and material words. The blocks treat failures differently:
// unusual eggs, extracts and secretions drop the entry, while egg materials keep its place with a
// type of -1. Code that uses an index across these lists depends on that difference.
void resolve_item_materials(finalize_contextst &ctx, caste_rawst &caste, const std::string &context)
{
  const int16_t local = int16_t(ctx.index);
  if (!caste.itemcorpse_type.empty()) {
    int16_t type, subtype, mat_type;
    int32_t mat_index;
    parse_item_reference(caste.itemcorpse_type, caste.itemcorpse_subtype, caste.itemcorpse_mat_1,
                         caste.itemcorpse_mat_2, caste.itemcorpse_mat_3, type, subtype, mat_type, mat_index, local,
                         context);
    caste.itemcorpse_itemtype = type;
    // The caste is marked as leaving an item corpse only when the item was recognized, so code
    // that sees the flag can rely on the fields set here.
    if (type != -1) {
      caste.caste_flags.set_flag(CASTE_RAW_FLAG_ITEMCORPSE);
      caste.itemcorpse_itemsubtype = subtype;
      caste.itemcorpse_material = mat_type;
      caste.itemcorpse_matgloss = int16_t(mat_index);
    }
  }

  caste.unusual_egg_item_type.clear();
  caste.unusual_egg_item_subtype.clear();
  caste.unusual_egg_mat_type.clear();
  caste.unusual_egg_mat_index.clear();
  // The walk is backwards and appends, so the results stand in reverse order: words A, B, C give
  // C, B, A. The four result lists still match each other entry for entry.
  for (size_t i = caste.unusual_egg_item.size(); i-- > 0;) {
    int16_t type, subtype, mat_type;
    int32_t mat_index;
    parse_item_reference(caste.unusual_egg_item[i], caste.unusual_egg_subtype[i], caste.unusual_egg_mat_1[i],
                         caste.unusual_egg_mat_2[i], caste.unusual_egg_mat_3[i], type, subtype, mat_type, mat_index,
                         local, context);
    if (type == -1) continue;
    caste.unusual_egg_item_type.push_back(type);
    caste.unusual_egg_item_subtype.push_back(subtype);
    caste.unusual_egg_mat_type.push_back(mat_type);
    caste.unusual_egg_mat_index.push_back(mat_index);
  }
  for (auto *list : {&caste.unusual_egg_item, &caste.unusual_egg_subtype, &caste.unusual_egg_mat_1,
                     &caste.unusual_egg_mat_2, &caste.unusual_egg_mat_3})
    list->clear();

  caste.extract_mat_type.clear();
  caste.extract_mat_index.clear();
  for (size_t i = 0; i < caste.extract_mat_1.size(); ++i) {
    int16_t type;
    int32_t index;
    parse_material_reference(type, index, local, caste.extract_mat_1[i], caste.extract_mat_2[i],
                             caste.extract_mat_3[i], context, true);
    // A failed extract closes the gap. If the first of three can't be resolved, the second one
    // becomes entry 0.
    if (type == -1) continue;
    caste.extract_mat_type.push_back(type);
    caste.extract_mat_index.push_back(index);
  }
  for (auto *list : {&caste.extract_mat_1, &caste.extract_mat_2, &caste.extract_mat_3}) list->clear();

  // Holds pointers to the caste's own fields, so that one loop can read, fill and clear all seven
  // references without copying them.
  struct single_referencest {
    std::string *words[3];
    int16_t *type;
    int32_t *index;
  };
  const single_referencest singles[] = {
      {{&caste.milk_mat_1, &caste.milk_mat_2, &caste.milk_mat_3}, &caste.milk_mat_type, &caste.milk_mat_index},
      {{&caste.webber_mat_1, &caste.webber_mat_2, &caste.webber_mat_3}, &caste.webber_mat_type,
       &caste.webber_mat_index},
      {{&caste.vermin_bite_mat_1, &caste.vermin_bite_mat_2, &caste.vermin_bite_mat_3}, &caste.vermin_bite_mat_type,
       &caste.vermin_bite_mat_index},
      {{&caste.tendons_mat_1, &caste.tendons_mat_2, &caste.tendons_mat_3}, &caste.tendons_mat_type,
       &caste.tendons_mat_index},
      {{&caste.ligaments_mat_1, &caste.ligaments_mat_2, &caste.ligaments_mat_3}, &caste.ligaments_mat_type,
       &caste.ligaments_mat_index},
      {{&caste.blood_mat_1, &caste.blood_mat_2, &caste.blood_mat_3}, &caste.blood_mat_type, &caste.blood_mat_index},
      {{&caste.pus_mat_1, &caste.pus_mat_2, &caste.pus_mat_3}, &caste.pus_mat_type, &caste.pus_mat_index},
  };
  for (const single_referencest &single : singles) {
    // An empty first word means the definition gave no such material, so the type and index keep
    // the values they already had.
    if (single.words[0]->empty()) continue;
    parse_material_reference(*single.type, *single.index, local, *single.words[0], *single.words[1],
                             *single.words[2], context, true);
    for (std::string *word : single.words) word->clear();
  }

  const size_t eggs = caste.egg_material_1.size();
  // Each egg material keeps its original position, starting at -1, so entry i here still belongs
  // to the i-th material given in the definition.
  caste.egg_mat_type.assign(eggs, -1);
  caste.egg_mat_index.assign(eggs, -1);
  for (size_t i = eggs; i-- > 0;)
    parse_material_reference(caste.egg_mat_type[i], caste.egg_mat_index[i], local, caste.egg_material_1[i],
                             caste.egg_material_2[i], caste.egg_material_3[i], context, true);
  for (auto *list : {&caste.egg_material_1, &caste.egg_material_2, &caste.egg_material_3}) list->clear();

  // Running backwards makes the erasing possible: removing entry i shifts only the entries after
  // it, which have been handled already. A forward loop would skip the one that moves into the
  // gap.
  for (size_t i = caste.secretions.size(); i-- > 0;) {
    caste_secretionst &secretion = *caste.secretions[i];
    parse_material_reference(secretion.mat_type, secretion.mat_index, local, secretion.mat_1, secretion.mat_2,
                             secretion.mat_3, context, true);
    if (secretion.mat_type == -1) caste.secretions.erase(i);
    else caste.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_SECRETION);
  }

  // An entry with an empty first word is left as it is; it has no reference to resolve.
  for (caste_material_force_multiplierst *entry : caste.material_force_multipliers) {
    if (entry->mat_1.empty()) continue;
    parse_material_reference(entry->mat_type, entry->mat_index, local, entry->mat_1, entry->mat_2, entry->mat_3,
                             context, true);
    entry->mat_1.clear();
    entry->mat_2.clear();
    entry->mat_3.clear();
  }
}

// The creature stands what every caste stands.
void narrow_creature_temperatures(creature_rawst &creature, const caste_rawst &caste)
{
  // The range shrinks with each caste: the highest low bound and the lowest high bound win. Castes
  // safe from 9000 to 10500 and from 9500 to 10300 give the creature 9500 to 10300.
  if (creature.safe_low_temp != NONE_TEMP)
    creature.safe_low_temp =
        caste.safe_low_temp == NONE_TEMP ? NONE_TEMP : std::max(creature.safe_low_temp, caste.safe_low_temp);
  if (creature.safe_high_temp != NONE_TEMP)
    creature.safe_high_temp =
        caste.safe_high_temp == NONE_TEMP ? NONE_TEMP : std::min(creature.safe_high_temp, caste.safe_high_temp);
}

// Both ends are included: 7 to 10 sets four bits.
void set_flags(flagarrayst &flags, int32_t first, int32_t last)
{
  for (int32_t bit = first; bit <= last; ++bit) flags.set_flag(bit);
}

// The mannerisms and kinds of speech the caste's body and mind allow.
void set_mannerism_and_speech_flags(caste_rawst &caste)
{
  // The bits are only ever set, never cleared, so most of the tests below are independent. A
  // mannerism that needs two things, such as fingers and a nose, sits inside the test for the
  // first of them.
  auto has = [&](int32_t flag) { return caste.caste_flags.is_set(flag); };
  flagarrayst &mannerism = caste.mannerism_flags, &speech = caste.speech_flags;
  // Thinking and feeling are assumed unless a flag denies them. The equipment flags added in the
  // first pass deny both, so a wagon gets none of the bits that depend on them.
  const bool speaks = has(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS), thinks = !has(CASTE_RAW_FLAG_NOTHOUGHT),
             feels = !has(CASTE_RAW_FLAG_NOEMOTION);
  if (speaks) {
    set_flags(mannerism, 0, 26);
    set_flags(speech, 7, 10);
    // Speech bits build up in steps. Speaking gives 7 to 10, thinking adds 1 and 5, and feeling
    // adds the other seven, so a caste with all three has every bit from 0 to 12.
    if (thinks) {
      speech.set_flag(1);
      speech.set_flag(5);
      if (feels) {
        if (has(CASTE_RAW_FLAG_MANNERISM_LAUGH)) set_flags(mannerism, 36, 41);
        for (int32_t bit : {0, 2, 3, 4, 6, 11, 12}) speech.set_flag(bit);
      }
    }
  }
  if (has(CASTE_RAW_FLAG_MANNERISM_POSTURE)) set_flags(mannerism, 45, 46);
  if (has(CASTE_RAW_FLAG_MANNERISM_STRETCH)) mannerism.set_flag(63);
  // Bits 27 to 35 all need fingers; those inside need a second body part as well, so a caste with
  // a nose but no fingers doesn't get bit 29.
  if (!caste.mannerism_fingers.empty()) {
    for (int32_t bit : {27, 28, 33}) mannerism.set_flag(bit);
    if (!caste.mannerism_nose.empty()) mannerism.set_flag(29);
    if (!caste.mannerism_ear.empty()) mannerism.set_flag(30);
    if (!caste.mannerism_head.empty()) mannerism.set_flag(31);
    if (!caste.mannerism_eyes.empty()) mannerism.set_flag(32);
    if (!caste.mannerism_hair.empty()) set_flags(mannerism, 34, 35);
  }
  // Lips, cheek and nails count here only together with a mouth.
  if (!caste.mannerism_mouth.empty()) {
    if (!caste.mannerism_lips.empty()) mannerism.set_flag(47);
    if (!caste.mannerism_cheek.empty()) mannerism.set_flag(48);
    if (!caste.mannerism_nails.empty()) mannerism.set_flag(49);
  }
  if (feels && thinks && has(CASTE_RAW_FLAG_MANNERISM_SMILE)) mannerism.set_flag(51);
  if (has(CASTE_RAW_FLAG_MANNERISM_WALK)) {
    mannerism.set_flag(42);
    if (feels && thinks) set_flags(mannerism, 43, 44);
  }
  if (has(CASTE_RAW_FLAG_MANNERISM_SIT)) {
    set_flags(mannerism, 13, 14);
    if (!caste.mannerism_leg.empty()) mannerism.set_flag(64);
  }
  if (!caste.mannerism_feet.empty()) mannerism.set_flag(53);
  if (!caste.mannerism_arms.empty()) mannerism.set_flag(50);
  if (!caste.mannerism_hands.empty()) mannerism.set_flag(52);
  // These bits need the eyes alone, while bit 32 above needs eyes and fingers together.
  if (!caste.mannerism_eyes.empty()) {
    for (int32_t bit : {54, 55, 57}) mannerism.set_flag(bit);
    if (has(CASTE_RAW_FLAG_MANNERISM_EYELIDS)) mannerism.set_flag(56);
  }
  if (has(CASTE_RAW_FLAG_MANNERISM_BREATH)) set_flags(mannerism, 58, 59);
  if (!caste.mannerism_tongue.empty()) {
    mannerism.set_flag(60);
    if (!caste.mannerism_mouth.empty()) mannerism.set_flag(61);
    if (!caste.mannerism_lips.empty()) mannerism.set_flag(62);
  }
}

void link_body_interactions(const creature_rawst &creature, caste_rawst &caste)
{
  for (caste_body_interactionst *record : caste.body_info.interactions) {
    can_do_interactionst &interaction = record->interaction;
    // A reference to the creature's own material is spelled out in full before linking. With
    // creature DOG, the words LOCAL_CREATURE_MAT, VENOM become CREATURE_MAT, DOG, VENOM. The third
    // word must be filled first, because the creature's token then overwrites the second.
    // Afterwards the first word no longer matches, so running this again wouldn't shift the words
    // twice.
    if (interaction.material_str[0] == "LOCAL_CREATURE_MAT") {
      interaction.material_str[2] = interaction.material_str[1];
      interaction.material_str[1] = creature.token;
      interaction.material_str[0] = "CREATURE_MAT";
    }
    interaction.link();
  }
}

void set_default_orientation(const creature_rawst &creature, caste_rawst &caste)
{
  // A first weight of -1 marks a set that the definition didn't give. Both answers are kept before
  // anything is written, since the defaults below remove the -1 that the later test depends on.
  const bool male_unset = caste.orientation_male[0] == -1, female_unset = caste.orientation_female[0] == -1;
  auto set = [](int32_t *weights, int32_t a, int32_t b, int32_t c) {
    weights[0] = a;
    weights[1] = b;
    weights[2] = c;
  };
  if (male_unset) set(caste.orientation_male, 100, 0, 0);
  if (female_unset) set(caste.orientation_female, 100, 0, 0);
  // The finer defaults apply only when neither set was given. They also depend on MATES_TO_BREED,
  // which finalize_creature sets once it has seen both sexes, so this must run after the first
  // caste pass.
  if (!male_unset || !female_unset || !creature.flags.is_set(CREATURE_RAW_FLAG_MATES_TO_BREED)) return;
  // Sex 1 counts as male and 0 as female in finalize_creature, and the two cases mirror each
  // other. A caste with any other sex keeps 100, 0, 0 for both.
  if (caste.sex == 1) {
    set(caste.orientation_male, 75, 20, 5);
    set(caste.orientation_female, 5, 20, 75);
  } else if (caste.sex == 0) {
    set(caste.orientation_male, 5, 20, 75);
    set(caste.orientation_female, 75, 20, 5);
  }
}

// A range given the wrong way round would be drawn over a huge unsigned span:
// its ends are swapped, with a line.
void order_ranges(caste_rawst &caste, const std::string &context)
{
  // An end of -1 is no age but means that none was given, so such a range is left alone. Ages 80
  // to 60 become 60 to 80.
  if (caste.maxage_min != -1 && caste.maxage_max != -1 && caste.maxage_max < caste.maxage_min) {
    std::swap(caste.maxage_min, caste.maxage_max);
    errorlog_write_string(context + ": MAXAGE maximum below its minimum, the two swapped");
  }
  // roll_litter_size uses these limits, and without the swap roll_between would always give the
  // minimum for a reversed pair.
  if (caste.litter_max < caste.litter_min) {
    std::swap(caste.litter_min, caste.litter_max);
    errorlog_write_string(context + ": LITTERSIZE maximum below its minimum, the two swapped");
  }
}

// ---- Fourth caste pass ----

bool has_grasping_part(const caste_rawst &caste)
{
  for (const caste_body_partst *part : caste.body_info.body_parts)
    if (part->flags.is_set(BODY_PART_FLAG_GRASP)) return true;
  return false;
}

// Gives the caste a standard gait for each way of moving it is capable of. A creature that doesn't
// exist gets none, so the checks that can set DOES_NOT_EXIST must have run for all castes before
// this.
void add_default_gaits(const creature_rawst &creature, caste_rawst &caste)
{
  if (creature.flags.is_set(CREATURE_RAW_FLAG_EQUIPMENT) || creature.flags.is_set(CREATURE_RAW_FLAG_DOES_NOT_EXIST))
    return;
  auto add = [&](int32_t kind, const char *name, int32_t speed) {
    // A kind that already has a gait from the definition is left alone, so a default never
    // competes with a gait the definition gave.
    if (!caste.body_info.gaits[kind].empty()) return;
    auto *gait = new caste_gaitst();
    // From here on the caste's list holds the pointer to the new gait; nothing in this function
    // frees it.
    caste.body_info.gaits[kind].push_back(gait);
    gait->name = world.raws.creatures.gait_name_index(name);
    gait->speed = speed;
  };
  const flagarrayst &flags = caste.caste_flags;
  if (flags.is_set(CASTE_RAW_FLAG_FLIER)) add(CASTE_GAIT_FLY, "Fly", 900);
  // The immobile flags stop only walking and crawling. A swimmer that can't move on land, and
  // can't fly, grasp or climb by stance, ends up with the swimming gait alone.
  if (!flags.is_set(CASTE_RAW_FLAG_IMMOBILE) && !flags.is_set(CASTE_RAW_FLAG_IMMOBILE_LAND)) {
    add(CASTE_GAIT_WALK, "Walk", 900);
    add(CASTE_GAIT_CRAWL, "Crawl", 2900);
  }
  if (flags.is_set(CASTE_RAW_FLAG_CAN_SWIM)) add(CASTE_GAIT_SWIM, "Swim", 2900);
  if (has_grasping_part(caste) || flags.is_set(CASTE_RAW_FLAG_STANCE_CLIMBER)) add(CASTE_GAIT_CLIMB, "Climb", 2900);
}

// Stores positions in the gait list, not speeds, in the three tables. Gaits of 900 and 400 without
// a tail value and one of 1500 with tail value 2 give 1 as the minimum, 2 as the maximum and 1 as
// the default. A kind without gaits gets -1 in all three.
void summarize_gaits(caste_rawst &caste)
{
  caste_body_infost &body = caste.body_info;
  for (int32_t kind = 0; kind < CASTE_GAIT_TYPE_COUNT; ++kind) {
    const std::vector<caste_gaitst *> &gaits = body.gaits[kind];
    int32_t slowest = -1, fastest = -1, default_gait = -1, fastest_tailed = -1;
    for (size_t i = 0; i < gaits.size(); ++i) {
      const int32_t at = int32_t(i), speed = gaits[i]->speed;
      // The comparisons are strict, so of two gaits with the same speed the earlier one is kept.
      if (slowest < 0 || speed < gaits[size_t(slowest)]->speed) slowest = at;
      if (fastest < 0 || speed > gaits[size_t(fastest)]->speed) fastest = at;
      // The default is the gait with the lowest speed among those with a tail value below 1. Only
      // when there is none does the highest speed among the tailed gaits take its place.
      if (gaits[i]->tail_value < 1) {
        if (default_gait < 0 || speed < gaits[size_t(default_gait)]->speed) default_gait = at;
      } else if (fastest_tailed < 0 || speed > gaits[size_t(fastest_tailed)]->speed) {
        fastest_tailed = at;
      }
    }
    body.gait_min_speed[kind] = slowest;
    body.gait_max_speed[kind] = fastest;
    body.gait_default[kind] = default_gait >= 0 ? default_gait : fastest_tailed;
  }
}

void set_graze_amount(caste_rawst &caste)
{
  // An amount of -1 means that the definition gave none; a given amount is never replaced.
  if (!caste.caste_flags.is_set(CASTE_RAW_FLAG_GRAZER) || caste.graze_amount != -1) return;
  // Zero or less can't be raised to a negative power in a useful way, so such a caste gets a fixed
  // amount.
  if (caste.general_size < 1) {
    caste.graze_amount = 1000000;
    return;
  }
  const double coefficient = std::clamp(d_init.graze_coefficient, 1, 1000000);
  // The amount falls as the caste grows, by the power 0.75 of its size. With a coefficient of 100,
  // a size of 10000 gives about 2000 and a size of 160000 about 250. A size of 1000000 gives about
  // 63, which the next line raises to 150.
  double amount = std::pow(double(caste.general_size), -0.75) * coefficient * 20000.0;
  amount = std::max(std::min(amount, 3000000.0), 150.0);
  caste.graze_amount = int32_t(amount);
}

bool gait_kind_has_race_flags(const caste_rawst &caste, int32_t kind)
{
  for (const caste_gaitst *gait : caste.body_info.gaits[kind])
    if (gait->flags & (CASTE_GAIT_FLAG_STRENGTH | CASTE_GAIT_FLAG_AGILITY)) return true;
  return false;
}

// Works as the last pass, from the general size and the creature flags settled earlier. The
// default gaits have to be added before summarize_gaits, or the tables would hold -1 for kinds
// that get a gait afterwards.
void finish_movement(creature_rawst &creature, caste_rawst &caste)
{
  add_default_gaits(creature, caste);
  summarize_gaits(caste);
  set_graze_amount(caste);
  if (has_grasping_part(caste)) {
    caste.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_GRASP);
    creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_GRASP);
  }
  // Walking and crawling share one flag and flying has its own. Swimming and climbing gaits aren't
  // looked at.
  if (gait_kind_has_race_flags(caste, CASTE_GAIT_WALK) || gait_kind_has_race_flags(caste, CASTE_GAIT_CRAWL)) {
    caste.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_RACE_GAIT);
    creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_RACE_GAIT);
  }
  if (gait_kind_has_race_flags(caste, CASTE_GAIT_FLY)) {
    caste.caste_flags.set_flag(CASTE_RAW_FLAG_HAS_FLY_RACE_GAIT);
    creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_FLY_RACE_GAIT);
  }
}

// ---- The creature ----

void resolve_hive_products(finalize_contextst &ctx)
{
  creature_rawst::hive_productsst &hive = ctx.creature.hive_products;
  // The amounts and times are copied only for products that were recognized, so position k means
  // the same product in these lists as in the four result lists. If the second of three fails,
  // amounts 1, 5, 2 become 1, 2.
  std::vector<int32_t> number, time;
  for (size_t i = 0; i < hive.item.size(); ++i) {
    int16_t type, subtype, mat_type;
    int32_t mat_index;
    parse_item_reference(hive.item[i], hive.subtype[i], hive.mat_1[i], hive.mat_2[i], hive.mat_3[i], type, subtype,
                         mat_type, mat_index, int16_t(ctx.index), ctx.creature.token);
    if (type == -1) continue;
    // A product without an amount or a time gets 0 and isn't dropped.
    number.push_back(i < hive.number.size() ? hive.number[i] : 0);
    time.push_back(i < hive.time.size() ? hive.time[i] : 0);
    ctx.creature.hive_product_item_type.push_back(type);
    ctx.creature.hive_product_item_subtype.push_back(subtype);
    ctx.creature.hive_product_mat_type.push_back(mat_type);
    ctx.creature.hive_product_mat_index.push_back(mat_index);
  }
  hive.number = std::move(number);
  hive.time = std::move(time);
  for (auto *list : {&hive.item, &hive.subtype, &hive.mat_1, &hive.mat_2, &hive.mat_3}) list->clear();
}

// Each name gives one index, found or not, so positions match the original list. The names are
// then emptied, and a second call would leave the indexes empty too.
void index_speech(std::vector<std::string> &names, std::vector<int32_t> &indices)
{
  indices.clear();
  for (const std::string &name : names) indices.push_back(find_text_set_index(name));
  names.clear();
}

bool any_vermin_flag(const creature_rawst &creature)
{
  for (int16_t flag : {CREATURE_RAW_FLAG_VERMIN_EATER, CREATURE_RAW_FLAG_VERMIN_ROTTER,
                       CREATURE_RAW_FLAG_HAS_ANY_VERMIN_MICRO, CREATURE_RAW_FLAG_VERMIN_GROUNDER,
                       CREATURE_RAW_FLAG_VERMIN_SOIL, CREATURE_RAW_FLAG_VERMIN_SOIL_COLONY,
                       CREATURE_RAW_FLAG_VERMIN_FISH})
    if (creature.flags.is_set(flag)) return true;
  return false;
}

}  // namespace

// The order of the steps matters: each pass finishes for all castes before the next begins,
// because flags and averages of the whole creature are read by later passes.
void finalize_creature(creature_rawst &creature, int32_t index)
{
  creature_handlerst &handler = world.raws.creatures;
  finalize_contextst ctx{creature, index};
  // Errors logged from here on belong to this creature, until the context is cleared at the end.
  errorlog_set_context("*** Error(s) finalizing the creature " + creature.token);
  if (any_vermin_flag(creature)) creature.flags.set_flag(CREATURE_RAW_FLAG_SMALL_RACE);
  // Sized before the first pass, which writes the ratio of caste c straight into position c.
  creature.caste_pop_ratios.resize(creature.caste.size());

  for (size_t m = creature.material.size(); m-- > 0;)
    if (creature.material[m]) finalize_material(*creature.material[m], creature.token + ":" + creature.material[m]->token, index);
  for (size_t t = creature.tissue.size(); t-- > 0;)
    if (creature.tissue[t]) finalize_tissue(ctx, *creature.tissue[t]);

  bool all_alive = true, has_male = false, has_female = false, some_population = false;
  // Summed in 64 bits, as the sizes of many large castes together could exceed 32 bits even though
  // their average doesn't.
  int64_t size_sum = 0;
  for (size_t c = 0; c < creature.caste.size(); ++c) {
    caste_rawst &caste = *creature.caste[c];
    // Castes of all creatures share one numbering, and the two lists lead from that number back to
    // creature and caste. If creature 0 has two castes and creature 1 has three, the second caste
    // of creature 1 gets 3, with entry 3 holding creature 1 and caste 1. This works only while the
    // counter and both lists grow together from empty.
    caste.combined_id = handler.caste_count++;
    handler.caste_creature.push_back(index);
    handler.caste_index.push_back(int32_t(c));
    caste.forced_material = CREATURE_MATERIAL_TYPE;
    caste.forced_matgloss = index;
    has_male = has_male || caste.sex == 1;
    has_female = has_female || caste.sex == 0;
    derive_creature_flags(creature, caste, all_alive);
    number_caste_body_parts(caste);
    // Makes sure there is at least one size, because back() on an empty list just below would be
    // undefined.
    if (caste.body_size.empty()) {
      caste.body_size.push_back(10000);
      caste.body_size_day.push_back(0);
    }
    // The last size listed stands for the caste in general; the graze amount and the contest score
    // are worked out from it.
    caste.general_size = caste.body_size.back();
    size_sum += caste.general_size;
    creature.caste_pop_ratios[c] = caste.pop_ratio;
    some_population = some_population || caste.pop_ratio > 0;
    resolve_special_attacks(ctx, caste);
    // Comes after derive_creature_flags, so the flags added here don't count towards the
    // creature's HAS_ANY_ flags.
    if (creature.flags.is_set(CREATURE_RAW_FLAG_EQUIPMENT))
      for (int16_t flag : EQUIPMENT_CASTE_FLAGS) caste.caste_flags.set_flag(flag);
    number_part_modifier_slots(caste);
    if (caste.lair_type.empty() && !has_lair_free_role(caste)) {
      caste.lair_type.push_back(SIMPLE_BURROW);
      caste.lair_probability.push_back(100);
    }
  }
  // A plain average in which each caste counts once, whatever its POP_RATIO: sizes of 60000 and
  // 70000 give 65000. Without castes the division is skipped, as it would be by zero.
  if (!creature.caste.empty()) creature.general_size = int32_t(size_sum / int64_t(creature.caste.size()));

  if (has_male) creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_MALE);
  if (has_female) creature.flags.set_flag(CREATURE_RAW_FLAG_HAS_FEMALE);
  if (has_male && has_female) {
    creature.flags.set_flag(CREATURE_RAW_FLAG_TWO_GENDERS);
    creature.flags.set_flag(CREATURE_RAW_FLAG_MATES_TO_BREED);
  }
  if (all_alive) creature.flags.set_flag(CREATURE_RAW_FLAG_ALL_CASTES_ALIVE);
  // A creature that never turns up in a population is treated as one that doesn't exist, so
  // list_wild_creatures leaves it out and it gets no default gaits.
  if (!some_population && !creature.flags.is_set(CREATURE_RAW_FLAG_DOES_NOT_EXIST)) {
    errorlog_write_string(creature.token +
                          " has no castes with POP_RATIO more than 0 and creature doesn't have [DOES_NOT_EXIST], "
                          "adding [DOES_NOT_EXIST] to creature");
    creature.flags.set_flag(CREATURE_RAW_FLAG_DOES_NOT_EXIST);
  }

  for (caste_rawst *caste : creature.caste) {
    // Once the flag is set, here or by the POP_RATIO check above, the test fails for the castes
    // that follow, so the message appears at most once for a creature. The layers are finished for
    // each caste all the same.
    if (caste->body_info.body_parts.empty() && !creature.flags.is_set(CREATURE_RAW_FLAG_DOES_NOT_EXIST)) {
      errorlog_write_string(creature.token + ":" + caste->token +
                            " has no body parts and creature doesn't have [DOES_NOT_EXIST], adding [DOES_NOT_EXIST] "
                            "to creature");
      creature.flags.set_flag(CREATURE_RAW_FLAG_DOES_NOT_EXIST);
    }
    finalize_caste_layers(creature, *caste);
  }

  resolve_hive_products(ctx);
  index_speech(creature.slain_speech, creature.slain_speech_index);
  for (caste_rawst *caste : creature.caste) {
    index_speech(caste->slain_speech, caste->slain_speech_index);
    index_speech(caste->lair_hunter_speech, caste->lair_hunter_speech_index);
  }

  // The starting range, which narrow_creature_temperatures then tightens caste by caste. It must
  // be set before the loop, since each caste is compared with the result of those before it.
  creature.safe_low_temp = 0;
  creature.safe_high_temp = 60000;
  for (caste_rawst *caste : creature.caste) {
    const std::string context = creature.token + ":" + caste->token;
    resolve_butcher_objects(ctx, *caste, context);
    resolve_specific_food(*caste, context);
    number_appearance_gene_slots(*caste);
    resolve_color_modifiers(creature, *caste);
    resolve_item_materials(ctx, *caste, context);
    set_caste_temperatures(creature, *caste);
    // Has to follow set_caste_temperatures, as it reads the caste's safe bounds.
    narrow_creature_temperatures(creature, *caste);
    set_mannerism_and_speech_flags(*caste);
    fill_body_size_table(*caste);
    caste->compute_army_strength();
    find_butcher_materials(creature, *caste);
    link_body_interactions(creature, *caste);
    set_default_orientation(creature, *caste);
    order_ranges(*caste, context);
  }

  for (caste_rawst *caste : creature.caste) finish_movement(creature, *caste);
  errorlog_clear_context();
}

// Handles the creatures from first up to but not including end, and stops at the end of the list
// if that comes sooner. Starting at 0 begins the caste numbering anew; a later start, such as 200
// after a run of 0 to 200, carries it on. The batches must therefore come in order, without
// repeating a creature, or castes would get second numbers.
void creature_handlerst::finalize_creatures(int32_t first, int32_t end)
{
  if (first == 0) {
    caste_count = 0;
    caste_creature.clear();
    caste_index.clear();
  }
  for (int32_t i = std::max(first, 0); i < end && size_t(i) < creatures.size(); ++i)
    if (creatures[size_t(i)]) finalize_creature(*creatures[size_t(i)], i);

  // Rebuilt from the whole list and not just from this batch, so creatures finalized earlier keep
  // their place in the name order. Empty entries are removed first, as the loops below use each
  // pointer without a test.
  creatures_by_name.assign(creatures.begin(), creatures.end());
  creatures_by_name.erase(std::remove(creatures_by_name.begin(), creatures_by_name.end(), nullptr),
                          creatures_by_name.end());
  for (creature_rawst *creature : creatures_by_name) {
    // The lower-case name is made once for each creature and kept for the sort, which makes the
    // order ignore capitals without converting names at each comparison.
    creature->temporary_simple_name = creature->name[0];
    string_to_lower(creature->temporary_simple_name);
  }
  // Creatures with the same lower-case name may come out in either order, as std::sort doesn't
  // keep equal entries in place.
  std::sort(creatures_by_name.begin(), creatures_by_name.end(), [](const creature_rawst *a, const creature_rawst *b) {
    return a->temporary_simple_name < b->temporary_simple_name;
  });
  for (creature_rawst *creature : creatures_by_name) creature->temporary_simple_name.clear();
}

void finalize_all_creatures()
{
  creature_handlerst &handler = world.raws.creatures;
  // Starting at 0 also resets the caste numbering, so caste numbers taken before this call may no
  // longer hold.
  handler.finalize_creatures(0, int32_t(handler.creatures.size()));
}
