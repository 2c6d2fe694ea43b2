// The unit sheet's list tabs: Items, Skills, Rooms, Labor, Relations, Groups
// and Military, and the text tabs Health, Thoughts and Personality.
#include <algorithm>
#include <climits>
#include <string>

#include "core/id_vector.h"

#include "core/game_mode.h"
#include "defs/converters/skill_words.h"
#include "defs/creature_flags.h"
#include "keepstead/building_icons.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/room_quality.h"
#include "keepstead/squad.h"
#include "keepstead/sheet_render.h"
#include "keepstead/unit_sheet.h"
#include "keepstead/unit_sheet_words.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "render/creature_textures.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "units/spatter.h"
#include "history/art_forms.h"
#include "history/entity.h"
#include "history/histfig_links.h"
#include "history/position_site_suffix.h"
#include "history/occupation.h"
#include "history/world_site.h"
#include "defs/converters/kinship_words.h"
#include "units/profession_names.h"
#include "units/unit.h"
#include "worldgen/world_data.h"
#include "units/unit_contaminants.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// The building sheet's clear-worker button, second of its icons.
constexpr int32_t CLEAR_WORKER = TS_BUILDING_SHEET_BUTTON + 12;
// The carried items' clothing mark, second of the inventory marks.
constexpr int32_t INVENTORY_CLOTHING = TS_INVENTORY_ASSIGNED_BUTTON + 9;

void icon3(int32_t slot, int32_t row, int32_t column) { draw_sheet_icon(slot, row, column, 3, 3); }

void empty_message(const sheet_framest &f, int32_t G, const char *text) {
  sheet_print(G + 1, f.left + 2, text, 7, true);
}

// One entry of the Items tab's flattened list.
struct carried_entryst {
  // The kind decides which other field counts: `held` for 0, `id` for 1 and 2, `covering` for 3.
  // The pointers are borrowed from the unit, so the list is good only while the unit stays
  // unchanged; render_unit_items builds it anew for each draw.
  int32_t kind = 0;  // 0 inventory, 1 contained item, 2 contained creature, 3 covering
  const unit_inventory_itemst *held = nullptr;
  int32_t id = -1;
  const body_contaminantst *covering = nullptr;
};

// Puts each held item directly before its contents and the coverings after the whole inventory. A
// bag with two things in it gives kinds 0, 1, 1. Only one level is opened: what lies inside a
// contained item is not listed.
std::vector<carried_entryst> carried_entries(const unitst &unit) {
  std::vector<carried_entryst> out;
  for (const unit_inventory_itemst *held : unit.inventory) {
    if (!held) continue;
    carried_entryst e;
    e.held = held;
    out.push_back(e);
    // The entry is already in the list at this point, so an inventory record without an item still
    // takes a slot, which the drawing leaves blank.
    const itemst *item = held->item;
    if (!item || !(item->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
    for (const general_refst *ref : item->general_refs) {
      if (!ref) continue;
      // Contents are kept as ids and looked up while drawing; items and creatures have separate
      // lists to search, hence the two kinds.
      if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) out.push_back({1, nullptr, ref->get_id(), nullptr});
      else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) out.push_back({2, nullptr, ref->get_id(), nullptr});
    }
  }
  // Only contaminants with the lowest placement bit set are listed.
  for (const body_contaminantst *c : unit.body_contaminants)
    if (c && (c->placement & 1)) out.push_back({3, nullptr, -1, c});
  return out;
}

}  // namespace

// An empty result covers both a world without site data and an unknown id. The send-away panel
// tests for it before it writes "Send to".
std::string sheet_site_name(int32_t site_id) {
  if (!world.world_data) return std::string();
  const world_sitest *site = world.world_data->find_site(site_id);
  if (!site) return std::string();
  std::string name;
  site->name.get_translated_name(name, true, false);
  return name;
}

// Draws the visible part of the flattened list, three rows to an entry, with contained things one
// column further in than held ones. A slot whose item or creature cannot be found stays empty,
// because the row is taken from k and not from what was drawn.
void render_unit_items(const sheet_framest &f, const unitst &unit, int32_t TB) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, BOT = f.bottom;
  const std::vector<carried_entryst> entries = carried_entries(unit);
  const int32_t count = int32_t(entries.size());
  // Counts whole entries only: with TB 20 and a bottom of 60, 39 / 3 gives 13 of them.
  const sheet_paged_listst list = sheet_paged_list(count, (BOT - TB - 1) / 3, R - 2, sheet.items_scroll);
  sheet.items_scroll = list.first;
  const int32_t A = L + 2, Z = list.x1;
  // Layout 1 leaves out the clothing mark and the view button of held items; contained entries do
  // not test it.
  const bool play = sheet.layout != 1;
  for (int32_t k = 0; k < list.visible && list.first + k < count; ++k) {
    const carried_entryst &e = entries[size_t(list.first + k)];
    const int32_t row = TB + 3 * k;
    if (e.kind == 0) {
      const itemst *item = e.held->item;
      if (!item) continue;
      draw_sheet_picture_entry(A, Z, row);
      item_entry_icon(f, *item, row, A, A + 2);
      std::string name, mode;
      item->get_full_name(name, 0, 0);
      // The text starts at A + 7, and at this length it ends at Z - 8, one column before the
      // clothing mark at Z - 7. Contained entries start one column later and are cut one shorter,
      // so they end at the same place.
      sheet_print(row + 1, A + 7, sheet_cut_text(name, Z - A - 14), 6, true);
      unit.describe_inventory_entry(*e.held, mode);
      sheet_print(row + 2, A + 7, sheet_cut_text(mode, Z - A - 14), 3, true);
      if (play) {
        // Clothing the unit owns; the squad, tool and symbol marks need the
        // keepstead's equipment lists.
        bool owned = false;
        // Only an owner reference to this very unit counts; clothing that belongs to someone else
        // gets no mark.
        for (const general_refst *ref : item->general_refs)
          owned = owned || (ref && ref->get_type() == GENERAL_REF_UNIT_ITEMOWNER && ref->get_id() == unit.id);
        if (owned) {
          icon3(INVENTORY_CLOTHING, row, Z - 7);
          sheet_button_help(f, Z - 7, row, 3, 3, 294);
        }
        icon3(TS_STOCKS_VIEW_ITEM, row, Z - 3);
        sheet_button_help(f, Z - 3, row, 3, 3, 295);
      }
    } else if (e.kind == 1 || e.kind == 2) {
      draw_sheet_picture_entry(A + 1, Z, row);
      std::string name;
      if (e.kind == 1) {
        const itemst *item = find_item_by_id(world.items.all_items, e.id);
        if (!item) continue;
        item_entry_icon(f, *item, row, A + 1, A + 3);
        item->get_full_name(name, 0, 0);
        sheet_print(row + 1, A + 8, sheet_cut_text(name, Z - A - 15), 6, true);
      } else {
        const unitst *u = find_unit_by_id(world.units_all, e.id);
        if (!u) continue;
        unit_entry_icon(f, *u, row, A + 1, A + 3);
        u->get_name_with_training(name, false);
        sheet_print(row + 1, A + 8, sheet_cut_text(name, Z - A - 15), 2, true);
      }
      icon3(TS_STOCKS_VIEW_ITEM, row, Z - 3);
      sheet_button_help(f, Z - 3, row, 3, 3, e.kind == 1 ? 295 : 296);
    } else {
      draw_sheet_plain_box(A, Z, row);
      std::string text;
      e.covering->get_description(text);
      sheet_print(row + 1, A + 7, sheet_cut_text(text, Z - A - 14), 7, true);
    }
  }
  // The bar starts one row into the first entry and stops one row before the end of the last: 13
  // entries from row 20 cover rows 20 to 58, and the bar covers 21 to 57.
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, TB + 1, TB + 3 * list.visible - 2, Z + 1,
                          sheet.items_scroll_flag);
}

// A text page drawn from the scroll position its tab keeps on the record,
// which the drawing clamps to the page.
void draw_tab_page(const sheet_framest &f, sheet_text_pagest &page, int32_t row, int32_t &scroll, uint8_t flag) {
  // The record owns the scroll position and the page only borrows it for the draw. Whatever
  // page.scroll held before is overwritten here, and the clamped value goes back at the end, so a
  // change of position has to be made on the record.
  page.scroll = scroll;
  page.scroll_flag = flag;
  draw_sheet_text_page(f, page, row);
  scroll = page.scroll;
}

// Shows one of three things under the subtabs: the detail page of a skill, the list of knowledge
// or a list of skills. The lists are vectors on the sheet that belong together by index, and the
// ids or kinds set the count.
void render_unit_skills(const sheet_framest &f, const unitst &unit, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, Y = f.bottom;
  const sheet_subtabst tabs[] = {{"Labor", L + 1, L + 8},
                                 {"Combat", L + 9, L + 17},
                                 {"Social", L + 18, L + 26},
                                 {"Other skills", L + 27, L + 41},
                                 {"Knowledge", L + 42, L + 53}};
  draw_sheet_subtabs(G, tabs, 5, sheet.skills_subtab);
  // The detail page counts as open while it has text, so its sources must be emptied to get back
  // to the list.
  if (!sheet.skill_detail_page.sources.empty()) {
    draw_tab_page(f, sheet.skill_detail_page, G + 3, sheet.skill_detail_scroll, sheet.skill_detail_scroll_flag);
    return;
  }
  const bool knowledge = sheet.skills_subtab == 4;
  const int32_t count = int32_t(knowledge ? sheet.knowledge_kinds.size() : sheet.skill_ids.size());
  const sheet_paged_listst list = sheet_paged_list(count, (Y - G - 3) / 3, R - 2, sheet.skills_scroll);
  sheet.skills_scroll = list.first;
  const int32_t x0 = L + 2, x1 = list.x1;
  const bool adventure = gamemode == GAMEMODE_ADVENTURE;
  for (int32_t k = 0; k < list.visible && list.first + k < count; ++k) {
    const size_t i = size_t(list.first + k);
    const int32_t r = G + 2 + 3 * k;
    draw_sheet_entry_box(x0, x1, r);
    if (!knowledge) {
      const int32_t skill = sheet.skill_ids[i];
      // A level missing from its vector counts as 0, and a missing effective level takes the plain
      // level, so that skill_rust_note is given two equal values.
      const int32_t level = i < sheet.skill_levels.size() ? sheet.skill_levels[i] : 0;
      const int32_t current = i < sheet.skill_effective_levels.size() ? sheet.skill_effective_levels[i] : level;
      std::string rating, caption;
      get_skill_rating_name(rating, level);
      get_profession_caption(caption, skill, unit.race, unit.caste);
      // Without a rating word the caption stands alone, or the line would begin with a space.
      std::string text = rating.empty() ? caption : rating + " " + caption;
      text = sheet_cut_text(text, x1 - x0 - 2);
      set_skill_color(unit, skill);
      gps.set_cursor(r + 1, x0);
      gps.print_string(text);
      // The note has no cursor position of its own: it goes on where the skill's text ended, and
      // only if the text leaves more than eight columns of the entry's width.
      if (int32_t(text.size()) < x1 - x0 - 8) {
        int8_t fg = 7;
        const std::string note = skill_rust_note(level, current, fg);
        if (!note.empty()) {
          gps.set_color(fg, 0, true);
          gps.print_string(note);
        }
      }
      // The progress bar is drawn only in adventure mode and needs the soul's own record of the
      // skill, since the sheet's vectors hold levels but no experience.
      if (adventure && unit.current_soul) {
        const unit_skill *record = nullptr;
        for (const unit_skill *s : unit.current_soul->skills)
          if (s && s->skill == skill) {
            record = s;
            break;
          }
        if (record) {
          set_skill_color(unit, skill);
          const int32_t fill = skill_progress_half_cells(record->rating, record->experience, x1 - x0);
          for (int32_t c = 0; c <= x1 - x0; ++c) {
            // Each cell stands for two half cells. A fill of 5 makes cells 0 and 1 full (state 0),
            // cell 2 half (state 1) and the rest empty (state 2).
            const int32_t state = fill >= 2 * c + 2 ? 0 : (fill == 2 * c + 1 ? 1 : 2);
            // The first and last cell have end pieces of their own. The textures lie in threes per
            // state, so the half-filled middle piece is 1 * 3 + 1 = 4 from the base.
            const int32_t part = c == 0 ? 0 : (c == x1 - x0 ? 2 : 1);
            gps.set_cursor(r + 2, x0 + c);
            gps.set_tile_texture(interface_graphic(TS_SKILL_PROGRESS_BAR + state * 3 + part)[0]);
          }
        }
      }
      continue;
    }
    const int32_t kind = sheet.knowledge_kinds[i];
    // A kind above 17 has no wording here and leaves its entry box empty.
    if (kind > 17) continue;
    const int32_t id = i < sheet.knowledge_ids.size() ? sheet.knowledge_ids[i] : -1;
    std::string name = i < sheet.knowledge_names.size() ? sheet.knowledge_names[i] : std::string();
    int32_t form = -1;
    // Kinds 14 to 17 are works kept by the world, and the lookup replaces any name stored on the
    // sheet. The lookup clears the name first, so a work that is gone shows no name.
    if (kind >= 14) knowledge_work_name(kind, id, name, form);
    sheet_print(r + 1, x0, sheet_cut_text(sheet_capitalized(name), x1 - x0 - 5), 7, true);
    sheet_linest category;
    if (knowledge_category(kind, form, category)) sheet_print(r + 2, x0, category.text, category.fg, category.bright);
    if (kind >= 14) {
      icon3(TS_STOCKS_VIEW_ITEM, r, x1 - 3);
      sheet_button_help(f, x1 - 3, r, 3, 3, 297);
    }
  }
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, G + 3, G + 3 * list.visible, x1 + 1,
                          sheet.skills_scroll_flag);
}

// Returns whether the work was found. Both results are reset first, so the caller never keeps an
// old value; written_form is set only for kind 17 and stays -1 for the others.
bool knowledge_work_name(int32_t kind, int32_t id, std::string &name, int32_t &written_form) {
  name.clear();
  written_form = -1;
  // Generic because the three lists of forms hold different types that share an id and a name. It
  // searches from the front and stops at the first match.
  auto form_name = [&](const auto &list) {
    for (const auto *form : list)
      if (form && form->id == id) {
        form->name.get_translated_name(name, true, false);
        return true;
      }
    return false;
  };
  switch (kind) {
    case 14: return form_name(world.poetic_forms);
    case 15: return form_name(world.musical_forms);
    case 16: return form_name(world.dance_forms);
    case 17:
      for (const written_contentst *work : world.written_contents)
        if (work && work->id == id) {
          name = work->title.empty() ? std::string("Untitled") : work->title;
          written_form = work->type;
          return true;
        }
      return false;
    default: return false;
  }
}

// Half cells of the bar to fill, where the experience needed grows by 100 with each rating. Rating
// 2 needs 700: with 350 and a span of 20 the result is 350 * 43 / 700 = 21, which is ten full
// cells and a half one.
int32_t skill_progress_half_cells(int32_t rating, int32_t experience, int32_t span) {
  const int64_t denominator = int64_t(rating) * 100 + 500;
  // A rating of -5 or less would make the divisor zero or negative, so the bar stays empty.
  if (denominator <= 0) return 0;
  // A span of 20 draws 21 cells, or 42 halves. The factor of span * 2 + 3 gives 43 at full
  // experience, enough to fill the last cell as well. The product is taken in 64 bits so that
  // large experience cannot overflow it.
  return int32_t(int64_t(experience) * (int64_t(span) * 2 + 3) / denominator);
}

// Draws only from the room lists on the sheet; the unit itself is not used. A value missing from
// its vector counts as 0.
void render_unit_rooms(const sheet_framest &f, const unitst &, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, Y = f.bottom;
  const int32_t count = int32_t(sheet.room_ids.size());
  if (count == 0) {
    empty_message(f, G, "No assigned rooms");
    return;
  }
  const sheet_paged_listst list = sheet_paged_list(count, (Y - G - 1) / 3, R - 2, sheet.rooms_scroll);
  sheet.rooms_scroll = list.first;
  const int32_t x0 = L + 2, x1 = list.x1;
  // Indexed by the room kind, in the same order as room_requirements: office, bedroom, dining
  // room, tomb.
  static constexpr interface_icon ICONS[4] = {interface_icon::NOBLES_OFFICE_NA, interface_icon::NOBLES_BEDROOM_NA,
                                              interface_icon::NOBLES_DINING_NA, interface_icon::NOBLES_TOMB_NA};
  for (int32_t k = 0; k < list.visible && list.first + k < count; ++k) {
    const size_t i = size_t(list.first + k);
    const int32_t r = G + 3 * k;
    const int32_t id = sheet.room_ids[i];
    const int32_t value = i < sheet.room_list_values.size() ? sheet.room_list_values[i] : 0;
    draw_sheet_entry_box(x0, x1, r);
    const buildingst *b = id >= 0 ? find_building(id) : nullptr;
    int32_t kind = -1;
    // Ids from -1 to -4 are entries without a building, and the id itself names the kind: -1 is
    // kind 0 and -4 is kind 3. Other entries read their kind from the list, and one that has none
    // there stays -1 and gets no icon.
    if (id < 0 && id >= -4) kind = -id - 1;
    else if (i < sheet.room_zone_kinds.size()) kind = sheet.room_zone_kinds[i];
    int32_t state = -1;  // 0 not required, 1 missing, 2 too poor, 3 good
    int32_t need = 0;
    if (kind >= 0 && kind < 4) {
      need = sheet.room_requirements[kind];
      // With a need of 500, a value of 0 gives state 1, 300 gives 2 and 500 gives 3. No need gives
      // 0, whatever the room is worth.
      if (need < 1) state = 0;
      else if (value < need) state = value < 1 ? 1 : 2;
      else state = 3;
      // The state is added to the first icon of the kind, so the four icons of a kind must stay
      // next to each other in interface_icon, in the order of the states.
      draw_sheet_main_icon(int32_t(ICONS[kind]) + state, r, x0);
    }
    if (b && !b->name.empty()) sheet_print(r, x0 + 8, b->name, 7, true);
    sheet_print(r + 1, x0 + 8, get_room_quality_name(value, kind), 7, true);
    if (state > 0 && need > 0) {
      const int8_t fg = state == 1 ? 4 : (state == 2 ? 6 : 2);
      sheet_print(r + 2, x0 + 8, "Needs " + get_room_quality_name(need, kind), fg, true);
    }
    // An entry without a building has no place to show, so it gets no button.
    if (b) icon3(TS_STOCKS_RECENTER, r, x1 - 3);
  }
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, G + 1, G + 3 * list.visible - 2, x1 + 1,
                          sheet.rooms_scroll_flag);
}

// Decides for both the work details and the work animals, as well as for the line that tells which
// tasks the unit will do. Workshops and locations are listed without it.
bool unit_may_take_work_details(const unitst &unit) {
  return unit.profession != 103 && unit.profession != 104 && !unit.has_caste_flag(CASTE_RAW_FLAG_PET) &&
         unit.is_player_civ_member();
}

// The four subtabs share one loop and one scroll position. The switch first finds the length of
// the chosen list or ends with a message, then the loop draws each entry by subtab.
void render_unit_labor(const sheet_framest &f, const unitst &unit, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, Y = f.bottom;
  const sheet_subtabst tabs[] = {{"Work details", L + 1, L + 15},
                                 {"Workshops", L + 16, L + 27},
                                 {"Locations", L + 28, L + 39},
                                 {"Work animals", L + 40, L + 54}};
  draw_sheet_subtabs(G, tabs, 4, sheet.labor_subtab);
  const bool eligible = unit_may_take_work_details(unit);
  if (eligible) {
    const bool only = (unit.flags4 & UNIT_FLAGS4_SPECIALIZED) != 0;
    draw_sheet_main_icon(int32_t(only ? interface_icon::WORKER_ONLY_DO_ASSIGNED_JOBS : interface_icon::WORKER_DO_ANY_AVAILABLE_JOB),
                         G + 2, L + 2);
    sheet_print(G + 3, L + 9, only ? "Will only do assigned tasks" : "Will do available tasks anywhere", 7, true);
  }
  // The list moves down three rows when the line about assigned tasks is shown above it.
  const int32_t F = eligible ? G + 5 : G + 2;
  const int32_t x0 = L + 2;
  // Returns nothing, which lets the cases below print their message and leave the function in one
  // statement.
  auto message = [&](const char *text) { sheet_print(F + 1, x0, text, 7, true); };
  int32_t count = 0;
  // Past this switch the subtab is 0 to 3 and the count is above 0; the loop relies on that when
  // its last branch takes everything else as work animals.
  switch (sheet.labor_subtab) {
    case 0:
      if (!eligible) return message("Cannot assign work details");
      count = int32_t(plotinfo.standing_orders.work_details.size());
      if (count == 0) return message("No work details");
      break;
    case 1:
      count = int32_t(sheet.workshop_ids.size());
      if (count == 0) return message("No dedicated workshop assignments");
      break;
    case 2:
      count = int32_t(unit.occupations.size());
      if (count == 0) return message("No location assignments");
      break;
    case 3:
      if (!eligible) return message("Cannot assign work animals");
      count = int32_t(sheet.work_animal_ids.size() + sheet.assignable_animal_ids.size());
      if (count == 0) return message("No assigned or assignable work animals");
      break;
    default: return;
  }
  const sheet_paged_listst list = sheet_paged_list(count, (Y - F - 1) / 3, R - 2, sheet.labor_scroll);
  sheet.labor_scroll = list.first;
  const int32_t x1 = list.x1;
  for (int32_t k = 0; k < list.visible && list.first + k < count; ++k) {
    const size_t i = size_t(list.first + k);
    const int32_t r = F + 3 * k;
    if (sheet.labor_subtab == 0) {
      const work_detailst *detail = plotinfo.standing_orders.work_details[i];
      if (!detail) continue;
      draw_sheet_picture_entry(x0 + 1, x1, r);
      sheet_print(r + 1, x0 + 7, detail->name, 7, true);
      // The binary search needs `assigned` sorted by unit id; in an unsorted list a worker who is
      // assigned could show as unassigned.
      const bool listed = std::binary_search(detail->assigned.begin(), detail->assigned.end(), unit.id);
      interface_icon icon = interface_icon::LABOR_WORKER_UNASSIGNED;
      if (listed) {
        // The mode changes the icon only for an assigned worker; one who is not in the list has
        // the same icon in every mode.
        const int32_t mode = detail->mode();
        icon = mode == WORK_DETAIL_EVERYBODY ? interface_icon::LABOR_WORKER_ASSIGNED_EVERYBODY
               : mode == WORK_DETAIL_NOBODY  ? interface_icon::LABOR_WORKER_ASSIGNED_NOBODY
                                             : interface_icon::LABOR_WORKER_ASSIGNED;
      }
      draw_sheet_main_icon(int32_t(icon), r, x1 - 4);
    } else if (sheet.labor_subtab == 1) {
      draw_sheet_picture_entry(x0 + 1, x1, r);
      // If the workshop is gone, the entry keeps its box and buttons but has no picture or name.
      if (const buildingst *b = find_building(sheet.workshop_ids[i])) {
        if (screenst::graphics_mode()) draw_sheet_picture(building_icon(*b), r, x0 + 1, 5, 3, 2, 2);
        std::string name;
        b->get_name(name);
        sheet_print(r + 1, x0 + 8, sheet_cut_text(name, (x1 - 4) - x0 - 15), 7, true);
      }
      icon3(TS_STOCKS_RECENTER, r, x1 - 11);
      icon3(TS_STOCKS_VIEW_ITEM, r, x1 - 8);
      draw_sheet_icon(CLEAR_WORKER, r, x1 - 4, 4, 3);
    } else if (sheet.labor_subtab == 2) {
      draw_sheet_picture_entry(x0 + 1, x1, r);
      // An empty occupation slot becomes type -1, which has no name and no clear button.
      const int32_t type = unit.occupations[i] ? unit.occupations[i]->type : -1;
      // Indexed by the occupation's type. Type 6 has an empty label, and the test below also keeps
      // it from being cleared. A longer table needs the limit of 10 raised in both tests.
      static constexpr const char *NAMES[] = {"Tavern keeper", "Performer", "Scholar", "Mercenary",
                                              "Monster slayer", "Scribe", "", "Doctor",
                                              "Diagnostician", "Surgeon", "Bone doctor"};
      if (type >= 0 && type <= 10) sheet_print(r + 1, x0 + 7, NAMES[type], 7, true);
      // Types 3 and 4 can be cleared for any unit, the other named ones only for a citizen.
      const bool removable =
          type == 3 || type == 4 || (type >= 0 && type <= 10 && type != 6 && unit.is_player_civ_member());
      if (removable) draw_sheet_icon(CLEAR_WORKER, r, x1 - 4, 4, 3);
    } else {
      const size_t assigned = sheet.work_animal_ids.size();
      // The two lists are shown as one, with the assigned animals first. With three assigned,
      // entry 3 is the first assignable animal.
      const int32_t id = i < assigned ? sheet.work_animal_ids[i] : sheet.assignable_animal_ids[i - assigned];
      const unitst *animal = find_unit_by_id(world.units_all, id);
      if (!animal) continue;
      draw_sheet_picture_entry(x0 + 1, x1, r);
      unit_entry_icon(f, *animal, r, x0 + 1, x0 + 3);
      std::string name;
      animal->get_name_with_training(name, false);
      animal->select_display_colors(0);
      gps.set_cursor(r + 1, x0 + 8);
      gps.print_string(sheet_cut_text(name, (x1 - 4) - x0 - 15));
      icon3(TS_STOCKS_RECENTER, r, x1 - 11);
      icon3(TS_STOCKS_VIEW_ITEM, r, x1 - 8);
      if (i < assigned) draw_sheet_icon(CLEAR_WORKER, r, x1 - 4, 4, 3);
      else draw_sheet_main_icon(int32_t(interface_icon::ZONE_PICK_ANIMALS), r, x1 - 4);
    }
  }
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, F + 1, F + 3 * list.visible - 2, x1 + 1,
                          sheet.labor_scroll_flag);
}

// The names set the number of entries, and the other relation vectors are read by the same index.
// The unit itself is not used.
void render_unit_relations(const sheet_framest &f, const unitst &, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, Y = f.bottom;
  const int32_t count = int32_t(sheet.relation_names.size());
  if (count == 0) {
    empty_message(f, G, "No relationships");
    return;
  }
  const sheet_paged_listst list = sheet_paged_list(count, (Y - G - 1) / 3, R - 2, sheet.relations_scroll);
  sheet.relations_scroll = list.first;
  const int32_t x0 = L + 2, x1 = list.x1;
  const bool buttons = sheet.layout != 1 && gamemode != GAMEMODE_ADVENTURE;
  // Reads past the end of a shorter vector become the fallback, so a list that was not filled for
  // an entry costs only that detail.
  auto at = [](const auto &v, size_t i, auto fallback) { return i < v.size() ? v[i] : fallback; };
  for (int32_t k = 0; k < list.visible && list.first + k < count; ++k) {
    const size_t i = size_t(list.first + k);
    const int32_t r = G + 3 * k;
    const unitst *other = find_unit_by_id(world.units_all, at(sheet.relation_unit_ids, i, -1));
    // A person found among the units gets a picture, their own colours and the buttons; anyone
    // else is only a name in a plain box.
    if (other) {
      draw_sheet_picture_entry(x0, x1, r);
      unit_entry_icon(f, *other, r, x0, x0 + 2);
      other->select_display_colors(0);
    } else {
      draw_sheet_plain_box(x0, x1, r);
      gps.set_color(7, 0, true);
    }
    gps.set_cursor(r + 1, x0 + 7);
    gps.print_string(sheet_cut_text(sheet.relation_names[i], x1 - x0 - 15));
    // 0xffff means that there is no kinship. A kinship word goes first, and relation_label is
    // asked only without one.
    const uint16_t kinship = at(sheet.relation_kinship, i, uint16_t(0xffff));
    sheet_linest label;
    bool shown = false;
    if (kinship != 0xffff) {
      get_kinship_word(int16_t(kinship), label.text, false, false);
      label.text = sheet_capitalized(label.text);
      kinship_color(kinship, label.fg, label.bright);
      shown = true;
    } else {
      // INT32_MIN marks a missing strength and is passed on as "not known", so that a real
      // strength of 0 stays different from none.
      const int32_t strength = at(sheet.relation_strengths, i, INT32_MIN);
      shown = relation_label(at(sheet.relation_kinds, i, uint16_t(0xffff)), kinship, at(sheet.relation_reasons, i, int16_t(0)),
                             strength, strength != INT32_MIN, at(sheet.relation_figure_flags, i, -1), label);
    }
    if (shown) sheet_print(r + 2, x0 + 7, label.text, label.fg, label.bright);
    if (buttons && other) {
      gps.set_color(7, 0, true);
      icon3(TS_STOCKS_RECENTER, r, x1 - 7);
      sheet_button_help(f, x1 - 7, r, 3, 3, 298);
      icon3(TS_STOCKS_VIEW_ITEM, r, x1 - 3);
      sheet_button_help(f, x1 - 3, r, 3, 3, 299);
    }
  }
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, G + 1, G + 3 * list.visible - 2, x1 + 1,
                          sheet.relations_scroll_flag);
}

// Colour 3 bright is the rule. Codes 3 to 5 take colour 4, and 45 to 51, 58 to 64 and everything
// above 70 are darkened: 52 is bright, 50 and 71 are dark. The caller keeps the empty code 0xffff
// away, which would otherwise fall in the last range.
void kinship_color(uint16_t code, int8_t &fg, bool &bright) {
  fg = 3;
  bright = true;
  if (code >= 3 && code <= 5) {
    fg = 4;
  } else if ((code >= 45 && code <= 51) || (code >= 58 && code <= 64) || code > 70) {
    bright = false;
  }
}

// The plural profession of a craft guild's first craft record of kind 0;
// empty without one.
std::string guild_craft_plural(const historical_entityst &entity) {
  std::string noun;
  if (entity.type != 10) return noun;
  for (const auto &[record_kind, craft] : entity.guild_professions)
    if (record_kind == 0) {
      std::string prefix;
      bool omit_race = false;
      get_profession_name(noun, prefix, craft, plotinfo.race_id, omit_race, -1, true, false);
      break;
    }
  return noun;
}

// The office's title for a position entry (its squad's name for a squad
// entry), with the site a land holder is named for.
std::string group_position_text(const view_sheetst &sheet, size_t i, const historical_entityst &entity,
                                const unitst &unit) {
  // The group vectors are indexed without a check here; render_unit_groups has made sure that they
  // all have the same length.
  const int32_t link_kind = sheet.group_link_kinds[i];
  const entity_positionst *position = find_in_id_vector_or_null(entity.positions.own, sheet.group_position_ids[i]);
  if (!position) return std::string();
  if (link_kind == HISTFIG_ENTITY_LINK_SQUAD || link_kind == HISTFIG_ENTITY_LINK_FORMER_SQUAD)
    return position->squad_name[0];
  std::string title = position->get_title(unit.sex, false, sheet.group_spouse_flags[i] != 0);
  // The assignment serves only to find the site for the suffix; without it the bare title is
  // returned.
  const entity_position_assignmentst *assignment =
      find_in_id_vector_or_null(entity.positions.assignments, sheet.group_assignment_ids[i]);
  if (assignment && position->land_holder > 0) append_position_site_suffix(entity, *assignment, title);
  return title;
}

// Draws each group with its name and kind on one row and the unit's place in it, or its reputation
// there, on the next. A missing group moves the rest up, unlike in the other lists, where it
// leaves a gap.
void render_unit_groups(const sheet_framest &f, const unitst &unit, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, Y = f.bottom;
  const int32_t count = int32_t(sheet.group_entity_ids.size());
  // The loop and group_position_text read these vectors without a bounds check, so if the lengths
  // differ the tab shows "No groups" and does not read past an end.
  const bool parallel = sheet.group_link_kinds.size() == size_t(count) &&
                        sheet.group_position_ids.size() == size_t(count) &&
                        sheet.group_assignment_ids.size() == size_t(count) &&
                        sheet.group_spouse_flags.size() == size_t(count) &&
                        sheet.group_reputation_kinds.size() == size_t(count) &&
                        sheet.group_reputation_values.size() == size_t(count);
  if (count == 0 || !parallel) {
    empty_message(f, G, "No groups");
    return;
  }
  const sheet_paged_listst list = sheet_paged_list(count, (Y - G - 1) / 3, R - 2, sheet.groups_scroll);
  sheet.groups_scroll = list.first;
  const int32_t x0 = L + 2, x1 = list.x1;
  int32_t k = 0;
  for (int32_t e = list.first; k < list.visible && e < count; ++e) {
    const size_t i = size_t(e);
    // A group gone since the refresh takes no rows: the next one moves up.
    const historical_entityst *entity = get_entity_by_id(world.entities, sheet.group_entity_ids[i]);
    if (!entity) continue;
    // k counts the slots used and e the groups visited. If the second of three groups is gone, the
    // third is drawn in slot 1.
    const int32_t r = G + 3 * k++;
    draw_sheet_entry_box(x0, x1, r);
    std::string name;
    entity->name.get_translated_name(name, true, false);
    sheet_print(r + 1, x0, sheet_cut_text(sheet_capitalized(name), x1 - x0 - 2), 3, true);
    const std::string kind = group_kind_text(entity->type, guild_craft_plural(*entity));
    // Set against the right edge: five letters with x1 at 60 take columns 56 to 60. It is printed
    // after the name, so it covers the end of a long one.
    sheet_print(r + 1, x1 - int32_t(kind.size()) + 1, kind, 6, true);
    const int32_t reputation = sheet.group_reputation_kinds[i];
    // Reputation kind -1 means an ordinary link, which is worded as a membership or an office; any
    // other kind shows the reputation in its place.
    const std::string third =
        reputation == -1
            ? group_membership_text(sheet.group_link_kinds[i], entity->type, group_position_text(sheet, i, *entity, unit))
            : group_reputation_text(reputation, sheet.group_reputation_values[i]);
    sheet_print(r + 2, x0, sheet_cut_text(sheet_capitalized(third), x1 - x0 - 2), 7, true);
  }
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, G + 1, G + 3 * list.visible - 2, x1 + 1,
                          sheet.groups_scroll_flag);
}

// Null both for a unit without a squad and for a squad id that is not found, so callers need only
// one test.
const squadst *find_unit_squad(const unitst &unit) {
  if (unit.squad_id == -1) return nullptr;
  return find_in_id_vector_or_null(world.squads, unit.squad_id);
}

// The alias is used as it is, apart from cutting. A translated name first loses a leading "the "
// if it is too long: "The Hammers of Dawn" has 19 letters and at a width of 18 becomes "Hammers of
// Dawn", which fits. A name exactly as long as the width counts as too long.
std::string squad_shown_name(const std::string &alias, const std::string &translated, int32_t width) {
  if (!alias.empty()) return int32_t(alias.size()) >= width ? sheet_cut_text(alias, width) : alias;
  std::string name = translated;
  if (int32_t(name.size()) >= width && name.size() > 4) {
    while (name.rfind("the ", 0) == 0 || name.rfind("The ", 0) == 0) name.erase(0, 4);
  }
  return int32_t(name.size()) >= width ? sheet_cut_text(name, width) : name;
}

void render_unit_military(const sheet_framest &f, const unitst &unit, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left, R = f.right, Y = f.bottom;
  const sheet_subtabst tabs[] = {{"Squad", L + 1, L + 8}, {"Uniform", L + 9, L + 18}, {"Kills", L + 19, L + 26}};
  draw_sheet_subtabs(G, tabs, 3, sheet.military_subtab);
  // Kills are handled before the squad is looked up, so a unit without a squad can still show
  // them. This page keeps its scroll position itself and does not go through draw_tab_page.
  if (sheet.military_subtab == 2) {
    draw_sheet_text_page(f, sheet.kills_page, G + 3);
    return;
  }
  const squadst *squad = find_unit_squad(unit);
  if (!squad) {
    sheet_print(G + 3, L + 2, "No squad assigned", 7, true);
    return;
  }
  if (sheet.military_subtab == 0) {
    gps.set_color(7, 0, true);
    draw_sheet_set(TS_BUTTON_RECTANGLE, G + 2, L + 2, G + 7, R - 2);
    std::string translated;
    squad->name.get_translated_name(translated, true, false);
    sheet_print(G + 3, L + 9, squad_shown_name(squad->alias, translated, R - L - 11), 7, true);
    // An order to kill is shown in colour 4 and any other order in colour 2; an empty text means
    // that there are none.
    if (sheet.squad_order_text.empty())
      sheet_print(G + 6, L + 9, "No orders", 7, false);
    else
      sheet_print(G + 6, L + 9, sheet_cut_text(sheet.squad_order_text, R - L - 11), sheet.squad_order_kill ? 4 : 2,
                  true);
    return;
  }
  if (sheet.military_subtab != 1) return;
  // The uniform comes as item ids from the sheet, each looked up anew while drawing; an item that
  // no longer exists leaves its slot empty.
  const int32_t count = int32_t(sheet.uniform_item_ids.size());
  const sheet_paged_listst list = sheet_paged_list(count, (Y - G - 3) / 3, R - 2, sheet.uniform_scroll);
  sheet.uniform_scroll = list.first;
  const int32_t x0 = L + 2, x1 = list.x1;
  for (int32_t k = 0; k < list.visible && list.first + k < count; ++k) {
    const int32_t r = G + 2 + 3 * k;
    const itemst *item = find_item_by_id(world.items.all_items, sheet.uniform_item_ids[size_t(list.first + k)]);
    if (!item) continue;
    draw_sheet_picture_entry(x0, x1, r);
    item_entry_icon(f, *item, r, x0, x0 + 2);
    std::string name;
    item->get_full_name(name, 0, 0);
    sheet_print(r + 1, x0 + 7, sheet_cut_text(name, x1 - x0 - 14), 6, true);
    // Compares the item itself with what the unit holds, so another item of the same kind does not
    // count as worn.
    const unit_inventory_itemst *worn = nullptr;
    for (const unit_inventory_itemst *held : unit.inventory)
      if (held && held->item == item) worn = held;
    // An item on the unit tells how it is worn or held. One that is elsewhere gets the recenter
    // button on the same entry.
    if (worn) {
      std::string mode;
      unit.describe_inventory_entry(*worn, mode);
      sheet_print(r + 2, x0 + 7, sheet_cut_text(mode, x1 - x0 - 14), 3, true);
    } else {
      icon3(TS_STOCKS_RECENTER, r, x1 - 3);
      sheet_button_help(f, x1 - 3, r, 3, 3, 300);
    }
  }
  if (list.bar)
    draw_sheet_scroll_bar(f, list.first, count, list.visible, G + 3, G + 3 * list.visible, x1 + 1,
                          sheet.uniform_scroll_flag);
}

void render_unit_health(const sheet_framest &f, const unitst &, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left;
  const bool adventure = gamemode == GAMEMODE_ADVENTURE;
  // All five subtabs stay in the array in adventure mode, so Description is still number 4 in
  // health_subtab. Treatment and History are flagged out there, and Description takes the free
  // columns, 14 wide in both places: 41 to 54 or 19 to 32.
  sheet_subtabst tabs[] = {{"Status", L + 1, L + 9},
                           {"Wounds", L + 10, L + 18},
                           {"Treatment", L + 19, L + 30, adventure},
                           {"History", L + 31, L + 40, adventure},
                           {"Description", adventure ? L + 19 : L + 41, adventure ? L + 32 : L + 54}};
  draw_sheet_subtabs(G, tabs, 5, sheet.health_subtab);
  // One page serves all the subtabs and this function only draws it, so its text must already be
  // the one for the chosen subtab.
  draw_tab_page(f, sheet.health_page, G + 3, sheet.health_scroll, sheet.health_scroll_flag);
}

void render_unit_thoughts(const sheet_framest &f, const unitst &, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left;
  const sheet_subtabst tabs[] = {{"Recent thoughts", L + 1, L + 18}, {"Memories", L + 19, L + 29}};
  draw_sheet_subtabs(G, tabs, 2, sheet.thoughts_subtab);
  // Each of the two subtabs has its own page, so changing between them needs no new text. Any
  // other number gives no page, and only the subtabs are drawn.
  sheet_text_pagest *page = sheet.thoughts_subtab == 0 ? &sheet.thoughts_page
                            : sheet.thoughts_subtab == 1 ? &sheet.memories_page
                                                         : nullptr;
  if (!page) return;
  // The two pages share one scroll position, kept within the page shown.
  draw_tab_page(f, *page, G + 3, sheet.thoughts_scroll, sheet.thoughts_scroll_flag);
}

void render_unit_personality(const sheet_framest &f, const unitst &, int32_t G) {
  view_sheetst &sheet = *f.sheet;
  const int32_t L = f.left;
  const sheet_subtabst tabs[] = {{"Traits", L + 1, L + 9},
                                 {"Values", L + 10, L + 19},
                                 {"Preferences", L + 20, L + 34},
                                 {"Needs", L + 35, L + 43}};
  draw_sheet_subtabs(G, tabs, 4, sheet.personality_subtab);
  // As on the Health tab, one page and one scroll position serve all the subtabs, and the text in
  // it must already match personality_subtab.
  draw_tab_page(f, sheet.personality_page, G + 3, sheet.personality_scroll, sheet.personality_scroll_flag);
}
