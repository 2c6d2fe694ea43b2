// The displayed name of one building: its given name, or one built from its
// kind, its material and what it holds.

#include <string>

#include "defs/item_types.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/building_names.h"
#include "objects/building_stockpile.h"
#include "objects/item.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// A mark of the unit's first flag word that the cage's name shows.
constexpr uint32_t UNIT_FLAG1_CAGE_NAME_MARK = 0x10000000;

const materialst *material_of(const buildingst &b)
{
  return b.mat_type >= 0 ? decode_material(world, b.mat_type, b.mat_index) : nullptr;
}

bool has_flag(const buildingst &b, int32_t flag)
{
  const materialst *m = material_of(b);
  return m && m->flags.is_set(flag);
}

bool plant_material(const buildingst &b) { return b.mat_type >= 419 && b.mat_type <= 618; }

// The prefix and solid adjective of the material, after the figure's name for
// a figure's own material; "unknown material" when it does not decode.
void append_material_text(const buildingst &b, std::string &out)
{
  std::string text;
  get_material_class_word(world, text, b.mat_type, b.mat_index, 0, true, MATERIAL_STATE_SOLID);
  out += text;
}

// The creatures in the cage item, named together: one race, its caste (with
// the sign of its sex unless the unit flag differs among them) or, for mixed
// castes, the creature's name; "Shared" for several races; empty for none.
std::string cage_occupant_text(const building_actualst &cage)
{
  if (cage.contained_items.empty() || !cage.contained_items[0]->item) return {};
  int32_t race = -1, caste = -1;
  bool flag = false, castes_mixed = false, flags_mixed = false;
  for (general_refst *ref : cage.contained_items[0]->item->general_refs) {
    int32_t r = -1, c = -1;
    bool f = false;
    if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
      const unitst *unit = ref->get_unit();
      if (!unit) continue;
      r = unit->race;
      c = unit->caste;
      f = (unit->flags1 & UNIT_FLAG1_CAGE_NAME_MARK) != 0;
    } else if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
      const itemst *item = ref->get_item();
      if (!item || (item->get_type() != ITEM_TYPE_VERMIN && item->get_type() != ITEM_TYPE_PET)) continue;
      r = item->get_race();
      c = item->get_caste();
    } else {
      continue;
    }
    if (race == -1) {
      race = r;
      caste = c;
      flag = f;
    } else if (r != race) {
      return "Shared";
    } else if (c != caste) {
      castes_mixed = true;
    } else if (f != flag) {
      flags_mixed = true;
    }
  }
  if (race == -1) return {};
  std::string text;
  if (castes_mixed) {
    get_creature_name(race, text, false, -1);
    capitalize_string_words(text);
    return text;
  }
  const caste_rawst *raw = world.raws.creatures.get_caste(race, caste);
  if (raw) text = raw->caste_name;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = (char)(text[0] - 'a' + 'A');
  const uint8_t sex = world.raws.creatures.get_caste_sex(race, caste);
  if (flags_mixed || sex > 1) return text;
  text += " (";
  if (flag) text += 'x';
  text += (char)(sex == 1 ? 11 : 12);
  if (flag) text += 'x';
  text += ')';
  return text;
}

bool rough(const buildingst &b)
{
  const auto *a = dynamic_cast<const building_actualst *>(&b);
  return a && a->design && (a->design->design_flags & 1);
}

const char *fixed_noun(int16_t type)
{
  switch (type) {
    case BUILDING_TYPE_WAGON: return "Wagon";
    case BUILDING_TYPE_TRADEDEPOT: return "Trade Depot";
    case BUILDING_TYPE_NEST: return "Nest";
    case BUILDING_TYPE_NEST_BOX: return "Nest Box";
    case BUILDING_TYPE_HIVE: return "Hive";
    case BUILDING_TYPE_FARMPLOT: return "Farm Plot";
    case BUILDING_TYPE_BED: return "Bed";
    case BUILDING_TYPE_TRACTION_BENCH: return "Traction Bench";
    case BUILDING_TYPE_WELL: return "Well";
    case BUILDING_TYPE_SCREW_PUMP: return "Screw Pump";
    case BUILDING_TYPE_WATER_WHEEL: return "Water Wheel";
    case BUILDING_TYPE_WINDMILL: return "Windmill";
    case BUILDING_TYPE_BOOKCASE: return "Bookcase";
    default: return nullptr;
  }
}

const char *material_noun(int16_t type)
{
  switch (type) {
    case BUILDING_TYPE_DOOR: return " Door";
    case BUILDING_TYPE_HATCH: return " Floor Hatch";
    case BUILDING_TYPE_GRATE_WALL: return " Wall Grate";
    case BUILDING_TYPE_GRATE_FLOOR: return " Floor Grate";
    case BUILDING_TYPE_BARS_FLOOR: return " Floor Bars";
    case BUILDING_TYPE_FLOODGATE: return " Floodgate";
    case BUILDING_TYPE_GEAR_ASSEMBLY: return " Gear Assembly";
    case BUILDING_TYPE_ROLLERS: return " Rollers";
    case BUILDING_TYPE_ANIMALTRAP: return " Animal Trap";
    case BUILDING_TYPE_TABLE: return " Table";
    case BUILDING_TYPE_CABINET: return " Cabinet";
    case BUILDING_TYPE_WEAPONRACK: return " Weapon Rack";
    case BUILDING_TYPE_ARMORSTAND: return " Armor Stand";
    case BUILDING_TYPE_STATUE: return " Statue";
    case BUILDING_TYPE_SLAB: return " Slab";
    default: return nullptr;
  }
}

const char *const stockpile_words[17] = {"Animal ", "Food ", "Furniture ", "Corpse ", "Refuse ", "Stone ",
                                         "Ammo ", "Coins ", "Bar/Block ", "Gem ", "Finished Goods ", "Leather ",
                                         "Cloth ", "Wood ", "Weapon ", "Armor ", "Sheet "};

void first_item_name(const building_actualst &b, std::string &out)
{
  if (!b.contained_items.empty() && b.contained_items[0]->item) {
    std::string name;
    b.contained_items[0]->item->get_full_name(name, 0, -1);
    out += name;
  }
}

}  // namespace

void building_actualst::get_name(std::string &out) const
{
  const int16_t type = get_type();
  if (type == BUILDING_TYPE_CAGE) {
    static_cast<const building_cagest *>(this)->get_cage_name(out);
    return;
  }
  if (!name.empty()) {
    out = name;
    return;
  }
  out.clear();
  if (const char *noun = fixed_noun(type)) {
    out = noun;
    return;
  }
  if (const char *noun = material_noun(type)) {
    append_material_text(*this, out);
    out += noun;
    return;
  }
  switch (type) {
    case BUILDING_TYPE_BARS_VERTICAL: case BUILDING_TYPE_AXLE_HORIZONTAL: case BUILDING_TYPE_AXLE_VERTICAL:
      out = type == BUILDING_TYPE_AXLE_HORIZONTAL ? "Horizontal " : "Vertical ";
      append_material_text(*this, out);
      out += type == BUILDING_TYPE_BARS_VERTICAL ? " Bars" : " Axle";
      return;
    case BUILDING_TYPE_ARCHERYTARGET: case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_SUPPORT:
    case BUILDING_TYPE_ROAD_DIRT: case BUILDING_TYPE_ROAD_PAVED:
      if ((type == BUILDING_TYPE_ROAD_DIRT || type == BUILDING_TYPE_ROAD_PAVED) && mat_type == -1) {
        out = "Dirt Road";
        return;
      }
      if (rough(*this)) out = "Rough ";
      append_material_text(*this, out);
      if (type == BUILDING_TYPE_ARCHERYTARGET) out += " Archery Target";
      else if (type == BUILDING_TYPE_BRIDGE) out += " Bridge";
      else if (type == BUILDING_TYPE_SUPPORT) out += plant_material(*this) ? " Support" : " Pillar";
      else out += " Road";
      return;
    case BUILDING_TYPE_CHAIR:
      append_material_text(*this, out);
      out += plant_material(*this) ? " Chair" : " Throne";
      return;
    case BUILDING_TYPE_COFFIN:
      append_material_text(*this, out);
      out += plant_material(*this) ? " Casket" : has_flag(*this, MATERIAL_FLAG_IS_METAL) ? " Sarcophagus" : " Coffin";
      return;
    case BUILDING_TYPE_BOX:
      append_material_text(*this, out);
      if (has_flag(*this, MATERIAL_FLAG_IS_METAL)) out += " Chest";
      else if (has_flag(*this, MATERIAL_FLAG_IS_GLASS)) out += " Box";
      else if (mat_type == 0) out += " Coffer";
      else out += " Chest";
      return;
    case BUILDING_TYPE_CHAIN: {
      append_material_text(*this, out);
      const bool rope = has_flag(*this, MATERIAL_FLAG_THREAD_PLANT) || has_flag(*this, MATERIAL_FLAG_LEATHER) ||
                        has_flag(*this, MATERIAL_FLAG_SILK) || has_flag(*this, MATERIAL_FLAG_YARN);
      out += rope ? " Rope" : " Chain";
      return;
    }
    case BUILDING_TYPE_WINDOW_GLASS: case BUILDING_TYPE_WINDOW_GEM:
      out = has_flag(*this, MATERIAL_FLAG_IS_GLASS) ? "Glass Window" : "Gem Window";
      return;
    case BUILDING_TYPE_TRAP: {
      const int16_t kind = get_subtype();
      if (kind == 0) {
        append_material_text(*this, out);
        out += " Lever";
      } else if (kind >= 1 && kind <= 5) {
        get_building_type_name(out, type, kind, -1, -1);
      }
      return;
    }
    case BUILDING_TYPE_SIEGEENGINE: case BUILDING_TYPE_FURNACE:
      if (get_subtype() >= 0 && get_subtype() <= (type == BUILDING_TYPE_FURNACE ? 7 : 2))
        get_building_type_name(out, type, get_subtype(), race, get_custom_type());
      return;
    case BUILDING_TYPE_WORKSHOP: {
      const int16_t kind = get_subtype();
      if (kind == 24) {
        first_item_name(*this, out);
        if (out.empty()) out = "Tool";
      } else if (kind >= 0 && kind <= 23) {
        get_building_type_name(out, type, kind, race, get_custom_type());
        if (kind == 23 && out == "Workshop") out = "Custom Workshop";
      }
      return;
    }
    case BUILDING_TYPE_CONSTRUCTION:
      get_building_type_name(out, type, get_subtype(), -1, -1);
      return;
    case BUILDING_TYPE_SHOP: {
      const auto &shop = static_cast<const building_shopst &>(*this);
      static const char *const kinds[4] = {"General Store", "Crafts Market", "Clothing Shop", "Exotic Clothing Shop"};
      if (!shop.owner) out = "Vacant Shop";
      else if (shop.shop_type >= 0 && shop.shop_type < 4) out = kinds[shop.shop_type];
      return;
    }
    case BUILDING_TYPE_OFFERING_PLACE: case BUILDING_TYPE_DISPLAY_FURNITURE:
      if (contained_items.empty()) out = type == BUILDING_TYPE_OFFERING_PLACE ? "Offering Place" : "Display Furniture";
      else first_item_name(*this, out);
      return;
    case BUILDING_TYPE_INSTRUMENT: {
      bool structural = false;
      for (const building_itemst *entry : contained_items) structural |= entry->use_mode == 2;
      if (structural) first_item_name(*this, out);
      else out = "Instrument";
      return;
    }
    case BUILDING_TYPE_WEAPON: {
      const auto &spike = static_cast<const building_weaponst &>(*this);
      out = (spike.gate_flags & GATE_FLAG_CLOSED) ? "Retracted " : "Upright ";
      if (contained_items.empty()) {
        out += "Weapon";
        return;
      }
      int spears = 0, spikes = 0;
      for (const building_itemst *entry : contained_items)
        if (entry->use_mode == 2 && entry->item && item_is_spike(*entry->item))
          (entry->item->get_type() == ITEM_TYPE_WEAPON ? spears : spikes)++;
      if (spears + spikes < 2) first_item_name(*this, out);
      else out += spears && spikes ? "Spears/Spikes" : spears ? "Spears" : "Spikes";
      return;
    }
    default:
      return;
  }
}

void building_stockpilest::get_name(std::string &out) const
{
  if (!name.empty()) {
    out = name;
    return;
  }
  out.clear();
  for (int32_t bit = 0; bit < 17; ++bit)
    if (settings.flags == (1u << bit)) out = stockpile_words[bit];
  out += "Stockpile #" + std::to_string(stockpile_number);
}

void building_civzonest::get_name(std::string &out) const
{
  if (!name.empty()) {
    out = name;
    return;
  }
  out = "Activity Zone #" + std::to_string(zone_num);
}

void building_cagest::get_cage_name(std::string &out) const
{
  const char *noun = has_flag(*this, MATERIAL_FLAG_IS_GLASS) ? ((cage_flags & 0x2) ? "Aquarium" : "Terrarium") : "Cage";
  const std::string occupants = cage_occupant_text(*this);
  if (!name.empty()) {
    out = occupants.empty() ? name : name + " (" + occupants + ")";
    return;
  }
  std::string material;
  append_material_text(*this, material);
  out = occupants.empty() ? material + " " + noun : occupants + " " + noun + " (" + material + ")";
}
