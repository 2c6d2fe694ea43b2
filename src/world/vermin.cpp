/*
 * Answers questions about a kind of vermin from its caste's flags and body data, and carries out a
 * vermin's bite, its feeding and the release of its item. Race and caste numbers go through
 * creature_of and caste_of, which give null for a bad index, and the callers turn that null into a
 * default answer. Gnawing rests on get_material_gnaw_value, used both for containers in
 * collect_food_items and for cages in vermin_escape_chance_test.
 */
#include "world/vermin.h"

#include "core/random.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/tile_flags.h"
#include "core/game_mode.h"
#include "defs/d_init.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "world/map_event_lists.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

const creature_rawst *creature_of(int32_t race)
{
  const std::vector<creature_rawst *> &creatures = world.raws.creatures.creatures;
  // Bit 15 is refused as well, so a 16-bit -1 widened without its sign, 65535, counts as no race
  // however long the list is.
  if (race < 0 || (race & 0x8000) || size_t(race) >= creatures.size()) return nullptr;
  return creatures[size_t(race)];
}

const caste_rawst *caste_of(int32_t race, int32_t caste)
{
  const creature_rawst *creature = creature_of(race);
  if (!creature || caste < 0 || (caste & 0x8000) || size_t(caste) >= creature->caste.size()) return nullptr;
  return creature->caste[size_t(caste)];
}

bool caste_has(const caste_rawst *caste, int32_t flag) { return caste && caste->caste_flags.is_set(flag); }

bool soil_dweller(const creature_rawst *creature)
{
  return creature && (creature->flags.is_set(CREATURE_RAW_FLAG_VERMIN_SOIL) ||
                      creature->flags.is_set(CREATURE_RAW_FLAG_VERMIN_SOIL_COLONY));
}

// The glass that micro vermin cannot pass: the three built-in glasses.
bool is_builtin_glass(int16_t mat_type) { return mat_type >= 3 && mat_type <= 5; }

}  // namespace

// The first kind of movement in the list with a valid default gait sets the pace, so a flier that
// also walks is timed by its flying gait. The speed is divided by 100 and one is added: 900 gives
// 10, and the starting 2900 gives 30, the same as for an unknown caste.
int32_t verminst::get_move_period() const
{
  const caste_rawst *c = caste_of(race, caste);
  if (!c) return 30;
  int32_t speed = 2900;
  for (int32_t kind : {CASTE_GAIT_FLY, CASTE_GAIT_SWIM, CASTE_GAIT_WALK, CASTE_GAIT_CRAWL, CASTE_GAIT_CLIMB}) {
    const std::vector<caste_gaitst *> &gaits = c->body_info.gaits[kind];
    const int32_t chosen = c->body_info.gait_default[kind];
    if (chosen < 0 || size_t(chosen) >= gaits.size() || !gaits[size_t(chosen)]) continue;
    speed = gaits[size_t(chosen)]->speed;
    break;
  }
  return speed / 100 + 1;
}

bool verminst::leaves_remains() const
{
  return vermin_can_be_caught(race, caste) && !caste_has(caste_of(race, caste), CASTE_RAW_FLAG_NOMEAT);
}

bool verminst::is_webber() const { return caste_has(caste_of(race, caste), CASTE_RAW_FLAG_WEBBER); }

bool verminst::is_not_web_immune() const
{
  const caste_rawst *c = caste_of(race, caste);
  return !c || !c->caste_flags.is_set(CASTE_RAW_FLAG_WEBIMMUNE);
}

// Calls itself on the contents of food stores and bags, so nested containers are searched too,
// with a new gnawing roll for each. An item that is edible itself is never opened, and it is left
// out when flagged as in a building.
void verminst::collect_food_items(std::vector<itemst *> &out, itemst &item) const
{
  if (item.is_edible_by_vermin()) {
    if (!(item.flags & ITEM_FLAG_IN_BUILDING)) out.push_back(&item);
    return;
  }
  if (!(item.is_food_storage() || item.get_type() == ITEM_TYPE_BAG) || !(item.flags & ITEM_FLAG_HAS_CONTENTS)) return;
  const caste_rawst *c = caste_of(race, caste);
  const int32_t power = c ? c->penetratepower : 0;
  if (power < 1) return;
  const int32_t gnaw = get_material_gnaw_value(world, item.get_mat_type(), item.get_mat_index());
  // The roll runs from 0 to 100 less the gnawing value, and a roll above the power keeps the
  // vermin out. Power 20 against leather at 10 gets in on 21 of 91 results; a value of 0 lowers
  // the odds but does not bar the way.
  if (power < int32_t(random_below(uint32_t(100 - gnaw + 1)))) return;
  for (size_t i = item.general_refs.size(); i-- > 0;) {
    general_refst *ref = item.general_refs[i];
    if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    if (itemst *inside = ref->get_item()) collect_food_items(out, *inside);
  }
}

void verminst::announce_bite(unitst &unit) const
{
  const caste_rawst *c = caste_of(race, caste);
  const bool adventure = gamemode == GAMEMODE_ADVENTURE;
  // Adventure mode announces a bite on any unit, other modes only one on a member of the player's
  // civilisation.
  if ((adventure || unit.is_player_civ_member()) &&
      is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_VERMIN_BITE)) {
    std::string text;
    unit.get_name_for_text(text);
    const creature_rawst *creature = creature_of(race);
    text += adventure && world.adventurer == &unit ? " have" : " has";
    text += " been ";
    if (c) text += c->vermin_bite;
    text += " by a ";
    if (creature) text += creature->name[0];
    text += "!";
    announcement_requestst request;
    request.type = ANNOUNCEMENT_VERMIN_BITE;
    request.color = 6;
    request.bright = 1;
    get_unit_position(unit, request.pos.x, request.pos.y, request.pos.z);
    request.unit_a = &unit;
    request.display_time = 2000;
    add_announcement(world.reports, text, request);
  }
  // Reached whether or not the bite was announced, so the bite's material still lands on the unit
  // when the message is switched off.
  if (!c || c->vermin_bite_mat_type == -1) return;
  const uint16_t temperature =
      material_resting_temperature(world, c->vermin_bite_mat_type, c->vermin_bite_mat_index, c->vermin_bite_mat_state);
  unit.add_body_contaminant(c->vermin_bite_mat_type, c->vermin_bite_mat_index, c->vermin_bite_mat_state, temperature,
                            100, -1, 0, -1);
}

void verminst::release_item()
{
  if (!item) return;
  flags |= VERMIN_FLAG_ITEM_RELEASED;
  item->place_on_ground(true, -30000, -30000, -30000, true);
}

void verminst::pick_food_item(itemst &from)
{
  std::vector<itemst *> food;
  collect_food_items(food, from);
  if (food.empty()) return;
  itemst *eaten = food[random_below(uint32_t(food.size()))];
  // A negative countdown is left alone; otherwise the meal sets it to 300, whatever was left of
  // it.
  if (countdown >= 0) countdown = 300;
  if (eaten->get_type() != ITEM_TYPE_CORPSE) eaten->add_stack_size(-1);
  if (eaten->get_stack_size() <= 0) eaten->place_on_ground(false, x, y, z, true);
}

bool vermin_can_be_caught(int32_t race, int32_t caste)
{
  if (caste_has(caste_of(race, caste), CASTE_RAW_FLAG_VERMIN_MICRO)) return false;
  return !soil_dweller(creature_of(race));
}

bool vermin_escape_chance_test(int32_t race, int32_t caste, int16_t mat_type, int32_t mat_index)
{
  const caste_rawst *c = caste_of(race, caste);
  int32_t chance = 0;
  if (caste_has(c, CASTE_RAW_FLAG_GNAWER)) chance = get_material_gnaw_value(world, mat_type, mat_index);
  // Assigns rather than adds, so a gnawer that is also an immolator loses its gnawing chance on a
  // material that does not ignite below 12000.
  if (caste_has(c, CASTE_RAW_FLAG_IMMOLATE)) {
    const materialst *material = decode_material(world, mat_type, mat_index);
    const uint16_t ignite = material ? material->temp_ignite_point : TEMPERATURE_NONE;
    chance = ignite < 12000 ? 250 : 0;
  }
  if (caste_has(c, CASTE_RAW_FLAG_VERMIN_MICRO) && !is_builtin_glass(mat_type)) chance = 250;
  // Chances are out of 1000: wood at 5 gives way in 0.5% of tries, and 250 is one in four. A
  // chance of 0 answers before a random number is drawn.
  return chance >= 1 && int32_t(random_below(1000)) < chance;
}

void get_vermin_escape_verb(int32_t race, int32_t caste, std::string &out)
{
  const caste_rawst *c = caste_of(race, caste);
  if (!c) return;
  if (c->caste_flags.is_set(CASTE_RAW_FLAG_IMMOLATE)) out = "burned";
  else if (c->caste_flags.is_set(CASTE_RAW_FLAG_FLIER)) out = "flown";
  else out = c->gnaw;
}

int32_t get_material_gnaw_value(worldst &w, int16_t mat_type, int32_t mat_index)
{
  const materialst *m = decode_material(w, mat_type, mat_index);
  if (!m) return 0;
  auto any = [&](std::initializer_list<int32_t> flags) {
    for (int32_t flag : flags)
      if (m->flags.is_set(flag)) return true;
    return false;
  };
  // Tested first, so a material flagged both as metal and as a soft item material still counts 0.
  if (any({MATERIAL_FLAG_IS_METAL, MATERIAL_FLAG_IS_STONE, MATERIAL_FLAG_IS_GLASS, MATERIAL_FLAG_IS_GEM})) return 0;
  if (any({MATERIAL_FLAG_LEATHER, MATERIAL_FLAG_SILK, MATERIAL_FLAG_THREAD_PLANT, MATERIAL_FLAG_ITEMS_SOFT}))
    return 10;
  if (any({MATERIAL_FLAG_WOOD, MATERIAL_FLAG_BONE, MATERIAL_FLAG_HORN, MATERIAL_FLAG_SHELL})) return 5;
  return mat_type == 1 || mat_type == 2 ? 5 : 0;
}
