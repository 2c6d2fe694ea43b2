// The possessions an entity gives a member, and their item makers.
#include "history/entity_equipment.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/labors.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/art_forms_improvements.h"
#include "history/entity.h"
#include "history/entity_material_choice.h"
#include "history/entity_records.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "objects/known_materials.h"
#include "objects/item_factory.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "units/unit.h"
#include "units/preferences_noticed.h"
#include "units/unit_gear.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/material_reference.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int16_t TOOL_USE_MEAT_CARVING = 4, TOOL_USE_SMALL_OBJECT_STORAGE = 14;
constexpr int16_t MATERIAL_WATER = 6;
constexpr int16_t MATTER_LIQUID = 1, MATTER_SOLID_POWDER = 3;
// A material temperature equal to this counts as not set, so each comparison below checks for it
// first.
constexpr uint16_t NO_TEMPERATURE = 60001;
constexpr int16_t ENTITY_TYPE_NOMADIC = 4;

// Yields 0 to 2147483646. Callers divide by a rounded-up fraction of that range to get small
// numbers: dividing by 715827883 gives 0, 1 or 2, and by 21474837 gives 0 to 99.
uint32_t draw() { return random_draw() % 2147483647u; }

// Null covers a negative subtype, one past the end of the list, an empty slot and a definition of
// another class, so callers need a single check.
template <class T> const T *def_at(const std::vector<itemdefst *> &list, int16_t subtype)
{
  if (subtype < 0 || size_t(subtype) >= list.size()) return nullptr;
  return dynamic_cast<const T *>(list[size_t(subtype)]);
}
const itemdef_weaponst *weapon_def(int16_t subtype) { return def_at<itemdef_weaponst>(world.raws.itemdefs.weapons, subtype); }

// Both halves of the material start at -1 and are written to the item whatever the pick does, so
// any material the item had before is replaced.
void choose_material(const historical_entityst &entity, itemst &item, int16_t kind)
{
  int16_t type = -1;
  int32_t index = -1;
  pick_entity_material(&entity, type, index, kind, false);
  item.set_mat_type(type);
  item.set_mat_index(index);
}

void finish(historical_entityst &entity, itemst &item, int16_t kind)
{
  item.set_maker_race(entity.race);
  choose_material(entity, item, kind);
  item.add_default_improvements(&entity);
}

// Callers pass their own `register_items` through, so a whole kit is either listed in the world or
// left off it.
void file_item(itemst &item, bool register_items)
{
  if (register_items) item.add_to_world_lists(true);
}

// The item is created with material -1, -1, so the caller has to choose a material afterwards.
itemst *new_item(const historical_entityst &entity, int16_t type, int16_t subtype)
{
  return item_handlerst_create_item(type, subtype, -1, -1, entity.id, false);
}

bool is_adventure_player(const unitst &unit) { return gamemode == GAMEMODE_ADVENTURE && &unit == world.adventurer; }

// A part beyond the end of the status list counts as present.
bool part_missing(const unitst &unit, size_t part)
{
  return part < unit.body_part_status.size() && (unit.body_part_status[part] & 0x2);
}

// A decoration of the material on a made item that can carry one, of a kind
// the entity's taste draws, at the item's own quality; false when the item
// takes none.
bool add_material_decoration(historical_entityst &entity, itemst &item, int16_t mat_type, int32_t mat_index)
{
  auto *made = dynamic_cast<item_constructedst *>(&item);
  if (!made || mat_type == -1 || !decode_material(world, mat_type, mat_index)) return false;
  item_improvement_requestst request;
  request.mat_type = mat_type;
  request.mat_index = mat_index;
  request.quality = made->quality;
  request.entity = &entity;
  return make_item_improvement(item, request) != nullptr;
}

// The decoration material is picked afresh on each call, so repeated calls can add different
// materials. The result is dropped, and an item that takes no decoration simply stays plain.
void decorate_once(historical_entityst &entity, itemst &item)
{
  int16_t type = -1;
  int32_t index = -1;
  pick_entity_material(&entity, type, index, ENTITY_MATERIAL_DECORATION, false);
  add_material_decoration(entity, item, type, index);
}

// The first upper-body part, -1 when there is none or it is missing.
int32_t quiver_part(const unitst &unit)
{
  if (!unit.body) return -1;
  // The search ends at the first upper-body part even when that part is missing. A later one is
  // not tried.
  for (size_t p = 0; p < unit.body->body_parts.size(); ++p)
    if (unit.body->body_parts[p] && unit.body->body_parts[p]->flags.is_set(BODY_PART_FLAG_UPPERBODY))
      return part_missing(unit, p) ? -1 : int32_t(p);
  return -1;
}

// An item that is not a weapon, or has no definition, gives an empty class, which
// make_ammo_of_class treats as matching any ammunition.
std::string ammo_class_of(const itemst *weapon)
{
  if (!weapon || weapon->get_type() != ITEM_TYPE_WEAPON) return std::string();
  const itemdef_weaponst *def = weapon_def(weapon->get_subtype());
  return def ? def->ammo_token : std::string();
}

// The weapon must already be in the inventory, because the ammunition class is read from it. If
// there is no weapon or no matching ammunition, the unit still keeps the empty quiver.
void quiver_and_ammo(historical_entityst &entity, unitst &unit, bool register_items)
{
  const int32_t part = quiver_part(unit);
  if (part < 0) return;
  itemst *quiver = new_item(entity, ITEM_TYPE_QUIVER, -1);
  if (!quiver) return;
  quiver->set_maker_race(entity.race);
  choose_material(entity, *quiver, ENTITY_MATERIAL_CLOTH_OR_LEATHER);
  unit.add_inventory_item(quiver, INVENTORY_WORN, int16_t(part), -1, register_items);
  file_item(*quiver, register_items);
  itemst *weapon = get_weapon_item(unit, true);
  if (!weapon) return;
  // The division gives 0 to 10, so the stack holds 30 to 40.
  itemst *ammo = make_ammo(entity, ammo_class_of(weapon), 30 + int32_t(draw() / 195225787u));
  if (!ammo) return;
  file_item(*ammo, register_items);
  move_item_into_container(*ammo, *quiver);
}

// The darts go straight into the inventory rather than into a quiver, and are then coated with one
// of the entity's extracts if a suitable one exists. Each early return after they are handed over
// leaves the unit with plain darts.
void poisoned_darts(historical_entityst &entity, unitst &unit, bool register_items)
{
  itemst *weapon = get_weapon_item(unit, true);
  if (!weapon) return;
  // The division gives 0 to 5, so there are 5 to 10 darts.
  itemst *darts = make_ammo(entity, ammo_class_of(weapon), 5 + int32_t(draw() / 357913942u));
  if (!darts) return;
  unit.add_inventory_item(darts, INVENTORY_WEAPON, -1, -1, register_items);
  file_item(*darts, register_items);
  const entity_material_listst &extracts = entity.resources.organic_materials[21];
  std::vector<size_t> poisons;
  // Type and index are parallel lists, so the shorter one sets the limit. The test comes before
  // the decrement, which lets the walk reach index 0 without the unsigned counter wrapping inside
  // the body.
  for (size_t i = std::min(extracts.mat_type.size(), extracts.mat_index.size()); i-- > 0;) {
    const materialst *m = decode_material(world, extracts.mat_type[i], extracts.mat_index[i]);
    // Only the material's first syndrome is looked at. It must act by injection or contact for the
    // extract to qualify.
    if (m && !m->syndrome.empty() && m->syndrome[0] &&
        (m->syndrome[0]->flags & (SYNDROME_FLAG_INJECTED | SYNDROME_FLAG_CONTACT)))
      poisons.push_back(i);
  }
  if (poisons.empty()) return;
  const size_t at = poisons.size() == 1 ? poisons[0] : poisons[random_below(uint32_t(poisons.size()))];
  const materialst *m = decode_material(world, extracts.mat_type[at], extracts.mat_index[at]);
  // A material with a fixed temperature is applied at that temperature, any other at 10040. The
  // same figure then decides below whether the coating boils off, is liquid or is powder.
  const uint16_t t = m->temp_fixed != NO_TEMPERATURE ? m->temp_fixed : uint16_t(10040);
  // A poison at or above its boiling point cannot coat anything. With a boiling point of 10000 and
  // t at 10040, the darts stay plain.
  if (m->temp_boiling_point != NO_TEMPERATURE && t >= m->temp_boiling_point) return;
  // With a melting point of 10030 and t at 10040 the coating is liquid. With a melting point of
  // 10050, or none set, it is powder.
  const int16_t state =
      m->temp_melting_point != NO_TEMPERATURE && t >= m->temp_melting_point ? MATTER_LIQUID : MATTER_SOLID_POWDER;
  if (auto *actual = dynamic_cast<item_actualst *>(darts))
    actual->add_contaminant(extracts.mat_type[at], extracts.mat_index[at], state, t,
                            300 + int32_t(draw() / 21262215u), -1, 0);
}

// Up to ten of the entity's tool subtypes of the use; empty when the world
// has no tool of it.
std::vector<int16_t> tools_of_use(const historical_entityst &entity, int16_t use)
{
  std::vector<int16_t> out;
  const auto &defs = world.raws.itemdefs;
  if (use < 0 || use >= ITEMDEF_TOOL_USE_LISTS || defs.tools_by_use[use].empty()) return out;
  for (int16_t subtype : entity.tool_types) {
    const itemdef_toolst *def = def_at<itemdef_toolst>(defs.tools, subtype);
    if (def && std::find(def->tool_use.begin(), def->tool_use.end(), use) != def->tool_use.end()) {
      out.push_back(subtype);
      // The cap keeps the first ten matches in the order of the entity's own tool list, so later
      // tools of the same use can't be chosen.
      if (out.size() >= 10) break;
    }
  }
  return out;
}

// A tool of one of the subtypes, of the entity's material, made for a member.
itemst *make_member_tool(historical_entityst &entity, const std::vector<int16_t> &subtypes, int16_t material_kind,
                         bool register_items)
{
  // An empty list is accepted, so the result of tools_of_use can be passed in unchecked.
  if (subtypes.empty()) return nullptr;
  // A single candidate is taken without drawing, so it does not advance the random sequence. The
  // other pickers here do the same.
  const int16_t subtype = subtypes.size() == 1 ? subtypes[0] : subtypes[random_below(uint32_t(subtypes.size()))];
  itemst *tool = new_item(entity, ITEM_TYPE_TOOL, subtype);
  if (!tool) return nullptr;
  choose_material(entity, *tool, material_kind);
  tool->add_default_improvements(&entity);
  tool->flags |= ITEM_FLAG_SITE_FURNISHING;
  file_item(*tool, register_items);
  return tool;
}

// The civilisation whose coins the entity's members carry; null when none.
historical_entityst *coin_issuer(const historical_entityst &entity)
{
  historical_entityst *civ = entity.get_civilization();
  if (!civ) return nullptr;
  // Entity types other than 0 are traced to another civilisation, through their founder or a
  // linked site. If the trace fails, `civ` keeps its own type and the final test turns it into
  // null.
  switch (civ->type) {
  case 6: case 9: case 10:
    if (civ->founding_entity_id != -1)
      if (historical_entityst *founder = find_entity_by_id(world.entities, civ->founding_entity_id))
        civ = founder->get_civilization();
    break;
  case 7: case ENTITY_TYPE_NOMADIC: {
    // The link bits that count depend on the entity's type: bit 0x1 for type 7, either 0x40 or
    // 0x80 for a nomadic one.
    const uint32_t wanted = civ->type == 7 ? 0x1u : (0x40u | 0x80u);
    for (const entity_site_linkst *link : civ->site_links) {
      if (!link || !(uint32_t(link->flags) & wanted)) continue;
      const world_sitest *site = world.world_data ? world.world_data->find_site(link->site_id) : nullptr;
      historical_entityst *owner = site ? get_site_owner(*site) : nullptr;
      // Type 7 is settled by its first matching link, whether or not that site has an owner. A
      // nomadic entity goes on through its links until one leads to an owned site.
      if (civ->type == 7) {
        civ = owner ? owner->get_civilization() : civ;
        break;
      }
      if (owner) {
        // The loop must end as soon as `civ` changes, because another pass would test the type of
        // a different entity, or of null.
        civ = owner->get_civilization();
        break;
      }
    }
    break;
  }
  default: break;
  }
  // Only a type 0 entity issues coins. The null test is needed because get_civilization may have
  // replaced `civ` above.
  return civ && civ->type == 0 ? civ : nullptr;
}

// The purse belongs to the entity but the coins to its issuer, with the issuer's race and batch.
// The outfit must be on first, because the purse hangs from a body part that already has something
// worn or wrapped on it.
void give_money(historical_entityst &entity, unitst &unit, bool register_items)
{
  int16_t purse_part = -1;
  for (const unit_inventory_itemst *e : unit.inventory) {
    if (!e || e->body_part_id < 0 || (e->mode != INVENTORY_WORN && e->mode != INVENTORY_WRAPPED)) continue;
    // Each later worn item replaces the choice about half the time, so later ones are favoured:
    // with three, the chances are about 1/4, 1/4 and 1/2. The first is taken without a draw.
    if (purse_part == -1 || draw() >= 1073741824u) purse_part = e->body_part_id;
  }
  if (purse_part == -1) return;
  const std::vector<int16_t> purses = tools_of_use(entity, TOOL_USE_SMALL_OBJECT_STORAGE);
  if (purses.empty()) return;
  historical_entityst *issuer = coin_issuer(entity);
  if (!issuer || !issuer->entity_raw) return;
  itemst *purse = nullptr;
  const std::vector<int32_t> &values = issuer->entity_raw->currencymat;
  for (size_t metal = 0; metal < values.size(); ++metal) {
    const int32_t v = values[metal];
    if (v <= 0) continue;
    // The purse is made only when the first metal with a positive value turns up, so an issuer
    // without coinage leaves no empty purse. Later metals share it.
    if (!purse) {
      purse = make_member_tool(entity, purses, ENTITY_MATERIAL_CLOTH_OR_LEATHER, register_items);
      if (!purse) return;
      unit.add_inventory_item(purse, INVENTORY_FLASK, purse_part, -1, register_items);
    }
    // The position in `currencymat` doubles as the coin's material index, so skipped entries must
    // still advance the counter.
    itemst *coin = item_handlerst_create_item(ITEM_TYPE_COIN, -1, 0, int32_t(metal), issuer->id, false);
    if (!coin) continue;
    coin->set_maker_race(issuer->race);
    // A draw of 0 to 99 is divided by the coin's value: 57 at value 10 gives 5 coins, while 7
    // gives 0 and is raised to 1. Coins worth 100 or more therefore come singly.
    coin->set_stack_size(std::max(1, int32_t(draw() / 21474837u) / v));
    file_item(*coin, register_items);
    if (auto *c = dynamic_cast<item_coinst *>(coin)) c->assign_coin_batch(issuer);
    move_item_into_container(*coin, *purse);
  }
}

// A food item for a pack: fish of a random caste the entity fishes, or meat.
itemst *make_food(const historical_entityst &entity)
{
  const entity_material_listst &meats = entity.resources.organic_materials[22];
  const entity_creature_listst &fish = entity.resources.fish_castes;
  // Fish is forced when there is no meat, and otherwise chosen about half the time if the entity
  // has any. The null return below is thus reached only when both lists are empty.
  const bool fish_first = meats.mat_type.empty() || (draw() < 1073741824u && !fish.race.empty());
  itemst *food = nullptr;
  if (fish_first) {
    if (fish.race.empty()) return nullptr;
    const size_t at = fish.race.size() == 1 ? 0 : random_below(uint32_t(fish.race.size()));
    // For fish, the race and caste travel in the arguments that carry material type and index for
    // meat.
    food = item_handlerst_create_item(ITEM_TYPE_FISH, -1, int16_t(fish.race[at]), fish.caste[at], -1, false);
  } else {
    const size_t at = meats.mat_type.size() == 1 ? 0 : random_below(uint32_t(meats.mat_type.size()));
    food = item_handlerst_create_item(ITEM_TYPE_MEAT, -1, meats.mat_type[at], meats.mat_index[at], -1, false);
  }
  if (food) food->set_stack_size(5);
  return food;
}

// Used for the adventurer alone. The flask and pack go in with registration off, and each is
// skipped when the unit has no slot for it.
void provisions(historical_entityst &entity, unitst &unit)
{
  int16_t mode = -1, part = -1;
  int32_t insert_at = -1;
  const entity_material_listst &flasks = entity.resources.organic_materials[12];
  // On success the call fills `mode`, `part` and `insert_at`. The backpack below reuses the same
  // variables, so the flask must be placed before the second call overwrites them.
  if (!flasks.mat_type.empty() && unit.choose_equip_slot(ITEM_TYPE_FLASK, -1, 0, -1, 0, mode, part, insert_at, false)) {
    if (itemst *flask = new_item(entity, ITEM_TYPE_FLASK, -1)) {
      flask->set_maker_race(entity.race);
      flask->set_quality(0);
      choose_material(entity, *flask, ENTITY_MATERIAL_LEATHER);
      unit.add_inventory_item(flask, mode, part, insert_at, false);
      if (itemst *water = item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, MATERIAL_WATER, 0, -1, false)) {
        water->set_dimension(150);
        water->set_stack_size(3);
        move_item_into_container(*water, *flask);
      }
    }
  }
  if (unit.choose_equip_slot(ITEM_TYPE_BACKPACK, -1, 0, -1, 0, mode, part, insert_at, false)) {
    if (itemst *pack = new_item(entity, ITEM_TYPE_BACKPACK, -1)) {
      pack->set_maker_race(int16_t(unit.race));
      pack->set_quality(0);
      choose_material(entity, *pack, ENTITY_MATERIAL_CLOTH_OR_LEATHER);
      unit.add_inventory_item(pack, mode, part, insert_at, false);
      // The pack stays with the unit even when the entity has no food to put in it.
      if (itemst *food = make_food(entity)) move_item_into_container(*food, *pack);
    }
  }
}

// The unit's combat rank: 2 for a master soldier, 0 for a recruit, else by
// its best fighting skill.
int32_t combat_rank(const unitst &unit)
{
  switch (unit.profession) {
  case PROFESSION_MASTER_HAMMERMAN: case PROFESSION_MASTER_SPEARMAN: case PROFESSION_MASTER_CROSSBOWMAN:
  case PROFESSION_MASTER_WRESTLER: case PROFESSION_MASTER_AXEMAN: case PROFESSION_MASTER_SWORDSMAN:
  case PROFESSION_MASTER_MACEMAN: case PROFESSION_MASTER_PIKEMAN: case PROFESSION_MASTER_BOWMAN:
  case PROFESSION_MASTER_BLOWGUNMAN:
    return 2;
  case PROFESSION_RECRUIT: return 0;
  default: break;
  }
  if (!unit.current_soul) return 0;
  static constexpr int16_t skills[] = {SKILL_AXE,  SKILL_SWORD,    SKILL_MACE,      SKILL_HAMMER,      SKILL_SPEAR,
                                       SKILL_CROSSBOW, SKILL_PIKE, SKILL_WHIP,      SKILL_BOW,         SKILL_BLOWGUN,
                                       SKILL_WRESTLING, SKILL_BITE, SKILL_GRASP_STRIKE, SKILL_STANCE_STRIKE};
  int32_t best = 0;
  for (const unit_skill *s : unit.current_soul->skills)
    if (s && std::find(std::begin(skills), std::end(skills), s->skill) != std::end(skills)) best = std::max(best, s->rating);
  // The best rating decides: 15 and up gives 3, 11 to 14 gives 2, 1 to 10 gives 1. A rating of 12
  // ranks with the master soldiers above.
  if (best > 14) return 3;
  if (best >= 11) return 2;
  return best >= 1 ? 1 : 0;
}

bool counts_for_discovery(int16_t type)
{
  switch (type) {
  case ITEM_TYPE_CORPSE: case ITEM_TYPE_CORPSEPIECE: case ITEM_TYPE_REMAINS: case ITEM_TYPE_FISH:
  case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_VERMIN: case ITEM_TYPE_PET: case ITEM_TYPE_FOOD: case ITEM_TYPE_EGG:
    return false;
  default: return true;
  }
}

// Works in two passes: the first ranks what the unit could equip by its own preferences, the
// second hands over at most one item of each type, the best liked first. Items taken leave the
// entity's store for good.
void take_held_items(historical_entityst &entity, unitst &unit)
{
  struct rankedst {
    itemst *item;
    int32_t appraisal;
  };
  std::vector<rankedst> ranking;
  for (itemst *item : entity.held_items) {
    if (!item || item->get_armor_level() > 0) continue;
    int16_t mode = -1, part = -1;
    int32_t at = -1;
    // Only the yes or no matters here. The slot is asked for again when the item is handed over,
    // since earlier items may have filled it by then.
    if (!unit.get_equip_slot_for_item(item, mode, part, at, false)) continue;
    const int32_t appraisal = appraise_item_by_preferences(unit, *item, APPRAISE_ITEM, true);
    // Inserting before the first lower appraisal keeps the list in descending order, and ties stay
    // in store order: a second 20 added to 30, 20, 10 lands between the 20 and the 10.
    auto pos = std::find_if(ranking.begin(), ranking.end(), [&](const rankedst &r) { return r.appraisal < appraisal; });
    ranking.insert(pos, {item, appraisal});
  }
  std::vector<int16_t> taken_types;
  for (const rankedst &r : ranking) {
    itemst *item = r.item;
    if (item->get_armor_level() > 0) continue;
    if (std::find(taken_types.begin(), taken_types.end(), item->get_type()) != taken_types.end()) continue;
    int16_t mode = -1, part = -1;
    int32_t at = -1;
    if (!unit.get_equip_slot_for_item(item, mode, part, at, false)) continue;
    // The type is noted only once a slot is found, so when the best item of a type does not fit,
    // the next of that type still gets its turn.
    taken_types.push_back(item->get_type());
    // The loop walks `ranking`, not `held_items`, so erasing here does not disturb it.
    std::erase(entity.held_items, item);
    item->flags &= ~ITEM_FLAG_ON_GROUND;
    item->add_to_world_lists(true);
    unit.add_inventory_item(item, mode, part, at, true);
  }
}

}  // namespace

// A skill of -1 accepts any weapon the entity knows. The weapon comes back without a material,
// which give_weapon_for_skill adds through finish.
itemst *make_weapon_for_skill(historical_entityst &entity, int16_t skill)
{
  std::vector<int16_t> found;
  for (int16_t subtype : entity.weapon_types) {
    const itemdef_weaponst *def = weapon_def(subtype);
    if (!def) continue;
    // A ranged skill takes precedence, so a weapon that has both is found by its ranged skill and
    // never by its melee one.
    const int16_t its = def->range_skill != -1 ? def->range_skill : def->melee_skill;
    if (skill == -1 || its == skill) found.push_back(subtype);
  }
  if (found.empty()) return nullptr;
  return new_item(entity, ITEM_TYPE_WEAPON, found.size() == 1 ? found[0] : found[random_below(uint32_t(found.size()))]);
}

itemst *make_digger(historical_entityst &entity)
{
  const std::vector<int16_t> &list = entity.digger_types;
  if (list.empty()) return nullptr;
  return new_item(entity, ITEM_TYPE_WEAPON, list.size() == 1 ? list[0] : list[random_below(uint32_t(list.size()))]);
}

itemst *make_ammo_of_class(historical_entityst &entity, const std::string &ammo_class)
{
  std::vector<int16_t> found;
  for (int16_t subtype : entity.ammo_types) {
    const itemdef_ammost *def = def_at<itemdef_ammost>(world.raws.itemdefs.ammo, subtype);
    // An empty class matches every ammunition definition the entity has.
    if (def && (ammo_class.empty() || def->iclass == ammo_class)) found.push_back(subtype);
  }
  if (found.empty()) return nullptr;
  return new_item(entity, ITEM_TYPE_AMMO, found.size() == 1 ? found[0] : found[random_below(uint32_t(found.size()))]);
}

itemst *make_ammo(historical_entityst &entity, const std::string &ammo_class, int32_t count)
{
  itemst *ammo = make_ammo_of_class(entity, ammo_class);
  if (!ammo) return nullptr;
  finish(entity, *ammo, ENTITY_MATERIAL_AMMO);
  ammo->set_stack_size(count);
  return ammo;
}

// Prefers a shield of exactly the level and falls back on any lower one, never a higher. At level
// 2 with shields of 1 and 3 the answer is the level 1 shield; with only a 3 it is -1.
int16_t pick_shield_subtype(const historical_entityst &entity, int32_t level)
{
  std::vector<int16_t> exact, lower;
  for (int16_t subtype : entity.shield_types) {
    const itemdef_shieldst *def = def_at<itemdef_shieldst>(world.raws.itemdefs.shields, subtype);
    if (!def) continue;
    if (def->armorlevel == level) exact.push_back(subtype);
    else if (def->armorlevel < level) lower.push_back(subtype);
  }
  const std::vector<int16_t> &from = exact.empty() ? lower : exact;
  if (from.empty()) return -1;
  return from.size() == 1 ? from[0] : from[random_below(uint32_t(from.size()))];
}

bool has_weapon_for_ammo(const historical_entityst &entity, int16_t ammo_subtype)
{
  const itemdef_ammost *ammo = def_at<itemdef_ammost>(world.raws.itemdefs.ammo, ammo_subtype);
  if (!ammo) return false;
  // Training weapons count as well as real ones, so ammunition used only in training still has a
  // weapon.
  for (const std::vector<int16_t> *list : {&entity.weapon_types, &entity.training_weapon_types})
    for (int16_t subtype : *list)
      if (const itemdef_weaponst *def = weapon_def(subtype); def && def->ammo_token == ammo->iclass) return true;
  return false;
}

itemst *give_weapon_for_skill(historical_entityst &entity, unitst &unit, int16_t skill, bool register_items)
{
  itemst *weapon = make_weapon_for_skill(entity, skill);
  if (!weapon) return nullptr;
  const itemdef_weaponst *def = weapon_def(weapon->get_subtype());
  // A weapon that names an ammunition class counts as ranged, which changes the kind of material
  // it is made from.
  const bool ranged = def && !def->ammo_token.empty();
  finish(entity, *weapon, ranged ? ENTITY_MATERIAL_RANGED_WEAPON : ENTITY_MATERIAL_WEAPON);
  unit.add_inventory_item(weapon, INVENTORY_WEAPON, -1, -1, register_items);
  file_item(*weapon, register_items);
  return weapon;
}

// Puts a shield in each present grasping part that holds nothing, working from the last body part
// to the first. Weapons must be handed out beforehand, or their hands would look free.
void give_shields(historical_entityst &entity, unitst &unit, int32_t level, bool register_items)
{
  if (!unit.body) return;
  const int32_t body_size = unit.size;
  for (size_t p = unit.body->body_parts.size(); p-- > 0;) {
    const caste_body_partst *bp = unit.body->body_parts[p];
    if (!bp || !bp->flags.is_set(BODY_PART_FLAG_GRASP) || part_missing(unit, p)) continue;
    bool holds = false;
    for (size_t i = unit.inventory.size(); i-- > 0;) {
      const unit_inventory_itemst *e = unit.inventory[i];
      if (!e || !e->item || e->mode != INVENTORY_WEAPON) continue;
      // A weapon too large for one hand ends the whole pass. At body size 60000 a `twohandsize` of
      // 62500 stops it, while 50000 leaves the other hand free for a shield.
      if (e->item->get_type() == ITEM_TYPE_WEAPON)
        if (const itemdef_weaponst *def = weapon_def(e->item->get_subtype()); def && def->twohandsize >= body_size)
          return;
      if (e->body_part_id == int16_t(p)) {
        holds = true;
        break;
      }
    }
    if (holds) continue;
    const int16_t subtype = pick_shield_subtype(entity, level);
    // The choice depends on the entity and level, not on the hand, so failing once means failing
    // for the remaining hands too.
    if (subtype == -1) return;
    itemst *shield = new_item(entity, ITEM_TYPE_SHIELD, subtype);
    if (!shield) return;
    choose_material(entity, *shield, ENTITY_MATERIAL_ARMOR);
    shield->add_default_improvements(&entity);
    shield->set_maker_race(entity.race);
    unit.add_inventory_item(shield, INVENTORY_WEAPON, int16_t(p), -1, register_items);
    file_item(*shield, register_items);
  }
}

// Gives other code access to decorate_once, which is local to this file.
void decorate_with_entity_material(historical_entityst &entity, itemst &item) { decorate_once(entity, item); }

// Works in a fixed order: stolen goods, weapons by profession, tools, outfit, money, then quality,
// decoration and ownership over all that was added. The early steps read the inventory the
// previous ones left, and the last ones rely on the growth of the world's item list.
void equip_unit(historical_entityst &entity, unitst *unit_ptr, bool register_items, bool fill_in, int32_t temperature,
                int32_t armour_level)
{
  if (!unit_ptr) return;
  unitst &unit = *unit_ptr;
  const bool adventurer = is_adventure_player(unit);
  // A nomadic entity's unit may have shields one time in three. For other types the test stops
  // before the draw.
  const bool shields_allowed = entity.type != ENTITY_TYPE_NOMADIC || draw() < 715827883u;
  int32_t decoration_chance = 0;
  bool weapons_only = false;

  const auto &creatures = world.raws.creatures.creatures;
  if (unit.race < 0 || size_t(unit.race) >= creatures.size() || !creatures[size_t(unit.race)]) return;
  const auto &castes = creatures[size_t(unit.race)]->caste;
  if (unit.caste < 0 || size_t(unit.caste) >= castes.size() || !castes[size_t(unit.caste)]) return;
  // A caste without this flag receives nothing at all, not even money.
  if (!castes[size_t(unit.caste)]->caste_flags.is_set(CASTE_RAW_FLAG_EQUIPS)) return;

  // Whatever is appended to the world's item list from here on counts as new, so this must be read
  // before the first item is given.
  const size_t first_new = world.items.all_items.size();
  const entity_rawst *def = entity.entity_raw;
  // Comes before `had_weapon` is worked out, so a weapon taken from the store spares the unit a
  // second one.
  if (register_items && def && def->flags.is_set(ENTITY_RAW_FLAG_ITEM_THIEF)) take_held_items(entity, unit);

  const bool had_weapon = get_weapon_item(unit, true) != nullptr;
  // Armour level 1 asks for level 1 shields, 2 and above for level 2, and 0 gives none.
  auto shield_rule = [&] {
    if (shields_allowed && armour_level >= 1) give_shields(entity, unit, armour_level == 1 ? 1 : 2, register_items);
  };
  // A unit that came armed keeps its weapon. The archers' cases still hand out ammunition, matched
  // to whatever weapon it has.
  auto weapon = [&](int16_t skill) {
    if (!had_weapon) give_weapon_for_skill(entity, unit, skill, register_items);
  };
  const int16_t profession = unit.profession;
  bool civilian = false;
  switch (profession) {
  case PROFESSION_HAMMERMAN: case PROFESSION_MASTER_HAMMERMAN: weapon(SKILL_HAMMER); shield_rule(); break;
  case PROFESSION_SPEARMAN: case PROFESSION_MASTER_SPEARMAN: weapon(SKILL_SPEAR); shield_rule(); break;
  case PROFESSION_AXEMAN: case PROFESSION_MASTER_AXEMAN: weapon(SKILL_AXE); shield_rule(); break;
  case PROFESSION_SWORDSMAN: case PROFESSION_MASTER_SWORDSMAN: weapon(SKILL_SWORD); shield_rule(); break;
  case PROFESSION_MACEMAN: case PROFESSION_MASTER_MACEMAN: weapon(SKILL_MACE); shield_rule(); break;
  case PROFESSION_LASHER: case PROFESSION_MASTER_LASHER: weapon(SKILL_WHIP); shield_rule(); break;
  case PROFESSION_PIKEMAN: case PROFESSION_MASTER_PIKEMAN: weapon(SKILL_PIKE); break;
  case PROFESSION_CROSSBOWMAN: case PROFESSION_MASTER_CROSSBOWMAN:
    weapon(SKILL_CROSSBOW);
    quiver_and_ammo(entity, unit, register_items);
    break;
  case PROFESSION_BOWMAN: case PROFESSION_MASTER_BOWMAN:
    // Every weapon made is to be decorated and nothing else is. The rank and armour branches
    // further down can replace the chance, but `weapons_only` stays set.
    if (def && def->flags.is_set(ENTITY_RAW_FLAG_IMPROVED_BOWS)) {
      decoration_chance = 100;
      weapons_only = true;
    }
    weapon(SKILL_BOW);
    quiver_and_ammo(entity, unit, register_items);
    break;
  case PROFESSION_BLOWGUNMAN: case PROFESSION_MASTER_BLOWGUNMAN:
    weapon(SKILL_BLOWGUN);
    poisoned_darts(entity, unit, register_items);
    break;
  case PROFESSION_MASTER_THIEF:
    decoration_chance = 25;
    weapon(SKILL_DAGGER);
    break;
  case PROFESSION_THIEF: weapon(SKILL_DAGGER); break;
  default: civilian = true; break;
  }
  // Wrestlers, children and babies have no case in the switch and so arrive here as civilians,
  // which is why they are ruled out by name.
  if (civilian && gamemode == GAMEMODE_ADVENTURE && fill_in && !adventurer && profession != PROFESSION_WRESTLER &&
      profession != PROFESSION_MASTER_WRESTLER && profession != PROFESSION_CHILD && profession != PROFESSION_BABY) {
    // The division gives 0 to 2, so the tool use is 4, 5 or 6.
    const int16_t use = int16_t(TOOL_USE_MEAT_CARVING + int32_t(draw() / 715827883u));
    if (itemst *tool = make_member_tool(entity, tools_of_use(entity, use), ENTITY_MATERIAL_WEAPON, register_items))
      unit.add_inventory_item(tool, INVENTORY_WEAPON, -1, -1, register_items);
  }

  // Labor tools for a civilian who holds no weapon of any kind.
  bool carries_weapon = false;
  // Only items of the weapon type count, so the tool given just above does not stop a miner from
  // getting a digger.
  for (const unit_inventory_itemst *e : unit.inventory) carries_weapon |= e && e->item && e->item->get_type() == ITEM_TYPE_WEAPON;
  if (fill_in && !had_weapon && !carries_weapon) {
    // The first labor that matches wins: a unit with both mining and hunting gets a digger and no
    // crossbow.
    if (unit.labors[LABOR_MINE]) {
      if (itemst *digger = make_digger(entity)) {
        finish(entity, *digger, ENTITY_MATERIAL_DIGGER);
        unit.add_inventory_item(digger, INVENTORY_WEAPON, -1, -1, register_items);
        file_item(*digger, register_items);
      }
    } else if (unit.labors[LABOR_CUTWOOD]) {
      give_weapon_for_skill(entity, unit, SKILL_AXE, register_items);
    } else if (unit.labors[LABOR_HUNT]) {
      give_weapon_for_skill(entity, unit, SKILL_CROSSBOW, register_items);
      quiver_and_ammo(entity, unit, register_items);
    }
  }

  // Runs before the money and before the new items are collected, so the purse has worn clothing
  // to hang from and the clothes share in the quality pass.
  unit.replace_outfit(entity, register_items, true, temperature, false, armour_level);

  if (gamemode == GAMEMODE_ADVENTURE && fill_in && !adventurer) give_money(entity, unit, register_items);

  std::vector<itemst *> made;
  auto collect_new = [&] {
    // The start is capped at the list's present length, so a list that has shrunk gives an empty
    // result instead of an invalid range.
    made.assign(world.items.all_items.begin() + std::ptrdiff_t(std::min(first_new, world.items.all_items.size())),
                world.items.all_items.end());
  };
  // The adventurer's items skip the quality and military passes, and the provisions are added
  // first so that they are collected too.
  if (adventurer) {
    provisions(entity, unit);
    collect_new();
  } else {
    collect_new();
    const int32_t rank = combat_rank(unit);
    auto set_all = [&](auto quality_of) {
      // The function is called once per item, so with a random one each piece gets its own
      // quality.
      for (itemst *item : made) item->set_quality(int16_t(quality_of()));
    };
    // Rank 2 sets quality 3 throughout, ahead of any armour level. Below it, level 3 draws 1 to 3,
    // level 2 draws 1 or 2, and level 1 draws 0 or 1. At level 0 the qualities and the
    // profession's decoration chance stand.
    if (rank == 2) {
      decoration_chance = 25;
      set_all([] { return 3; });
    } else if (armour_level == 3) {
      decoration_chance = 15;
      set_all([] { return 1 + int32_t(draw() / 715827883u); });
    } else if (armour_level == 2) {
      decoration_chance = 10;
      set_all([] { return 1 + int32_t(draw() / 1073741824u); });
    } else if (armour_level == 1) {
      decoration_chance = 5;
      set_all([] { return int32_t(draw() / 1073741824u); });
    }
    if (entity.military_level > 0)
      for (itemst *item : made) {
        // At military level 2 the target is 1 to 3; at level 6 it would be 5 to 7 and is held to
        // 5. Quality is only ever raised by this.
        const int32_t target = std::clamp(int32_t(draw() / 715827883u) + entity.military_level - 1, 0, 5);
        if (target <= item->get_quality()) continue;
        // Must come before the decoration, which copies the item's quality at that moment.
        item->set_quality(int16_t(target));
        decorate_once(entity, *item);
      }
  }

  for (itemst *item : made) {
    // The draw runs from 0 to 99, so a chance of 25 succeeds on 0 to 24, 100 succeeds every time
    // and 0 never does.
    if (!adventurer && int32_t(draw() / 21474837u) < decoration_chance &&
        (item->get_type() == ITEM_TYPE_WEAPON || !weapons_only)) {
      // Makes 1 to 3 attempts, each with its own material.
      const int32_t attempts = 1 + int32_t(draw() / 715827883u);
      for (int32_t i = 0; i < attempts; ++i) decorate_once(entity, *item);
    }
    item->flags |= ITEM_FLAG_SITE_FURNISHING;
    // What arrives on the keepstead's map becomes known there, and the
    // residents who like its material have met it.
    if (gamemode == GAMEMODE_KEEPSTEAD && register_items && counts_for_discovery(item->get_type())) {
      mark_material_known(plotinfo.known_materials, item->get_mat_type(), item->get_mat_index(), false);
      mark_material_liked_met(item->get_mat_type(), item->get_mat_index());
    }
    // Items that already have an owner keep it. In adventure mode this applies to any unit,
    // otherwise only to members of the player's civilisation, and the item must also be usable by
    // the current one.
    if ((unit.is_player_civ_member() || gamemode == GAMEMODE_ADVENTURE) && !(item->flags & ITEM_FLAG_OWNED))
      if (const auto *actual = dynamic_cast<const item_actualst *>(item); actual && actual->is_usable_by_current_civ())
        item->set_owner(unit);
  }
}
