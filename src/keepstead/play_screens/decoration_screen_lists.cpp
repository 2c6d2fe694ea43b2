// The decoration screen's material, plant, dye colour, tint and mix lists:
// building each from the definitions and the items at hand, and filtering
// and ordering what is shown (rows at hand first, then by name).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text_helpers.h"
#include "defs/color_mixing.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/plant/plant_queries.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/name.h"
#include "history/world_history.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/play_screens/decoration_screen_rows.h"
#include "keepstead/work_order.h"
#include "keepstead/work_order_details.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "render/screen.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Use lists of the world's material tables.
constexpr int32_t DECOR_LEATHER_TABLE = 17, DECOR_PLANT_FIBER_TABLE = 19, DECOR_WOOD_TABLE = 22;

// One row of the requirement test: a bit in one of the three flag words and the material flag that
// bit demands. decor_material_passes reads `word` as 1 or 2 and takes any other value as the third
// word.
struct decor_flag_testst {
  int word;  // 1, 2 or 3
  uint32_t bit;
  int32_t material_flag;  // -1: a plant's material
};

// What a requirement asks and the material flag a candidate must have for
// it; gem and stone are tested last.
constexpr decor_flag_testst DECOR_FLAG_TESTS[] = {
    {1, 0x1000000u, MATERIAL_FLAG_IS_GLASS}, {2, 0x4000u, -1},
    {2, 0x8000u, MATERIAL_FLAG_SILK},        {2, 0x80000000u, MATERIAL_FLAG_YARN},
    {2, 0x10000u, MATERIAL_FLAG_LEATHER},    {2, 0x20000u, MATERIAL_FLAG_BONE},
    {2, 0x40000u, MATERIAL_FLAG_SHELL},      {2, 0x4000000u, MATERIAL_FLAG_TOOTH},
    {2, 0x100000u, MATERIAL_FLAG_HORN},      {2, 0x200000u, MATERIAL_FLAG_PEARL},
    {2, 0x1000000u, MATERIAL_FLAG_SOAP},     {3, 0x100000u, MATERIAL_FLAG_IS_GEM},
    {3, 0x20000u, MATERIAL_FLAG_IS_STONE},
};

// Every table bit set in the requirement must be met, not just one: flags2 of 0x30000 asks leather
// and bone together, so a material with only the leather flag fails. A requirement with none of
// these bits passes every candidate, even one that decodes to null.
bool decor_material_passes(int16_t type, int32_t index, uint32_t f1, uint32_t f2, uint32_t f3)
{
  const materialst *mat = decode_material(world, type, index);
  for (const decor_flag_testst &t : DECOR_FLAG_TESTS) {
    const uint32_t word = t.word == 1 ? f1 : t.word == 2 ? f2 : f3;
    if (!(word & t.bit)) continue;
    if (t.material_flag == -1) {
      // The plant bit looks only at the type range, so it needs no decoded material and the later
      // rows are still tested.
      if (type < MATERIAL_TYPE_PLANT_FIRST || type > MATERIAL_TYPE_PLANT_LAST) return false;
      continue;
    }
    // A material that does not decode is refused only here, once a flag is really asked of it.
    if (!mat || !mat->flags.is_set(t.material_flag)) return false;
  }
  return true;
}

// The boulder list leaves out soils, inorganics without the stone flag and stone barred from stone
// stockpiles. The loop over types 3 to 11 in decor_candidate_materials repeats the last two tests
// for its own materials.
bool decor_boulder_skips_inorganic(const inorganic_rawst &raw)
{
  return raw.flags.is_set(INORGANIC_SOIL) || !raw.material.flags.is_set(MATERIAL_FLAG_IS_STONE) ||
         raw.material.flags.is_set(MATERIAL_FLAG_NO_STONE_STOCKPILE);
}

// An inorganic is named by type 0 and its position in the raws, so empty slots are skipped without
// renumbering those behind them. Only boulders are narrowed; for other item types all loaded
// inorganics go in and the flag tests sort them out.
void decor_add_inorganics(std::vector<material_reference> &out, int16_t item_type)
{
  const auto &inorganics = world.raws.inorganics.inorganics;
  for (size_t i = 0; i < inorganics.size(); ++i) {
    if (!inorganics[i]) continue;
    if (item_type == ITEM_TYPE_BOULDER && decor_boulder_skips_inorganic(*inorganics[i])) continue;
    out.push_back({0, int32_t(i)});
  }
}

// The list's type and index vectors are parallel, so both are read at the same position.
void decor_add_table(std::vector<material_reference> &out, int32_t table)
{
  const material_use_listst &list = world.raws.material_registry.use_lists[table];
  for (int32_t i = 0; i < list.size(); ++i) out.push_back({list.mat_type[size_t(i)], list.mat_index[size_t(i)]});
}

// The materials a requirement could be made of, before its flag tests.
std::vector<material_reference> decor_candidate_materials(const job_item_requirementst &r)
{
  std::vector<material_reference> out;
  const bool plant = (r.flags2 & 0x4000u) != 0;
  // Type 0 with index -1 stands for any inorganic. With the plant bit also set nothing is added,
  // and the empty result sends build_material_list back to the entries.
  if (r.mat_type == 0 && r.mat_index == -1) {
    if (!plant) decor_add_inorganics(out, r.item_type);
  } else if (r.item_type == ITEM_TYPE_WOOD && r.mat_type == -1) {
    decor_add_table(out, DECOR_WOOD_TABLE);
  } else if (r.item_type == ITEM_TYPE_SKIN_TANNED && r.mat_type == -1) {
    decor_add_table(out, DECOR_LEATHER_TABLE);
  } else if ((r.item_type == ITEM_TYPE_THREAD || r.item_type == ITEM_TYPE_CLOTH) && plant) {
    decor_add_table(out, DECOR_PLANT_FIBER_TABLE);
  } else {
    // Without a narrower rule the list takes inorganics, then each creature's and plant's own
    // materials, then a few types that have no index. It is deliberately wide:
    // decor_material_passes cuts it down afterwards.
    decor_add_inorganics(out, r.item_type);
    const auto &creatures = world.raws.creatures.creatures;
    // The type carries the material's place within the creature and the index names the creature:
    // the third material of creature 5 becomes MATERIAL_TYPE_CREATURE_FIRST + 2 with index 5.
    // Plants below are encoded the same way from MATERIAL_TYPE_PLANT_FIRST.
    for (size_t c = 0; c < creatures.size(); ++c)
      if (creatures[c])
        for (size_t j = 0; j < creatures[c]->material.size(); ++j)
          out.push_back({int16_t(MATERIAL_TYPE_CREATURE_FIRST + int32_t(j)), int32_t(c)});
    const auto &plants = world.raws.plants.plants;
    for (size_t p = 0; p < plants.size(); ++p)
      if (plants[p])
        for (size_t j = 0; j < plants[p]->materials.size(); ++j)
          out.push_back({int16_t(MATERIAL_TYPE_PLANT_FIRST + int32_t(j)), int32_t(p)});
    // These types are complete without an index, hence the -1 both when decoding and when adding
    // them.
    for (int16_t m = 3; m <= 11; ++m) {
      if (r.item_type == ITEM_TYPE_BOULDER) {
        const materialst *mat = decode_material(world, m, -1);
        if (!mat || !mat->flags.is_set(MATERIAL_FLAG_IS_STONE) || mat->flags.is_set(MATERIAL_FLAG_NO_STONE_STOCKPILE))
          continue;
      }
      out.push_back({m, -1});
    }
  }
  return out;
}

// Where a list's items are wanted: the workshop, or anywhere for an order.
void decor_place_search(item_match_criteriast &criteria, const decoration_specificationst &s)
{
  // The coordinates are copied as the screen holds them, so they stay at the -30000 default if
  // nothing set them. The criteria's own job value is left alone when the screen has no job.
  criteria.origin_x = s.workshop_x;
  criteria.origin_y = s.workshop_y;
  criteria.origin_z = s.workshop_z;
  if (s.job) criteria.job = s.job;
}

// How much of a requirement's material an item holds: a body's stored
// amount of the first body material asked for, else its measure (bars,
// thread, cloth) or its stack.
int32_t decor_requirement_amount(const itemst &item, uint32_t flags2)
{
  // The first matching bit in table order decides for a body: flags2 of 0x30000 reads slot 3,
  // because 0x10000 stands before 0x20000. The type check is what makes the cast below valid, so a
  // new item type may join it only if it is an item_body_componentst.
  const int16_t type = item.get_type();
  if (type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE) {
    static constexpr struct {
      uint32_t bit;
      int32_t slot;
    } BODY_MATERIALS[] = {{0x1000000u, 7}, {0x8000u, 2},     {0x80000000u, 15}, {0x10000u, 3},
                          {0x20000u, 4},   {0x40000000u, 14}, {0x40000u, 5},    {0x4000000u, 8},
                          {0x100000u, 9},  {0x200000u, 10},   {0x4000u, 1}};
    const auto &body = static_cast<const item_body_componentst &>(item);
    for (const auto &m : BODY_MATERIALS)
      if (flags2 & m.bit) return body.material_amount[m.slot];
  }
  // A body for which no listed bit was asked also ends here. An item with no dimension counts by
  // its stack, so a stack of 5 adds 5.
  return item.get_dimension() > 0 ? item.get_total_dimension() : item.get_stack_size();
}

// The requirement at a position in the job's list, or in the order's cached list when there is no
// job. Null comes back for a missing list or an index out of range, including the -1 of no
// selection. The pointer belongs to that list, so it must not be kept past a change to it.
job_item_requirementst *decor_requirement_at(const decoration_specificationst &s, int32_t at)
{
  const std::vector<job_item_requirementst *> *list = s.job ? &s.job->job_items
                                                    : s.work_order && s.work_order->requirements_cache
                                                        ? &s.work_order->requirements_cache->list
                                                        : nullptr;
  if (!list || at < 0 || size_t(at) >= list->size()) return nullptr;
  return (*list)[size_t(at)];
}

// Inserts before the first shown row that sorts after it: rows at hand
// before rows with none, then by key; equal keys keep build order.
template <typename Less>
size_t decor_insertion_point(size_t shown, Less sorts_before)
{
  // The scan relies on the rows shown so far being in order already, which holds because each
  // filter inserts its rows one by one through this function.
  for (size_t e = 0; e < shown; ++e)
    if (sorts_before(e)) return e;
  return shown;
}

// Counts matter only as none or some, never by size. A new "ash" with 50 goes before an "oak" with
// 3 by name, but an "ash" with 0 goes after it. The comparison is strict, so equal names return
// false and the later row lands behind.
bool decor_ordered_before(int32_t new_count, int32_t old_count, const std::string &new_key, const std::string &old_key)
{
  if (new_count != 0 && old_count == 0) return true;
  if ((new_count != 0) != (old_count != 0)) return false;
  return new_key < old_key;
}

// Works on its own copy, so the caller's text keeps its case. Filters and row names both pass
// through here, which makes the match ignore case.
std::string decor_lower(std::string text)
{
  string_to_lower(text);
  return text;
}

// An index that is negative, past the table or an empty slot gives an empty name, so callers may
// pass -1.
std::string decor_color_name(int32_t color)
{
  const auto &colors = world.raws.descriptors.colors;
  return color >= 0 && size_t(color) < colors.size() && colors[size_t(color)] ? colors[size_t(color)]->name : "";
}

// Usable dye per colour, and usable goods of the order's kind per colour.
void decor_search_dyes(const decoration_specificationst &s, std::vector<int32_t> &dye)
{
  // One slot per colour definition. The callers take their colour count from this vector's size,
  // so it must stay as long as the colour table.
  dye.assign(world.raws.descriptors.colors.size(), 0);
  item_match_criteriast criteria;
  criteria.item_type = ITEM_TYPE_POWDER_MISC;
  criteria.flags1 = 0x10u;
  criteria.candidates = item_type_list_number(ITEM_TYPE_POWDER_MISC);
  decor_place_search(criteria, s);
  std::vector<itemst *> items;
  collect_matching_items(criteria, items);
  // Amounts are added up, not items: two powders of one colour holding 150 each make 300. The
  // criteria can also let through powders that are no dye, and those are dropped here.
  for (const itemst *item : items) {
    if (!item || !item->is_powder_dye()) continue;
    const int32_t c = item->get_powder_dye_color();
    if (c >= 0 && size_t(c) < dye.size()) dye[size_t(c)] += item->get_powder_dye_amount(c);
  }
}

// Needs dye_job_type set beforehand, since that picks the goods: cloth for 191, tanned hides for
// 244 and thread for any other value. Cloth and thread must also reach a minimum dimension.
void decor_search_goods(const decoration_specificationst &s, std::vector<int32_t> &goods)
{
  goods.assign(world.raws.descriptors.colors.size(), 0);
  item_match_criteriast criteria;
  if (s.dye_job_type == 191) {
    criteria.item_type = ITEM_TYPE_CLOTH;
    criteria.min_dimension = 10000;
  } else if (s.dye_job_type == 244) {
    criteria.item_type = ITEM_TYPE_SKIN_TANNED;
  } else {
    criteria.item_type = ITEM_TYPE_THREAD;
    criteria.flags1 = 0x40u;
    criteria.min_dimension = 15000;
  }
  criteria.flags2 = 0x2u;
  criteria.use_flags2 = true;
  criteria.candidates = item_type_list_number(criteria.item_type);
  decor_place_search(criteria, s);
  std::vector<itemst *> items;
  collect_matching_items(criteria, items);
  // Each item counts as one whatever its size, unlike the dyes, whose amounts are summed. Items
  // without a colour in the table are left out.
  for (const itemst *item : items) {
    const int32_t c = item ? item->get_dye_color() : -1;
    if (c >= 0 && size_t(c) < goods.size()) ++goods[size_t(c)];
  }
}

// True when the target is among the colours the blend yields. Unlike decor_raise_blends this does
// not rule out a or b themselves, nor an entry of -1, so the callers skip pairs containing the
// target and should pass a real colour.
bool decor_blend_gives(int32_t a, int32_t b, int32_t target)
{
  color_blend_resultst blend;
  find_mixed_colour_steps(world.raws.descriptors, a, b, blend);
  for (int32_t r : blend.colors)
    if (r == target) return true;
  return false;
}

// For each blend of a and b that is neither of them, best[r] rises to m.
void decor_raise_blends(std::vector<int32_t> &best, int32_t a, int32_t b, int32_t m)
{
  // The result is the best single pair, not a sum over pairs: with best[r] at 4, an m of 6 raises
  // it to 6 and a later 5 leaves it there. The cast in the bounds test also turns away negative
  // colours.
  color_blend_resultst blend;
  find_mixed_colour_steps(world.raws.descriptors, a, b, blend);
  for (int32_t r : blend.colors)
    if (r != -1 && r != a && r != b && size_t(r) < best.size()) best[size_t(r)] = std::max(best[size_t(r)], m);
}

}  // namespace

// Builds the text that filter_materials lower-cases for matching and sorting, so a change of
// wording here also changes the order of the rows and what a typed filter finds.
std::string decoration_material_row_name(int16_t type, int32_t index)
{
  std::string name;
  // A figure's own material is named for the figure, as it goes by now.
  if (type >= 219 && type <= 418) {
    // In this type range the index is a history figure's id. A figure that is not found or has no
    // name adds no possessive, and the material's name stands alone.
    const history_figurest *figure = world.history.find_figure(index);
    if (figure && figure->name.has_name) {
      const namest *shown = &figure->name;
      // An identity the figure currently goes by replaces its own name; if the identity cannot be
      // found, the own name stays.
      if (figure->info && figure->info->current_identity_id != -1)
        if (const identityst *identity = find_identity(figure->info->current_identity_id)) shown = &identity->get_name();
      if (shown->has_name) {
        std::string translated;
        shown->get_translated_name(translated, true, false);
        name += translated;
      }
      name += "'s ";
    }
  }
  const materialst *mat = decode_material(world, type, index);
  // The possessive, if there is one, is kept in front of the fallback text.
  if (!mat) return name + "unknown material";
  if (!mat->prefix.empty()) name += mat->prefix + ' ';
  return name + mat->state_name[MATERIAL_STATE_SOLID];
}

// Takes the plant's position in the raws, not a material index. A position out of range or an
// empty slot gives an empty name.
std::string decoration_plant_name(int32_t plant)
{
  const auto &plants = world.raws.plants.plants;
  return plant >= 0 && size_t(plant) < plants.size() && plants[size_t(plant)] ? plants[size_t(plant)]->name : "";
}

// The helpers above are local to this file; this function and the next make two of them callable
// from outside.
std::string decoration_color_name(int32_t color) { return decor_color_name(color); }

bool decoration_blend_gives(int32_t a, int32_t b, int32_t target) { return decor_blend_gives(a, b, target); }

// Expects selected_param to hold the requirement's index. Items are gathered once with the
// requirement's own criteria, then each candidate material is matched against that same set, which
// avoids a new world search per material. Materials with nothing at hand stay in the list with a
// count of 0.
void decoration_specificationst::build_material_list()
{
  material_types.clear();
  material_indices.clear();
  material_counts.clear();
  material_scroll = 0;
  material_dragging = 0;
  material_filter.clear();
  material_filter_editing = 0;
  all_material_types.clear();
  all_material_indices.clear();
  all_material_counts.clear();
  // A requirement that cannot be found leaves the lists empty, which the check at the end treats
  // like a requirement without candidates.
  if (const job_item_requirementst *chosen = decor_requirement_at(*this, selected_param)) {
    // Once a material was chosen the list still offers what the
    // requirement first asked for, so the choice can be changed.
    const job_item_requirementst asked = requirement_as_first_asked(*chosen);
    const job_item_requirementst *r = &asked;
    item_match_criteriast criteria = requirement_criteria(*r);
    decor_place_search(criteria, *this);
    std::vector<itemst *> items;
    collect_matching_items(criteria, items);
    for (const material_reference &m : decor_candidate_materials(*r)) {
      if (!decor_material_passes(m.type, m.index, r->flags1, r->flags2, r->flags3)) continue;
      // A fresh copy for each candidate, so the material of one never carries over into the test
      // of the next.
      item_match_criteriast exact = criteria;
      exact.mat_type = m.type;
      exact.mat_index = m.index;
      exact.use_mat_index = true;
      int32_t count = 0;
      for (const itemst *item : items)
        if (item && job_item_matches_item(exact, *item)) count += decor_requirement_amount(*item, r->flags2);
      all_material_types.push_back(m.type);
      all_material_indices.push_back(m.index);
      all_material_counts.push_back(count);
    }
  }
  // Tests the full list, not the shown one, so a filter that matches nothing can never close the
  // choice. Clearing both selection fields returns the screen to its entries.
  if (all_material_types.empty()) {
    selected_kind = selected_param = -1;
    return;
  }
  filter_materials();
}

// Rebuilds the shown rows from the all_ vectors, so shortening the filter brings rows back without
// another item search. An empty filter passes every row. The scroll position is left as it is.
void decoration_specificationst::filter_materials()
{
  material_types.clear();
  material_indices.clear();
  material_counts.clear();
  const std::string wanted = decor_lower(material_filter);
  std::vector<std::string> keys;
  for (size_t i = 0; i < all_material_types.size(); ++i) {
    const std::string key = decor_lower(decoration_material_row_name(all_material_types[i], all_material_indices[i]));
    if (!wanted.empty() && key.find(wanted) == std::string::npos) continue;
    const int32_t count = all_material_counts[i];
    // The comparison reads material_counts and the local keys at the same row, so every shown
    // vector and keys must receive each insertion at the same place.
    const size_t at = decor_insertion_point(keys.size(), [&](size_t e) {
      return decor_ordered_before(count, material_counts[e], key, keys[e]);
    });
    keys.insert(keys.begin() + long(at), key);
    material_types.insert(material_types.begin() + long(at), all_material_types[i]);
    material_indices.insert(material_indices.begin() + long(at), all_material_indices[i]);
    material_counts.insert(material_counts.begin() + long(at), count);
  }
}

// Here selected_param is a job type, and each of the five known ones asks for its own plant flag.
// Any other value fits no plant, so the list is empty and the screen goes back to the entries.
void decoration_specificationst::build_plant_list()
{
  plant_material_types.clear();
  plant_indices.clear();
  plant_counts.clear();
  plant_scroll = 0;
  plant_dragging = 0;
  plant_filter.clear();
  plant_filter_editing = 0;
  all_plant_material_types.clear();
  all_plant_indices.clear();
  all_plant_counts.clear();
  item_match_criteriast criteria;
  criteria.item_type = ITEM_TYPE_PLANT;
  criteria.candidates = item_type_list_number(ITEM_TYPE_PLANT);
  decor_place_search(criteria, *this);
  std::vector<itemst *> items;
  collect_matching_items(criteria, items);
  const plant_listst &list = world.raws.plants;
  for (size_t p = 0; p < list.plants.size(); ++p) {
    const plant_rawst *plant = list.plants[p];
    if (!plant) continue;
    bool fits = false;
    switch (selected_param) {
    case 106: fits = plant->flags.is_set(PLANT_MILL); break;
    case 110: fits = plant->flags.is_set(PLANT_THREAD) || plant->flags.is_set(PLANT_HAS_SHRUB_GROWTH_PRODUCT); break;
    case 112: fits = plant->flags.is_set(PLANT_EXTRACT_VIAL); break;
    case 113: fits = plant->flags.is_set(PLANT_EXTRACT_BARREL); break;
    case 149: fits = plant->flags.is_set(PLANT_EXTRACT_STILL_VIAL); break;
    default: break;
    }
    if (!fits) continue;
    int16_t type = -1;
    int32_t index = -1;
    // Items are compared by the material index returned here, while the row stores the plant's
    // position p, because decoration_plant_name looks plants up by position.
    get_listed_material(list, int32_t(p), 0, type, index);
    // Stacks are summed, so stacks of 5 and 3 show as 8. A plant with none at hand is still
    // listed.
    int32_t count = 0;
    for (const itemst *item : items)
      if (item && item->get_mat_index() == index) count += item->get_stack_size();
    all_plant_material_types.push_back(type);
    all_plant_indices.push_back(int32_t(p));
    all_plant_counts.push_back(count);
  }
  if (all_plant_indices.empty()) {
    selected_kind = selected_param = -1;
    return;
  }
  filter_plants();
}

// Works like filter_materials, but matches and sorts on the plant's name alone. The material type
// only travels along, so that a chosen row gives type and plant together.
void decoration_specificationst::filter_plants()
{
  plant_material_types.clear();
  plant_indices.clear();
  plant_counts.clear();
  const std::string wanted = decor_lower(plant_filter);
  std::vector<std::string> keys;
  for (size_t i = 0; i < all_plant_indices.size(); ++i) {
    const std::string key = decor_lower(decoration_plant_name(all_plant_indices[i]));
    if (!wanted.empty() && key.find(wanted) == std::string::npos) continue;
    const int32_t count = all_plant_counts[i];
    const size_t at =
        decor_insertion_point(keys.size(), [&](size_t e) { return decor_ordered_before(count, plant_counts[e], key, keys[e]); });
    keys.insert(keys.begin() + long(at), key);
    plant_material_types.insert(plant_material_types.begin() + long(at), all_plant_material_types[i]);
    plant_indices.insert(plant_indices.begin() + long(at), all_plant_indices[i]);
    plant_counts.insert(plant_counts.begin() + long(at), count);
  }
}

void decoration_specificationst::build_dye_list()
{
  // Must come before the searches, because decor_search_goods reads dye_job_type to know which
  // goods to count.
  dye_job_type = selected_param;
  dye_colors.clear();
  dye_counts.clear();
  dye_is_tint.clear();
  dye_scroll = 0;
  dye_dragging = 0;
  dye_filter_editing = 0;
  // filter_dye_lists, called at the end, chooses its list by this field; with a colour left in it
  // the pairs would be filtered in place of the colours.
  target_color = -1;
  tint_goods_colors.clear();
  tint_dye_colors.clear();
  tint_counts.clear();
  tint_scroll = 0;
  tint_dragging = 0;
  std::vector<int32_t> dye, goods;
  decor_search_dyes(*this, dye);
  decor_search_goods(*this, goods);
  const size_t n = dye.size();
  std::vector<int32_t> tint(n, 0);
  // A tint counts as far as its best pair of goods and dye reaches: 2 cloths in colour i and 150
  // of dye j give at most 2. Blends are worked out only for colours at hand, which spares most of
  // the n by n pairs when stocks are small.
  for (size_t i = 0; i < n; ++i) {
    if (goods[i] == 0) continue;
    for (size_t j = 0; j < n; ++j)
      if (j != i && dye[j] != 0) decor_raise_blends(tint, int32_t(i), int32_t(j), std::min(dye[j], goods[i]));
  }
  all_dye_colors.clear();
  all_dye_counts.clear();
  all_dye_is_tint.clear();
  // Every colour is added once as a dye and once as a tint, so 3 colours make 6 rows. For each of
  // the two kinds a colour passes exactly one of the two `above` calls, so none is lost or
  // doubled.
  auto append = [&](const std::vector<int32_t> &amounts, bool above, uint8_t is_tint) {
    for (size_t c = 0; c < n; ++c)
      if ((amounts[c] > 0) == above) {
        all_dye_colors.push_back(int32_t(c));
        all_dye_counts.push_back(amounts[c]);
        all_dye_is_tint.push_back(is_tint);
      }
  };
  append(dye, true, 0);
  append(dye, false, 0);
  append(tint, true, 1);
  append(tint, false, 1);
  filter_dye_lists();
}

// Fills the shown pairs directly and then copies them to the all_ vectors. Until filter_dye_lists
// next runs, the rows stand in colour index order, with the pairs at hand first. The stocks are
// searched again, since build_dye_list keeps its amounts only locally.
void decoration_specificationst::choose_tint_target(int32_t color)
{
  target_color = color;
  tint_goods_colors.clear();
  tint_dye_colors.clear();
  tint_counts.clear();
  tint_scroll = 0;
  tint_dragging = 0;
  dye_filter_editing = 0;
  dye_filter.clear();
  std::vector<int32_t> dye, goods;
  decor_search_dyes(*this, dye);
  decor_search_goods(*this, goods);
  const int32_t n = int32_t(dye.size());
  // The first pass takes pairs with both goods and dye at hand, the second all the others with a
  // count of 0. Goods of 3 with a dye of 0 are skipped in the first pass and listed in the second.
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t g = 0; g < n; ++g) {
      if (g == color || (pass == 0 && goods[size_t(g)] == 0)) continue;
      for (int32_t d = 0; d < n; ++d) {
        // Goods or dye already in the target colour are no way to make it, and decor_blend_gives
        // does not exclude them itself.
        if (d == color || d == g) continue;
        if (pass == 0 && dye[size_t(d)] == 0) continue;
        // Keeps the second pass from listing a pair the first has already added.
        if (pass == 1 && goods[size_t(g)] >= 1 && dye[size_t(d)] >= 1) continue;
        if (!decor_blend_gives(g, d, color)) continue;
        tint_goods_colors.push_back(g);
        tint_dye_colors.push_back(d);
        tint_counts.push_back(pass == 0 ? std::min(goods[size_t(g)], dye[size_t(d)]) : 0);
      }
    }
  all_tint_goods_colors = tint_goods_colors;
  all_tint_dye_colors = tint_dye_colors;
  all_tint_counts = tint_counts;
  gps.request_redraw(2);
}

// One filter text serves both views, and target_color decides which is rebuilt. The vectors of the
// other view are not touched.
void decoration_specificationst::filter_dye_lists()
{
  const std::string wanted = decor_lower(dye_filter);
  std::vector<std::string> keys;
  if (target_color == -1) {
    dye_colors.clear();
    dye_counts.clear();
    dye_is_tint.clear();
    for (size_t i = 0; i < all_dye_colors.size(); ++i) {
      const std::string key = decor_lower(decor_color_name(all_dye_colors[i]));
      if (!wanted.empty() && key.find(wanted) == std::string::npos) continue;
      const int32_t count = all_dye_counts[i];
      const uint8_t tint = all_dye_is_tint[i];
      // Three keys in turn: at hand before none, dye before tint, then name. A tint "azure" with 4
      // goes behind a dye "red" with 1, yet ahead of any dye with 0.
      const size_t at = decor_insertion_point(keys.size(), [&](size_t e) {
        if (count != 0 && dye_counts[e] == 0) return true;
        if ((count != 0) != (dye_counts[e] != 0)) return false;
        if (!tint && dye_is_tint[e]) return true;
        if (tint != dye_is_tint[e]) return false;
        return key < keys[e];
      });
      keys.insert(keys.begin() + long(at), key);
      dye_colors.insert(dye_colors.begin() + long(at), all_dye_colors[i]);
      dye_counts.insert(dye_counts.begin() + long(at), count);
      dye_is_tint.insert(dye_is_tint.begin() + long(at), tint);
    }
    return;
  }
  tint_goods_colors.clear();
  tint_dye_colors.clear();
  tint_counts.clear();
  for (size_t i = 0; i < all_tint_goods_colors.size(); ++i) {
    // Both names form one key, goods first, so a filter can match either colour or run across the
    // space, as "red blue" does.
    const std::string key = decor_lower(decor_color_name(all_tint_goods_colors[i]) + " " + decor_color_name(all_tint_dye_colors[i]));
    if (!wanted.empty() && key.find(wanted) == std::string::npos) continue;
    const int32_t count = all_tint_counts[i];
    const size_t at =
        decor_insertion_point(keys.size(), [&](size_t e) { return decor_ordered_before(count, tint_counts[e], key, keys[e]); });
    keys.insert(keys.begin() + long(at), key);
    tint_goods_colors.insert(tint_goods_colors.begin() + long(at), all_tint_goods_colors[i]);
    tint_dye_colors.insert(tint_dye_colors.begin() + long(at), all_tint_dye_colors[i]);
    tint_counts.insert(tint_counts.begin() + long(at), count);
  }
}

void decoration_specificationst::build_mix_list()
{
  mix_colors.clear();
  mix_counts.clear();
  mix_scroll = 0;
  mix_dragging = 0;
  mix_filter_editing = 0;
  // Has to be reset before filter_mix_lists runs, which would otherwise filter the pairs and leave
  // the colours empty.
  mix_target_color = -1;
  mix_dyes_a.clear();
  mix_dyes_b.clear();
  mix_pair_counts.clear();
  mix_pair_scroll = 0;
  mix_pair_dragging = 0;
  std::vector<int32_t> dye;
  decor_search_dyes(*this, dye);
  const size_t n = dye.size();
  std::vector<int32_t> mix(n, 0);
  // Starting k after j visits each pair of different dyes once. The scarcer dye sets the pair's
  // amount: 5 of one and 3 of the other give 3.
  for (size_t j = 0; j < n; ++j)
    for (size_t k = j + 1; k < n; ++k)
      if (dye[j] > 0 && dye[k] > 0) decor_raise_blends(mix, int32_t(j), int32_t(k), std::min(dye[j], dye[k]));
  all_mix_colors.clear();
  all_mix_counts.clear();
  const auto &colors = world.raws.descriptors.colors;
  for (int above = 1; above >= 0; --above)
    for (size_t c = 0; c < n; ++c) {
      if ((mix[c] > 0) != (above == 1)) continue;
      // The colour with this token is never offered as the result of a mix. Indexing by c is in
      // range because n is the size of the colour table.
      if (colors[c] && colors[c]->token == "CLEAR") continue;
      all_mix_colors.push_back(int32_t(c));
      all_mix_counts.push_back(mix[c]);
    }
  filter_mix_lists();
}

// The counterpart of choose_tint_target with dyes on both sides. Since either dye can take either
// place, only pairs with a below b are listed.
void decoration_specificationst::choose_mix_target(int32_t color)
{
  mix_target_color = color;
  mix_dyes_a.clear();
  mix_dyes_b.clear();
  mix_pair_counts.clear();
  mix_pair_scroll = 0;
  mix_pair_dragging = 0;
  mix_filter_editing = 0;
  mix_filter.clear();
  std::vector<int32_t> dye;
  decor_search_dyes(*this, dye);
  const int32_t n = int32_t(dye.size());
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t a = 0; a + 1 < n; ++a) {
      if (a == color) continue;
      for (int32_t b = a + 1; b < n; ++b) {
        if (b == color) continue;
        const bool both = dye[size_t(a)] >= 1 && dye[size_t(b)] >= 1;
        // Sends each pair to exactly one pass: amounts of 5 and 3 go in the first with a count of
        // 3, amounts of 5 and 0 in the second with 0. It stands before the blend test so that no
        // pair is blended twice.
        if (both != (pass == 0)) continue;
        if (!decor_blend_gives(a, b, color)) continue;
        mix_dyes_a.push_back(a);
        mix_dyes_b.push_back(b);
        mix_pair_counts.push_back(pass == 0 ? std::min(dye[size_t(a)], dye[size_t(b)]) : 0);
      }
    }
  // The full copy must be taken here, because filter_mix_lists clears the shown vectors and
  // refills them from it.
  all_mix_dyes_a = mix_dyes_a;
  all_mix_dyes_b = mix_dyes_b;
  all_mix_pair_counts = mix_pair_counts;
  gps.request_redraw(2);
}

// Filters the colours while no target is chosen and the dye pairs afterwards, always starting from
// the all_ vectors.
void decoration_specificationst::filter_mix_lists()
{
  const std::string wanted = decor_lower(mix_filter);
  std::vector<std::string> keys;
  if (mix_target_color == -1) {
    mix_colors.clear();
    mix_counts.clear();
    for (size_t i = 0; i < all_mix_colors.size(); ++i) {
      const std::string key = decor_lower(decor_color_name(all_mix_colors[i]));
      if (!wanted.empty() && key.find(wanted) == std::string::npos) continue;
      const int32_t count = all_mix_counts[i];
      const size_t at =
          decor_insertion_point(keys.size(), [&](size_t e) { return decor_ordered_before(count, mix_counts[e], key, keys[e]); });
      keys.insert(keys.begin() + long(at), key);
      mix_colors.insert(mix_colors.begin() + long(at), all_mix_colors[i]);
      mix_counts.insert(mix_counts.begin() + long(at), count);
    }
    return;
  }
  mix_dyes_a.clear();
  mix_dyes_b.clear();
  mix_pair_counts.clear();
  for (size_t i = 0; i < all_mix_dyes_a.size(); ++i) {
    // The dye with the lower colour index comes first in the key, so a filter naming both colours
    // has to follow that order.
    const std::string key = decor_lower(decor_color_name(all_mix_dyes_a[i]) + " " + decor_color_name(all_mix_dyes_b[i]));
    if (!wanted.empty() && key.find(wanted) == std::string::npos) continue;
    const int32_t count = all_mix_pair_counts[i];
    const size_t at = decor_insertion_point(keys.size(),
                                      [&](size_t e) { return decor_ordered_before(count, mix_pair_counts[e], key, keys[e]); });
    keys.insert(keys.begin() + long(at), key);
    mix_dyes_a.insert(mix_dyes_a.begin() + long(at), all_mix_dyes_a[i]);
    mix_dyes_b.insert(mix_dyes_b.begin() + long(at), all_mix_dyes_b[i]);
    mix_pair_counts.insert(mix_pair_counts.begin() + long(at), count);
  }
}
