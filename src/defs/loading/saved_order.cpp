/*
 * Removes repeated identifiers from a token list and turns the world's generated definitions into
 * small definition texts. The five writers share one pattern: each walks its kind's list in the
 * global world, picks the entries whose generated flag is set and passes their stored tags through
 * generated_definition_text. They append to the caller's vector without clearing it.
 */
#include "defs/loading/saved_order.h"

#include "core/errorlog.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "world/world.h"

bool remove_duplicate_tokens(std::vector<std::string> &list, const std::string &type_name)
{
  bool removed = false;
  // Walking from the back keeps the first occurrence, and an erase shifts only entries already
  // checked: {A, B, A, A} loses index 3, then 2, and ends as {A, B}.
  for (size_t i = list.size(); i-- > 0;) {
    bool repeated = false;
    for (size_t j = list.size(); j-- > 0;)
      if (j != i && list[j] == list[i]) repeated = true;
    if (!repeated) continue;
    // Written before the erase, after which list[i] would be another entry or none.
    errorlog_write_string("Duplicate Object: " + type_name + " " + list[i]);
    list.erase(list.begin() + std::ptrdiff_t(i));
    removed = true;
  }
  return removed;
}

std::vector<std::string> generated_definition_text(const std::string &layer, const std::string &object_kind,
                                                   const std::string &header_token, const std::string &id,
                                                   const std::vector<std::string> &tags)
{
  // With kind REACTION and id R1 the text opens with the layer name, [OBJECT:REACTION] and
  // [REACTION:R1]. The tags follow unchanged, so a header among them would appear twice.
  std::vector<std::string> text = {layer, "[OBJECT:" + object_kind + "]", "[" + header_token + ":" + id + "]"};
  text.insert(text.end(), tags.begin(), tags.end());
  return text;
}

void write_generated_creatures(std::vector<std::vector<std::string>> &out)
{
  // Null entries are skipped, here and in the writers below.
  for (const creature_rawst *c : world.raws.creatures.creatures)
    if (c && c->flags.is_set(CREATURE_RAW_FLAG_GENERATED))
      out.push_back(generated_definition_text("creature_layer", "CREATURE", "CREATURE", c->token, c->raws));
}

void write_generated_inorganics(std::vector<std::vector<std::string>> &out)
{
  for (const inorganic_rawst *i : world.raws.inorganics.inorganics)
    if (i && i->flags.is_set(INORGANIC_GENERATED))
      out.push_back(generated_definition_text("inorganic_generated", "INORGANIC", "INORGANIC", i->token,
                                              i->current_definition));
}

void write_generated_plants(std::vector<std::vector<std::string>> &out)
{
  for (const plant_rawst *p : world.raws.plants.plants)
    if (p && p->flags.is_set(PLANT_GENERATED))
      out.push_back(generated_definition_text("plant_generated", "PLANT", "PLANT", p->id, p->stored_tags));
}

void write_generated_reactions(std::vector<std::vector<std::string>> &out)
{
  for (const reactionst *r : world.raws.reactions.reactions)
    if (r && r->flags.is_set(REACTION_GENERATED))
      out.push_back(generated_definition_text("reaction_layer", "REACTION", "REACTION", r->code, r->raw_lines));
}

void write_generated_entities(std::vector<std::vector<std::string>> &out)
{
  for (const entity_rawst *e : world.raws.entity_definitions)
    if (e && e->flags.is_set(ENTITY_RAW_FLAG_GENERATED))
      out.push_back(
          generated_definition_text("entity_layer", "ENTITY", "ENTITY", e->token, e->current_definition));
}
