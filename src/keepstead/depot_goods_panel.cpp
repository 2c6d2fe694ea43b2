/*
 * Lets the player choose which goods go to a trade depot, and applies the choice when the panel
 * closes. Opening floods walking distances from the depot, then builds one entry for each item
 * held there, on its way or reachable. Picking a category derives its kinds and a sorted list of
 * shown entries, and the input code walks that list in the same steps that the layout counted.
 * Clicks only flip an entry's state; closing turns the flipped states into jobs, cancelled jobs or
 * cleared flags. The shown list borrows pointers from the entry list, so the two must be rebuilt
 * or cleared together.
 */
#include "keepstead/depot_goods_panel.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "keepstead/game.h"
#include "keepstead/item_list_bars.h"
#include "keepstead/item_type_filter.h"
#include "keepstead/main_input.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "world/map_access.h"
#include "world/flood_search.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int16_t GOODS_BRING_JOB = 15;
constexpr int32_t DEPOT_PANEL_LEAVE_SOUND = 9002;
// Negative, so a caller can drop unreached items with a test for a distance below zero.
constexpr int32_t UNREACHED = -30000;
constexpr int32_t GOODS_BROKER_RESPONSIBILITY = 5;
// Flag bits that keep an item from being goods: claimed, removed, in a
// building, remains, rotten, web, built in, encased, merchants', owned,
// forbidden, dumped, burning, melted.
constexpr uint32_t NOT_GOODS = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 10) |
                               (1u << 11) | (1u << 15) | (1u << 16) | (1u << 19) | (1u << 21) | (1u << 22) |
                               (1u << 23);
constexpr uint32_t GOODS_UNSEEN_FLAG = 1u << 17;

// Walking distances from the depot's centre, read right after the flood.
struct depot_distancest {
  // The stamp value the flood started from; a tile's distance is its stamp less this.
  int32_t generation = 0;
  bool flooded = false;
  int32_t at(int16_t x, int16_t y, int16_t z) const {
    if (!flooded || x == -30000 || !world.get_map_block(x, y, z)) return UNREACHED;
    // With generation 5000, a stamp of 5012 means 12 steps, while 4990 is left from before this
    // flood and counts as unreached. The stamps live in the map, so another flood would spoil
    // later reads.
    const int32_t stamp = int32_t(map_get_tile_stamp(world, x, y, z));
    return stamp >= generation ? stamp - generation : UNREACHED;
  }
};

depot_distancest flood_depot_distances(const building_tradedepotst &depot) {
  depot_distancest d;
  // A depot without a centre or a loaded block gives an unflooded result, for which every distance
  // is UNREACHED.
  if (depot.centerx == -30000 || !world.get_map_block(int16_t(depot.centerx), int16_t(depot.centery), int16_t(depot.z)))
    return d;
  flood_search(world, map_posst{int16_t(depot.centerx), int16_t(depot.centery), int16_t(depot.z)}, INT16_MAX,
               MOVE_THROUGH_DOORS | MOVE_IN_WATER, 0);
  d.generation = world.tile_stamp_generation;
  d.flooded = true;
  return d;
}

int32_t distance_of(const depot_distancest &d, const itemst &item) {
  // The preset -30000 makes an item that reports no position come out as unreached.
  int16_t x = -30000, y = -30000, z = -30000;
  item.get_map_position(x, y, z);
  return d.at(x, y, z);
}

void add_kind(goods_kindsst &kinds, const itemst &item) {
  const int16_t type = item.get_type(), subtype = item.get_subtype(), mat_type = item.get_mat_type();
  const int32_t mat_index = item.get_mat_index();
  // The five lists run in parallel, one index for one kind. Counts add up stack sizes, not items:
  // stacks of 5 and 3 of the same kind give one kind with count 8.
  for (size_t k = 0; k < kinds.type.size(); ++k)
    if (kinds.type[k] == type && kinds.subtype[k] == subtype && kinds.mat_type[k] == mat_type &&
        kinds.mat_index[k] == mat_index) {
      kinds.count[k] += item.get_stack_size();
      return;
    }
  kinds.type.push_back(type);
  kinds.subtype.push_back(subtype);
  kinds.mat_type.push_back(mat_type);
  kinds.mat_index.push_back(mat_index);
  kinds.count.push_back(item.get_stack_size());
}

// Makes an entry that the panel's entry list owns until clear_goods_entries. The starting state is
// 3 for goods lying in the depot, 2 for goods being brought and 0 for the rest.
goods_entryst *add_entry(building_items_panelst &panel, itemst &item, int8_t state, int32_t distance) {
  auto *entry = new goods_entryst();
  entry->item = &item;
  entry->state = state;
  entry->distance = distance;
  entry->value = item.get_value_with_contents(nullptr);
  entry->mandated = item.is_export_banned();
  panel.entries.push_back(entry);
  add_kind(panel.goods_kinds, item);
  return entry;
}


// Does not compare the item type, because the kind lists hold just the selected category; pass
// items of that category only. Gives -1 when no kind fits.
int32_t kind_of(const building_items_panelst &panel, const itemst &item) {
  for (size_t k = 0; k < panel.kind_subtype.size(); ++k)
    if (panel.kind_subtype[k] == item.get_subtype() && panel.kind_material_type[k] == item.get_mat_type() &&
        panel.kind_material_index[k] == item.get_mat_index())
      return int32_t(k);
  return -1;
}

// Direct contents only: what lies inside a contained item is not followed.
std::vector<itemst *> contents_of(const itemst &item) {
  std::vector<itemst *> inside;
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *content = ref->get_item()) inside.push_back(content);
  return inside;
}

// States 1, 2 and 3 count as chosen for the depot; 0, -1 and -2 as not chosen.
bool entry_marked(const goods_entryst &entry) { return entry.state >= 1; }
// Pairs each starting state with its opposite: 0 with 1, 2 with -1 and 3 with -2. A second flip
// restores the first state, so closing can tell a real change from one that was taken back.
void flip(goods_entryst &entry) { entry.state = int8_t(1 - entry.state); }

// The broker's appraisal: the sort by value is offered only with a broker.
int32_t appraisal_level() {
  const historical_entityst *government = get_entity_by_id(world.entities, plotinfo.group_id);
  return government && !government->assignments_by_responsibility[GOODS_BROKER_RESPONSIBILITY].empty() ? 1 : 0;
}

void release_from_stockpile(itemst &item) { item.remove_general_refs_of_kind(GENERAL_REF_BUILDING_HOLDER); }

bool depot_holds(const building_tradedepotst &depot, const itemst &item) {
  // Held items with another use_mode do not count as goods, here or when the panel opens.
  for (const building_itemst *held : depot.contained_items)
    if (held && held->item == &item && held->use_mode == 0) return true;
  return false;
}

// Carries out a fresh mark. Goods the depot already holds just get their building flag; others get
// a bring job, unless they have no position or stand in another walk group than the depot's
// centre, in which case no job is made.
void bring_to_depot(building_tradedepotst &depot, itemst &item) {
  const int16_t type = item.get_type();
  if (type == ITEM_TYPE_BIN || type == ITEM_TYPE_BARREL || type == ITEM_TYPE_TOOL) release_from_stockpile(item);
  if (auto *pet = dynamic_cast<item_petst *>(&item)) pet->pet_owner = -1;
  if (depot_holds(depot, item)) {
    item.flags |= ITEM_FLAG_IN_BUILDING;
    return;
  }
  int16_t x = -30000, y = -30000, z = -30000;
  item.get_map_position(x, y, z);
  if (x == -30000) return;
  if (depot.centerx != -30000 &&
      get_walk_group(world, x, y, z) !=
          get_walk_group(world, int16_t(depot.centerx), int16_t(depot.centery), int16_t(depot.z)))
    return;
  jobst *job = new_job();
  job->job_type = GOODS_BRING_JOB;
  job->pos.x = int16_t(depot.centerx);
  job->pos.y = int16_t(depot.centery);
  job->pos.z = int16_t(depot.z);
  job->add_item(&item, 2, -1, -1);
  // The job and the depot point at each other: the job through this reference, the depot through
  // its job list.
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, depot.id);
  depot.jobs.push_back(job);
  make_item_requirements(*job);
}

void cancel_bringing(building_tradedepotst &depot, const itemst &item) {
  for (size_t i = 0; i < depot.jobs.size(); ++i) {
    jobst *job = depot.jobs[i];
    if (!job || job->job_type != GOODS_BRING_JOB) continue;
    // Returns after a single deletion, so neither the index nor the deleted job is used again.
    if (job->items.empty() || (job->items[0] && job->items[0]->item == &item)) {
      delete_job(job);
      return;
    }
  }
}

}  // namespace

// All five lists must be cleared together, or their shared index would no longer describe one
// kind.
void goods_kindsst::clear() {
  type.clear();
  subtype.clear();
  mat_type.clear();
  mat_index.clear();
  count.clear();
}

building_items_panelst::~building_items_panelst() { clear_goods_entries(entries); }

// Decides by flags first, then by type. With allow_loose, items inside containers pass the first
// test, and so do loose types such as seeds, drinks and powders, which are otherwise refused.
bool item_is_movable_goods(const itemst &item, bool allow_loose) {
  if ((item.flags & ITEM_FLAG_IN_CONTAINER) && !allow_loose) return false;
  if (item.flags & NOT_GOODS) return false;
  const int16_t type = item.get_type();
  switch (type) {
    case ITEM_TYPE_REMAINS:
    case ITEM_TYPE_ROCK:
    case ITEM_TYPE_ORTHOPEDIC_CAST:
    case ITEM_TYPE_BRANCH: return false;
    case ITEM_TYPE_VERMIN:
    case ITEM_TYPE_PET:
    case ITEM_TYPE_SEEDS:
    case ITEM_TYPE_PLANT_GROWTH:
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_POWDER_MISC:
    case ITEM_TYPE_LIQUID_MISC:
    case ITEM_TYPE_GLOB: return allow_loose;
    case ITEM_TYPE_CORPSE:
    case ITEM_TYPE_CORPSEPIECE: {
      const auto *body = dynamic_cast<const item_body_componentst *>(&item);
      const uint32_t corpse = body ? body->corpse_flags : 0;
      // Bits 0, 11 and 12 rule a corpse out; after that it needs at least one of bits 2 to 10, 14
      // or 15. So 0x4 passes, 0x804 fails on bit 11, and 0x2 fails for want of a needed bit. An
      // item that fails the cast has no bits and is refused.
      if (corpse & ((1u << 0) | (1u << 11) | (1u << 12))) return false;
      return (corpse & (0x7FCu | (1u << 14) | (1u << 15))) != 0;
    }
    // Other types pass up to id 92; higher ids are refused.
    default: return type <= 92;
  }
}

// Deletes the entries, not the items they point to. Pointers kept in shown_entries are dead
// afterwards, so the callers clear or rebuild that list.
void clear_goods_entries(std::vector<goods_entryst *> &entries) {
  for (goods_entryst *entry : entries) delete entry;
  entries.clear();
}

// Resets the panel's sort, search and scroll settings but keeps the category from last time; if no
// goods of that category exist now, the right-hand list is empty.
void open_depot_goods_panel(building_items_panelst &panel, building_tradedepotst &depot) {
  close_all_panels(0);
  game.main_interface.view_sheet.open = false;
  panel.open = 1;
  panel.sort_by_distance = true;
  panel.group_by_state = true;
  panel.hide_mandated = false;
  panel.depot = &depot;
  const depot_distancest distances = flood_depot_distances(depot);
  panel.category_scroll = panel.row_scroll = 0;
  panel.category_drag = panel.row_drag = false;
  panel.search_entry_active = false;
  panel.search_text.clear();
  clear_goods_entries(panel.entries);
  panel.goods_kinds.clear();
  for (const building_itemst *held : depot.contained_items) {
    if (!held || !held->item || held->use_mode != 0) continue;
    itemst &item = *held->item;
    // Merchants' and forbidden goods lying in the depot are not offered.
    if ((item.flags & ITEM_FLAG_IN_BUILDING) && !(item.flags & (ITEM_FLAG_TRADER | ITEM_FLAG_FORBID)))
      add_entry(panel, item, 3, 0);
  }
  for (size_t i = depot.jobs.size(); i-- > 0;) {
    jobst *job = depot.jobs[i];
    if (!job || job->job_type != GOODS_BRING_JOB) continue;
    if (job->items.empty() || !job->items[0] || !job->items[0]->item) {
      delete_job(job);  // a bring job that lost its item
      break;
    }
    itemst &item = *job->items[0]->item;
    // Goods already being brought are listed even when the flood did not reach them, unlike the
    // loose goods below.
    add_entry(panel, item, 2, distance_of(distances, item));
  }
  for (itemst *item : world.items.play_items) {
    if (!item || (item->flags & GOODS_UNSEEN_FLAG) || item->is_hidden_from_player()) continue;
    // The in-building bit fails this test, so goods listed above as lying in the depot do not
    // appear twice.
    if (!item_is_movable_goods(*item, false)) continue;
    const int32_t distance = distance_of(distances, *item);
    if (distance < 0) continue;
    goods_entryst *entry = add_entry(panel, *item, 0, distance);
    if (item->flags & ITEM_FLAG_HAS_CONTENTS) entry->contained_count = int32_t(contents_of(*item).size());
  }
  panel.all_categories.clear();
  std::vector<std::string> names;
  for (int16_t type : panel.goods_kinds.type) {
    if (std::find(panel.all_categories.begin(), panel.all_categories.end(), type) != panel.all_categories.end())
      continue;
    const std::string name = lower_item_type_name(type);
    // The names and the categories are inserted at the same index, which keeps them in step and
    // sorted by name: "boulder" goes to index 1 between "bin" and "cloth".
    const size_t at = size_t(std::upper_bound(names.begin(), names.end(), name) - names.begin());
    names.insert(names.begin() + std::ptrdiff_t(at), name);
    panel.all_categories.insert(panel.all_categories.begin() + std::ptrdiff_t(at), type);
  }
  filter_goods_categories(panel);
  select_goods_category(panel);
}

// Narrows the categories by the search text and the banned-goods switch. It leaves the selected
// category and the shown entries alone, so a caller that changes the switch must also call
// select_goods_category.
void filter_goods_categories(building_items_panelst &panel) {
  panel.categories = item_types_matching(panel.all_categories, panel.search_text);
  if (!panel.hide_mandated) return;
  // With banned goods hidden, a category of nothing but banned goods goes too.
  const auto present = [&](int16_t type) {
    for (const goods_entryst *entry : panel.entries)
      if (entry->item && entry->item->get_type() == type && !entry->mandated) return true;
    return false;
  };
  panel.categories.erase(std::remove_if(panel.categories.begin(), panel.categories.end(),
                                        [&](int16_t type) { return !present(type); }),
                         panel.categories.end());
}

// Rebuilds everything that depends on the category, the sort or the banned-goods switch. Kinds are
// folded up again and the list returns to the top, while an entry's own expanded flag survives
// because it lives in the entry.
void select_goods_category(building_items_panelst &panel) {
  panel.kind_subtype.clear();
  panel.kind_material_type.clear();
  panel.kind_material_index.clear();
  panel.kind_count.clear();
  const goods_kindsst &kinds = panel.goods_kinds;
  for (size_t k = 0; k < kinds.type.size(); ++k)
    if (kinds.type[k] == panel.category) {
      panel.kind_subtype.push_back(kinds.subtype[k]);
      panel.kind_material_type.push_back(kinds.mat_type[k]);
      panel.kind_material_index.push_back(kinds.mat_index[k]);
      panel.kind_count.push_back(kinds.count[k]);
    }
  panel.kind_expanded.assign(panel.kind_subtype.size(), false);
  panel.kind_matching.assign(panel.kind_subtype.size(), true);
  panel.shown_entries.clear();
  for (goods_entryst *entry : panel.entries) {
    if (!entry->item || entry->item->get_type() != panel.category) continue;
    if (entry->mandated && panel.hide_mandated) continue;
    // The sort puts large keys first, so distance is negated to bring near goods to the top. The
    // state then outweighs it: a loose item 12 steps away gets -12, one being brought from 40
    // steps gets 200000000 - 40 = 199999960.
    entry->sort_key = panel.sort_by_distance ? -entry->distance : entry->value;
    if (panel.group_by_state) entry->sort_key += int32_t(entry->state) * 100000000;
    panel.shown_entries.push_back(entry);
  }
  std::stable_sort(panel.shown_entries.begin(), panel.shown_entries.end(), [](const goods_entryst *a, const goods_entryst *b) {
    if (a->sort_key != b->sort_key) return a->sort_key > b->sort_key;
    // Equal keys fall back to the item id, so the order does not depend on how the entries were
    // gathered.
    return a->item->id < b->item->id;
  });
  panel.row_scroll = 0;
  panel.row_drag = false;
  refresh_goods_choice_flags(panel);
  layout_goods_rows(panel);
}

// Counts the list's height in grid rows, three to a line, for the scroll bar. An unfolded kind
// with two entries, one of them expanded over four contents, takes 3 + 6 + 12 = 21. Run it again
// after any fold or unfold.
void layout_goods_rows(building_items_panelst &panel) {
  int32_t rows = 0;
  for (size_t k = 0; k < panel.kind_subtype.size(); ++k) {
    if (!panel.kind_matching[k]) continue;
    rows += 3;
    if (!panel.kind_expanded[k]) continue;
    for (const goods_entryst *entry : panel.shown_entries) {
      if (kind_of(panel, *entry->item) != int32_t(k)) continue;
      rows += 3;
      if (entry->expanded) rows += 3 * int32_t(contents_of(*entry->item).size());
    }
  }
  panel.row_count = rows;
}

void refresh_goods_choice_flags(building_items_panelst &panel) {
  // 1 means that no shown entry of the kind is unmarked, 2 that at least one is. A kind whose
  // entries are all hidden as banned stays at 1.
  panel.kind_choice.assign(panel.kind_subtype.size(), 1);
  for (const goods_entryst *entry : panel.shown_entries) {
    const int32_t k = kind_of(panel, *entry->item);
    if (k >= 0 && !entry_marked(*entry)) panel.kind_choice[size_t(k)] = 2;
  }
}

// Applies the choices, then frees the entries. States 0, 2 and 3 are starting states and need no
// work. A second call changes no goods, because the panel is no longer open.
void close_building_items_panel(building_items_panelst &panel) {
  if (panel.open && panel.depot) {
    building_tradedepotst &depot = *panel.depot;
    for (goods_entryst *entry : panel.entries) {
      if (!entry || !entry->item) continue;
      if (entry->state == 1) bring_to_depot(depot, *entry->item);
      else if (entry->state == -2) entry->item->flags &= ~ITEM_FLAG_IN_BUILDING;
      else if (entry->state == -1) cancel_bringing(depot, *entry->item);
    }
  }
  panel.open = 0;
  clear_goods_entries(panel.entries);
  panel.shown_entries.clear();
  panel.goods_kinds.clear();
}

int32_t goods_entry_kind(const building_items_panelst &panel, const itemst &item) { return kind_of(panel, item); }
std::vector<itemst *> goods_contents(const itemst &item) { return contents_of(item); }
int32_t goods_appraisal_level() { return appraisal_level(); }

namespace {

item_list_barsst goods_lists(building_items_panelst &panel, int32_t grid_rows) {
  // Categories are counted as entries but the goods as grid rows, since an expanded entry takes
  // more than one line.
  return item_list_bars(grid_rows, panel.category_scroll, panel.category_drag, int32_t(panel.categories.size()),
                        panel.row_scroll, panel.row_drag, panel.row_count);
}

}  // namespace

void follow_depot_goods_panel_drag(const main_input_framest &frame) {
  building_items_panelst &panel = game.main_interface.building_items_panel;
  if (!panel.category_drag && !panel.row_drag) return;
  item_list_barsst lists = goods_lists(panel, frame.grid_rows);
  follow_item_list_drag(lists);
}

// Handles the panel in a fixed order: scroll keys, a running drag, left clicks from the bars
// inward to the rows, then leaving. The click rectangles are all measured from the few edges
// worked out at the top.
main_input_result depot_goods_panel_input(main_input_framest &frame, ui_key_set &keys) {
  building_items_panelst &panel = game.main_interface.building_items_panel;
  const int32_t P0 = frame.left_col + 4, P1 = frame.right_col - 28, H = frame.grid_rows;
  // S splits off the left third for the categories: P0 = 4 and P1 = 123 give S = 44. W is the last
  // list row: with N = 10 the rows 6 to 35 hold ten lines of three.
  const int32_t S = P0 + (P1 - P0 + 1) / 3, N = item_list_page(H), W = 3 * N + 5;
  const int32_t col = frame.mouse_col, row = frame.mouse_row;
  const int32_t count = int32_t(panel.categories.size());
  item_list_barsst lists = goods_lists(panel, H);
  list_scrollst &categories = lists.categories, &rows = lists.rows;
  // A list that scrolls gives up two more columns on its right for the bar.
  const int32_t T = categories.scrolls() ? S - 4 : S - 2;
  const int32_t G = S + 2, E = rows.scrolls() ? P1 - 4 : P1 - 2;
  const bool on_grid = enabler.mouse_in_grid;
  if (on_grid && row >= 4 && row <= H - 4) {
    // Keys scroll the half under the mouse, so the two lists do not move together.
    if (categories.scrolls() && col >= P0 && col <= S - 1 && categories.feed_keys(keys)) return MAIN_INPUT_DONE;
    if (rows.scrolls() && col >= S + 1 && col <= P1 && rows.feed_keys(keys)) return MAIN_INPUT_DONE;
  }
  // While a bar is dragged nothing else is tested, so the mouse can pass over rows without marking
  // them.
  if (panel.category_drag || panel.row_drag) {
    follow_item_list_drag(lists);
    return swallow_panel_clicks(frame, P0, P1, 4, H - 4);
  }
  const bool clicked = on_grid && enabler.mouse_left_click;
  if (clicked) {
    // Used up before any test, so a click on an empty spot goes no further; the local copy still
    // tells the end of the function that there was one.
    enabler.mouse_left_click = false;
    // The goods list shows one line less than the categories because the header takes rows 6 to 8.
    // With N = 10 and 60 rows the scroll may reach 60 - 27 = 33, so after folding a scroll of 40
    // is pulled back to 33.
    const auto limit_rows = [&] { panel.row_scroll = std::min(panel.row_scroll, std::max(0, panel.row_count - 3 * (N - 1))); };
    if (categories.scrolls() && col >= T + 1 && col <= T + 2 && row >= 6 && row <= W) {
      panel.category_drag = panel.row_drag = false;
      categories.click(row);
      return MAIN_INPUT_DONE;
    }
    if (rows.scrolls() && col >= E + 1 && col <= E + 2 && row >= 9 && row <= W) {
      panel.category_drag = panel.row_drag = false;
      rows.click(row);
      return MAIN_INPUT_DONE;
    }
    const int32_t first = categories.clamped();
    for (int32_t k = 0; k < N && first + k < count; ++k)
      if (col >= P0 + 2 && col <= T && row >= 6 + 3 * k && row <= 8 + 3 * k) {
        panel.category = panel.categories[size_t(first + k)];
        select_goods_category(panel);
        return MAIN_INPUT_DONE;
      }
    const bool header = row >= 6 && row <= 8;
    if (header && col >= E - 18 && col <= E - 15) {
      panel.hide_mandated = !panel.hide_mandated;
      // The categories come first, since hiding banned goods can empty some of them; then the
      // shown goods are rebuilt.
      filter_goods_categories(panel);
      select_goods_category(panel);
      return MAIN_INPUT_DONE;
    }
    if (header && appraisal_level() > 0 && col >= E - 14 && col <= E - 7) {
      const bool by_distance = col <= E - 11;
      // Choosing the sort already in use does nothing, which spares the folds and the scroll
      // position from the reset in select_goods_category.
      if (panel.sort_by_distance != by_distance) {
        panel.sort_by_distance = by_distance;
        select_goods_category(panel);
      }
      return MAIN_INPUT_DONE;
    }
    if (header && col >= E - 5 && col <= E - 2) {
      // The first pass must finish before anything is flipped, since flips change what it
      // measures. If all shown goods are marked, the button unmarks them all; otherwise it marks
      // just the unmarked ones: states 1, 0, 3 become 1, 1, 3.
      bool none_unmarked = true;
      for (goods_entryst *entry : panel.shown_entries) {
        const int32_t k = kind_of(panel, *entry->item);
        if (k >= 0 && panel.kind_matching[size_t(k)] && !entry_marked(*entry)) none_unmarked = false;
      }
      for (goods_entryst *entry : panel.shown_entries) {
        const int32_t k = kind_of(panel, *entry->item);
        if (k >= 0 && panel.kind_matching[size_t(k)] && entry_marked(*entry) == none_unmarked) flip(*entry);
      }
      refresh_goods_choice_flags(panel);
      return MAIN_INPUT_DONE;
    }
    if (header && col >= G && col <= E - 20) {
      panel.search_entry_active = !panel.search_entry_active;
      return MAIN_INPUT_DONE;
    }
    // From here y is the top row of the current line, advanced exactly as layout_goods_rows
    // counts. If the two ever differ, clicks land on the wrong goods.
    int32_t y = 9 - panel.row_scroll;
    // A line takes icon and entry clicks only when its first two rows are inside the list: with W
    // = 35 a top of 34 will do, 35 will not.
    const auto live = [&](int32_t top) { return top >= 9 && top + 1 <= W; };
    for (size_t k = 0; k < panel.kind_subtype.size() && y <= W; ++k) {
      if (!panel.kind_matching[k]) continue;
      if (row >= y && row <= y + 2 && row >= 9 && row <= W) {
        if (col >= E - 4 && col <= E - 2 && live(y)) {
          // The same rule as the header button, for one kind: a fully marked kind is unmarked, any
          // other has its unmarked entries marked. It relies on kind_choice being fresh, hence the
          // refresh after every flip.
          const bool all = panel.kind_choice[k] == 1;
          for (goods_entryst *entry : panel.shown_entries)
            if (kind_of(panel, *entry->item) == int32_t(k) && (all || !entry_marked(*entry))) flip(*entry);
          refresh_goods_choice_flags(panel);
          return MAIN_INPUT_DONE;
        }
        // Reached also from the icon's columns when the line is cut off at an edge, so such a
        // click folds or unfolds the kind.
        if (col >= G && col <= E) {
          panel.kind_expanded[k] = !panel.kind_expanded[k];
          layout_goods_rows(panel);
          limit_rows();
          return MAIN_INPUT_DONE;
        }
      }
      y += 3;
      if (!panel.kind_expanded[k]) continue;
      for (goods_entryst *entry : panel.shown_entries) {
        if (kind_of(panel, *entry->item) != int32_t(k)) continue;
        // With y past W the outer loop's condition fails as well, so this ends the whole walk.
        if (y > W) break;
        if (row >= y && row <= y + 2 && row >= 9 && row <= W && live(y)) {
          if (col >= E - 7 && col <= E - 5) return MAIN_INPUT_DONE;  // the second icon does nothing
          // A bin line has two jobs, so marking is limited to its icon and the name part shows or
          // hides the contents. For other goods the rest of the line marks the item.
          const bool bin = entry->item->get_type() == ITEM_TYPE_BIN;
          if (bin && col >= E - 4 && col <= E - 2) {
            flip(*entry);
            refresh_goods_choice_flags(panel);
            return MAIN_INPUT_DONE;
          }
          if (bin && col >= G && col <= E - 12) {
            entry->expanded = !entry->expanded;
            layout_goods_rows(panel);
            limit_rows();
            return MAIN_INPUT_DONE;
          }
          if (!bin && col >= G && col <= E) {
            flip(*entry);
            refresh_goods_choice_flags(panel);
            return MAIN_INPUT_DONE;
          }
        }
        y += 3;
        // The rows of the contents must still be stepped over, or the lines below them would be
        // matched too high.
        if (entry->expanded) y += 3 * int32_t(contents_of(*entry->item).size());  // contents take no clicks
      }
    }
  }
  // A left click that hit nothing is only swallowed: it never leaves.
  if (!clicked && frame.leave_pressed(keys)) {
    dispatchSoundEvent(DEPOT_PANEL_LEAVE_SOUND);
    enabler.mouse_right_click = false;
    keys.clear();
    // Leaving is what carries out the marks; until this call no job or item flag has changed.
    close_building_items_panel(panel);
    gps.request_redraw(2);
    return MAIN_INPUT_DONE;
  }
  // What no test above took ends here, with the panel's own area as the bounds.
  return swallow_panel_clicks(frame, P0, P1, 4, H - 4);
}
