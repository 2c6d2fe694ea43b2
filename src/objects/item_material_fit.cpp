// The material an item kind may be made of.
#include "objects/item_material_fit.h"

#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The highest type accepted; it must grow with the item types, or new kinds will be refused for
// every material.
constexpr int16_t LAST_ITEM_TYPE = 92;

bool has(const materialst &m, material_flag flag) { return m.flags.is_set(flag); }

// The common rule for hard goods, also used as the fallback when a definition names no material
// class.
bool hard_or_metal(const materialst &m) { return has(m, MATERIAL_FLAG_ITEMS_HARD) || has(m, MATERIAL_FLAG_ITEMS_METAL); }

// A tool definition lists the material classes it is made of; without any it
// takes what a hard craft takes.
bool tool_allows(const itemdef_toolst &tool, const materialst &m)
{
  // Pairs a definition flag with a test. A function is stored rather than a single material flag
  // because the metal weapon class needs two flags at once.
  struct classt {
    int32_t bit;
    bool (*fits)(const materialst &);
  };
  static const classt classes[] = {
      {ITEMDEF_TOOL_FLAG_HARD_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_ITEMS_HARD); }},
      {ITEMDEF_TOOL_FLAG_METAL_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_ITEMS_METAL); }},
      {ITEMDEF_TOOL_FLAG_METAL_WEAPON_MAT,
       [](const materialst &x) { return has(x, MATERIAL_FLAG_ITEMS_METAL) && has(x, MATERIAL_FLAG_ITEMS_WEAPON); }},
      {ITEMDEF_TOOL_FLAG_SOFT_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_ITEMS_SOFT); }},
      {ITEMDEF_TOOL_FLAG_WOOD_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_WOOD); }},
      {ITEMDEF_TOOL_FLAG_LEATHER_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_LEATHER); }},
      {ITEMDEF_TOOL_FLAG_SILK_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_SILK); }},
      {ITEMDEF_TOOL_FLAG_THREAD_PLANT_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_THREAD_PLANT); }},
      {ITEMDEF_TOOL_FLAG_GLASS_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_IS_GLASS); }},
      {ITEMDEF_TOOL_FLAG_CERAMIC_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_IS_CERAMIC); }},
      {ITEMDEF_TOOL_FLAG_STONE_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_IS_STONE); }},
      {ITEMDEF_TOOL_FLAG_SHELL_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_SHELL); }},
      {ITEMDEF_TOOL_FLAG_BONE_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_BONE); }},
      {ITEMDEF_TOOL_FLAG_SHEET_MAT, [](const materialst &x) { return has(x, MATERIAL_FLAG_ITEMS_SOFT); }},
  };
  // Separates a tool that names no class from one whose classes all fail. A tool flagged for wood
  // and glass accepts glass at its own row, but refuses a metal, even though hard_or_metal would
  // take it.
  bool any_class = false;
  for (const classt &c : classes) {
    if (!tool.flags.is_set(c.bit)) continue;
    any_class = true;
    if (c.fits(m)) return true;
  }
  return !any_class && hard_or_metal(m);
}

// Works like tool_allows, but each class here rests on a single material flag, so the table stores
// the flag itself. One matching class is enough, and the order of rows doesn't matter.
bool instrument_allows(const itemdef_instrumentst &instrument, const materialst &m)
{
  struct classt {
    int32_t bit;
    material_flag flag;
  };
  static const classt classes[] = {
      {ITEMDEF_INSTRUMENT_FLAG_METAL_MAT, MATERIAL_FLAG_ITEMS_METAL},
      {ITEMDEF_INSTRUMENT_FLAG_STONE_MAT, MATERIAL_FLAG_IS_STONE},
      {ITEMDEF_INSTRUMENT_FLAG_WOOD_MAT, MATERIAL_FLAG_WOOD},
      {ITEMDEF_INSTRUMENT_FLAG_GLASS_MAT, MATERIAL_FLAG_IS_GLASS},
      {ITEMDEF_INSTRUMENT_FLAG_CERAMIC_MAT, MATERIAL_FLAG_IS_CERAMIC},
      {ITEMDEF_INSTRUMENT_FLAG_SHELL_MAT, MATERIAL_FLAG_SHELL},
      {ITEMDEF_INSTRUMENT_FLAG_BONE_MAT, MATERIAL_FLAG_BONE},
  };
  bool any_class = false;
  for (const classt &c : classes) {
    if (!instrument.flags.is_set(c.bit)) continue;
    any_class = true;
    if (has(m, c.flag)) return true;
  }
  return !any_class && hard_or_metal(m);
}

// Finds the definition behind a subtype, or null when the kind has no definition list or the index
// is outside it. The pointer is borrowed from the world's raws. Callers cast it with dynamic_cast,
// which passes null through, so one null check covers both a missing and a mismatched definition.
const itemdefst *subtype_of(int16_t item_type, int16_t item_subtype)
{
  const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(item_type);
  if (!list || item_subtype < 0 || size_t(item_subtype) >= list->size()) return nullptr;
  return (*list)[size_t(item_subtype)];
}

}  // namespace

// Rejects unknown types and undecodable materials first, then applies the rule for the kind. Four
// kinds read their subtype's definition and refuse when there is none; the rest ignore
// item_subtype, so any value will do for them.
bool item_kind_allows_material(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index)
{
  if (item_type < 0 || item_type > LAST_ITEM_TYPE) return false;
  const materialst *material = decode_material(world, mat_type, mat_index);
  // This applies to the default case too: a kind without a material rule still needs a material
  // that decodes.
  if (!material) return false;
  const materialst &m = *material;
  switch (item_type) {
  case ITEM_TYPE_TRAPCOMP: {
    const auto *def = dynamic_cast<const itemdef_trapcompst *>(subtype_of(item_type, item_subtype));
    if (!def) return false;
    const bool metal = def->trapcomp_flags.is_set(ITEMDEF_TRAPCOMP_FLAG_METAL);
    const bool wood = def->trapcomp_flags.is_set(ITEMDEF_TRAPCOMP_FLAG_WOOD);
    // Once either flag is set, only the flagged classes count. With wood alone set, a metal is
    // refused, although the fallback below would accept it.
    if (metal || wood) return (metal && has(m, MATERIAL_FLAG_ITEMS_METAL)) || (wood && has(m, MATERIAL_FLAG_WOOD));
    return hard_or_metal(m);
  }
  case ITEM_TYPE_TOY: {
    const auto *def = dynamic_cast<const itemdef_toyst *>(subtype_of(item_type, item_subtype));
    if (!def) return false;
    // The hard flag narrows the choice: a material with only the metal items flag is refused here,
    // but accepted for a toy without the flag.
    if (def->toy_flags.is_set(ITEMDEF_TOY_FLAG_HARD_MAT)) return has(m, MATERIAL_FLAG_ITEMS_HARD);
    return hard_or_metal(m) || has(m, MATERIAL_FLAG_ITEMS_SOFT);
  }
  case ITEM_TYPE_INSTRUMENT: {
    const auto *def = dynamic_cast<const itemdef_instrumentst *>(subtype_of(item_type, item_subtype));
    return def && instrument_allows(*def, m);
  }
  case ITEM_TYPE_TOOL: {
    const auto *def = dynamic_cast<const itemdef_toolst *>(subtype_of(item_type, item_subtype));
    return def && tool_allows(*def, m);
  }
  // Rings, crowns, figurines and cups keep their shape: hard materials only.
  case ITEM_TYPE_FIGURINE: case ITEM_TYPE_SCEPTER: case ITEM_TYPE_CROWN: case ITEM_TYPE_RING:
  case ITEM_TYPE_EARRING: case ITEM_TYPE_GOBLET:
    return hard_or_metal(m);
  // Amulets and bracelets may also be woven or stitched.
  case ITEM_TYPE_AMULET: case ITEM_TYPE_BRACELET:
    return hard_or_metal(m) || has(m, MATERIAL_FLAG_ITEMS_SOFT);
  // Kinds without a rule above accept every material that decoded, so a new kind that needs a
  // limit must get its own case.
  default: return true;
  }
}
